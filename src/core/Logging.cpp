/*
 * Defines the three categories; each logs warnings and worse unless enabled.
 */
#include "core/Logging.h"

Q_LOGGING_CATEGORY(lcInstance, "tintora.instance", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLibrary, "tintora.library", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPick, "tintora.pick", QtWarningMsg)

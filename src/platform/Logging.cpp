/*
 * Defines the two logging categories the display layer writes to.
 */
#include "platform/Logging.h"

// QtWarningMsg: debug and info messages stay off until logging rules enable them.
Q_LOGGING_CATEGORY(lcPortal, "tintora.portal", QtWarningMsg)
Q_LOGGING_CATEGORY(lcX11, "tintora.x11", QtWarningMsg)

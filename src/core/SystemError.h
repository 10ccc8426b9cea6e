#pragma once

#include <QString>

// The operating system's words for a failed file operation ("No such file or directory",
// from strerror or from Qt), said in Chinese for the errors users meet: missing, no
// permission, a folder, no space, read-only. Any other text is kept as it is, so that
// nothing is lost.
[[nodiscard]] QString FileErrorInChinese(const QString& systemText);

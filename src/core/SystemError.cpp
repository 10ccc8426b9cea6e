/*
 * Turns a failed file operation's system text into Chinese by matching it against a fixed table of
 * error codes. After trimming, each entry is compared both with the C library's strerror text and
 * with Qt's English words. The first match wins, and unmatched text comes back untouched.
 */
#include "core/SystemError.h"

#include <cerrno>
#include <cstring>

namespace {

struct TKnownError {
    int Code;
    const char* Chinese;
    const char* QtWords; // what Qt says for it in its own words, where it does
};

constexpr TKnownError KnownErrors[] = {
    { ENOENT, "文件或文件夹不存在", "No such file or directory" },
    { EACCES, "没有权限", "Permission denied" },
    { EPERM, "没有权限", "Operation not permitted" },
    { EISDIR, "这是一个文件夹", "Is a directory" },
    { ENOSPC, "磁盘空间不足", "No space left on device" },
    { EDQUOT, "磁盘空间不足（超出配额）", "Disk quota exceeded" },
    { EROFS, "文件系统是只读的", "Read-only file system" },
    { ENOTDIR, "路径中有一项不是文件夹", "Not a directory" },
};

} // namespace

QString FileErrorInChinese(const QString& systemText)
{
    const QString text = systemText.trimmed();
    for (const TKnownError& known : KnownErrors) {
        if (text == QString::fromLocal8Bit(std::strerror(known.Code)) || text == QLatin1String(known.QtWords))
            return QString::fromUtf8(known.Chinese);
    }
    return systemText;
}

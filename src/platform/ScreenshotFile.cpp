/*
 * Reads a picture file named by another process, and removes it only if it is the same file that
 * was read. TakeScreenshotFile opens the path without following links or blocking, uses fstat to
 * require a regular file of at most 1 GiB, and decodes it. It then compares an lstat of the path
 * with the open file before unlinking.
 */
#include "platform/ScreenshotFile.h"

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A screenshot of several 8K monitors stays far below this.
constexpr qint64 MaxFileSize = qint64(1) << 30;

struct TFd {
    int Fd = -1;
    ~TFd()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
};

std::int64_t ModifiedMs(const struct stat& status)
{
    // For example, 12 s and 345,678,900 ns give 12,345 ms.
    return std::int64_t(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
}

QByteArray ReadAll(int fd, qint64 size)
{
    QByteArray data;
    data.resize(size);
    qint64 done = 0;
    // Interrupted reads are retried. End of file or an error stops the loop, and the data is cut
    // to what arrived, so a file that shrank gives fewer bytes.
    while (done < size) {
        const ssize_t got = ::read(fd, data.data() + done, size_t(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    data.truncate(done);
    return data;
}

} // namespace

TScreenshotFile TakeScreenshotFile(const QString& path, std::int64_t requestedAtMs)
{
    TScreenshotFile result;
    const QByteArray name = path.toLocal8Bit();
    if (name.isEmpty())
        return result;
    TFd file { ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC) };
    struct stat opened { };
    if (file.Fd < 0 || ::fstat(file.Fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size > MaxFileSize)
        return result;
    result.Image = QImage::fromData(ReadAll(file.Fd, opened.st_size));
    if (result.Image.isNull())
        return result;

    // File systems that keep whole seconds round the time down; the request's second
    // counts as the request.
    const std::int64_t since = requestedAtMs - requestedAtMs % 1000;
    struct stat now { };
    // A matching device and inode mean the path still names the file that was read, not one put
    // there since.
    const bool same = ::lstat(name.constData(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == opened.st_dev
        && now.st_ino == opened.st_ino;
    if (same && now.st_uid == ::getuid() && ModifiedMs(now) >= since)
        result.Removed = ::unlink(name.constData()) == 0;
    return result;
}

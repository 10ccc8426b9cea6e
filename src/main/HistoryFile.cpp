#include "main/HistoryFile.h"
#include "core/SystemError.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::array<unsigned char, HistoryFileSize>;

void PutInt(unsigned char* at, std::int32_t v)
{
    const auto u = std::uint32_t(v);
    for (int i = 0; i < 4; ++i)
        at[i] = (u >> (8 * i)) & 0xFF;
}

std::int32_t GetInt(const unsigned char* at)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= std::uint32_t(at[i]) << (8 * i);
    return std::int32_t(u);
}

Bytes Encode(const THistoryState& state)
{
    Bytes bytes {};
    bytes[0] = state.Current.R;
    bytes[1] = state.Current.G;
    bytes[2] = state.Current.B;
    PutInt(&bytes[3], state.NextSlot);
    PutInt(&bytes[7], state.LastSlot);
    for (int i = 0; i < HistorySlotCount; ++i) {
        bytes[11 + 3 * i] = state.Slots[i].R;
        bytes[12 + 3 * i] = state.Slots[i].G;
        bytes[13 + 3 * i] = state.Slots[i].B;
    }
    return bytes;
}

THistoryState Decode(const Bytes& bytes)
{
    THistoryState state;
    state.Current = { bytes[0], bytes[1], bytes[2] };
    state.NextSlot = GetInt(&bytes[3]);
    state.LastSlot = GetInt(&bytes[7]);
    for (int i = 0; i < HistorySlotCount; ++i)
        state.Slots[i] = { bytes[11 + 3 * i], bytes[12 + 3 * i], bytes[13 + 3 * i] };
    return state;
}

std::int32_t SlotOrZero(std::int32_t index) { return index >= 0 && index < HistorySlotCount ? index : 0; }

} // namespace

THistoryLoad LoadHistoryFile(const QString& path, THistoryState& state, THistoryLinks links)
{
    const QByteArray name = QFile::encodeName(path);
    const int noLinks = links == THistoryLinks::Refuse ? O_NOFOLLOW : 0;
    // Non-blocking, so that a FIFO in the file's place opens at once and is then let go.
    const int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | noLinks, 0644);
    if (fd < 0) {
        // Something there (a link refused, a file not ours to read) is left alone.
        struct stat info { };
        return ::lstat(name.constData(), &info) == 0 ? THistoryLoad::Unusable : THistoryLoad::Read;
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return THistoryLoad::Unusable;
    }
    // Start from the values in place, so a short file replaces only what it holds.
    Bytes bytes = Encode(state);
    std::size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n <= 0)
            break;
        have += std::size_t(n);
    }
    ::close(fd);
    state = Decode(bytes);
    state.NextSlot = SlotOrZero(state.NextSlot);
    state.LastSlot = SlotOrZero(state.LastSlot);
    return THistoryLoad::Read;
}

bool SaveHistoryFile(const QString& path, const THistoryState& state, THistoryLinks links, QString* failure)
{
    const auto fail = [failure](const QString& why) {
        if (failure)
            *failure = why;
        return false;
    };
    const auto systemError = [] { return FileErrorInChinese(QString::fromLocal8Bit(std::strerror(errno))); };
    const QByteArray name = QFile::encodeName(path);
    const Bytes bytes = Encode(state);
    struct stat info { };
    const bool exists
        = (links == THistoryLinks::Refuse ? ::lstat(name.constData(), &info) : ::stat(name.constData(), &info)) == 0;
    if (exists && S_ISLNK(info.st_mode))
        return fail(QStringLiteral("它是一个链接，程序不经链接写入"));
    if (exists && !S_ISREG(info.st_mode))
        return fail(QStringLiteral("它不是普通文件"));

    const int noLinks = links == THistoryLinks::Refuse ? O_NOFOLLOW : 0;
    const auto writeInPlace = [&] {
        const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC | noLinks);
        if (fd < 0)
            return fail(systemError());
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
            if (n <= 0)
                break;
            done += std::size_t(n);
        }
        const bool written = done == bytes.size() && ::fsync(fd) == 0;
        const QString why = written ? QString() : systemError();
        ::close(fd);
        return written || fail(why);
    };
    const bool otherOwner = exists && info.st_uid != ::geteuid();
    if (exists && (info.st_size > HistoryFileSize || (otherOwner && ::geteuid() != 0)))
        return writeInPlace();

    const QByteArray content(reinterpret_cast<const char*>(bytes.data()), HistoryFileSize);
    if (links == THistoryLinks::Refuse) {
        // Qt's atomic save writes a link's target; here the new file takes the name's
        // place, whatever was put there meanwhile.
        QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
        if (!file.open())
            return fail(FileErrorInChinese(file.errorString()));
        if (exists)
            (void)::fchmod(file.handle(), info.st_mode & 07777);
        if (file.write(content) != content.size() || !file.flush() || ::fsync(file.handle()) != 0)
            return fail(FileErrorInChinese(file.errorString()));
        if (::rename(QFile::encodeName(file.fileName()).constData(), name.constData()) != 0)
            return fail(systemError());
        file.setAutoRemove(false);
        return true;
    }

    QSaveFile file(path);
    // A folder we may not create files in, holding a file we may write: in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return fail(FileErrorInChinese(file.errorString()));
    // Run as root (sudo) over the user's file: it stays the user's.
    if (otherOwner && ::fchown(file.handle(), info.st_uid, info.st_gid) != 0) {
        file.cancelWriting();
        return writeInPlace();
    }
    if (exists)
        (void)::fchmod(file.handle(), info.st_mode & 07777);
    // Flushed here: Qt 6.4's commit() ignores a write that fails while it flushes (a
    // full disk) and puts the empty new file in the old one's place.
    if (file.write(content) != content.size() || !file.flush()) {
        const QString why = FileErrorInChinese(file.errorString());
        file.cancelWriting();
        return fail(why);
    }
    return file.commit() || fail(FileErrorInChinese(file.errorString()));
}

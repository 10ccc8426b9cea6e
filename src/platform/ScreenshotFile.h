#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

// The file a desktop's screenshot service saved for one of our requests. Desktops put
// them wherever they keep screenshots (GNOME in ~/Pictures, KDE too, wlroots' back end
// in /tmp); a picture taken for a pick is the pick's, so it is removed once read. Since
// the name comes from another process, nothing is trusted: the file is opened without
// following a link and without blocking (a FIFO would hang the program), read only if it
// is a regular file, and removed only if it is still that same regular file, the user's
// own, written since the request (not some older picture under the name), and a picture.
struct TScreenshotFile {
    QImage Image; // null when the file could not be read as a picture
    bool Removed = false;
};

// `requestedAtMs`: when the request was sent, in milliseconds since the epoch.
[[nodiscard]] TScreenshotFile TakeScreenshotFile(const QString& path, std::int64_t requestedAtMs);

#pragma once

// The history file HisColors.dat: 59 bytes, little-endian, no header. The layout is
// shared with every earlier run's file and never changes meaning:
//   0  3 bytes  current colour R, G, B
//   3  4 bytes  next slot to write (signed)
//   7  4 bytes  slot written last (signed)
//  11 48 bytes  16 slots of R, G, B, slot 0 first
// A longer file keeps its extra bytes; a shorter one supplies only its bytes.

#include "color/Color.h"

#include <QString>

#include <array>
#include <cstdint>

struct THistoryState {
    TRGBColor Current { 255, 255, 255 };
    std::int32_t NextSlot = 0;
    std::int32_t LastSlot = 0;
    std::array<TRGBColor, 16> Slots {};
};

inline constexpr int HistoryFileSize = 59;
inline constexpr int HistorySlotCount = 16;

// What the load found, for the save at exit.
enum class THistoryLoad {
    Read, // read (perhaps short or empty), or newly created, or absent: the save may write
    Unusable, // there, but not readable or not a regular file: the save must leave it alone
};

// Whether the history file's path may be a link. The user's own state folder may be
// laid out with links as the user likes; a portable copy's folder may be open to
// others, and a link planted there must not make it read or write another file.
enum class THistoryLinks { Follow, Refuse };

// Overlays what the file holds on `state`, byte by byte from the start; a missing
// file is created empty. A file that cannot be read changes nothing, and neither does
// a path that is not a regular file (a FIFO or a device is never read: start-up cannot
// block on it). Index values outside 0..15 (a damaged or foreign file) become 0, so
// they never address a slot.
// Only the 59 bytes are read, however long the file. With THistoryLinks::Refuse a link
// in the file's place is Unusable (and nothing is created through it).
THistoryLoad LoadHistoryFile(const QString& path, THistoryState& state, THistoryLinks links = THistoryLinks::Follow);

// Writes the 59 bytes over the start of the file's content, keeping what a longer file
// has after them. A file of at most 59 bytes is replaced whole by a new one written
// beside it and flushed to disk, so a failure (a full disk) leaves the old file as it
// was; the new file keeps the old one's owner and mode (a run as root leaves the user's
// file the user's). A longer file, or one of another owner's that this user may write
// but not give away, has its first 59 bytes overwritten in place (no new blocks: that
// cannot fail for space), and the rest is neither read nor copied. A path that is not
// a regular file is never opened, nor a link under THistoryLinks::Refuse. Returns
// whether the file holds the new bytes; `failure` gets the reason when not.
bool SaveHistoryFile(
    const QString& path, const THistoryState& state, THistoryLinks links = THistoryLinks::Follow, QString* failure = nullptr);

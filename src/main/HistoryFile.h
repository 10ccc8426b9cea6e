#pragma once

// The history file HisColors.dat: 59 bytes, little-endian, no header. The layout is
// shared with every earlier run's file and never changes meaning:
//   0  3 bytes  current colour R, G, B
//   3  4 bytes  next slot to write (signed)
//   7  4 bytes  slot written last (signed)
//  11 48 bytes  16 slots of R, G, B, slot 0 first
// A longer file keeps its extra bytes; a shorter one supplies only its bytes.

#include "app/global.h"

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

// Overlays what the file holds on `state`, byte by byte from the start; a missing
// file is created empty. A file that cannot be read changes nothing, and neither does
// a path that is not a regular file (a FIFO or a device is never read: start-up cannot
// block on it). Index values outside 0..15 (a damaged or foreign file) become 0, so
// they never address a slot.
THistoryLoad LoadHistoryFile(const QString& path, THistoryState& state);

// Writes the 59 bytes over the start of the file's content, keeping what a longer file
// has after them. The whole content goes to a new file beside it, flushed to disk, that
// then replaces the old one, so a failure (a full disk) leaves the old file as it was.
// A path that is not a regular file is never opened. Returns whether the file holds
// the new bytes.
bool SaveHistoryFile(const QString& path, const THistoryState& state);

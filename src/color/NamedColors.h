#pragma once

#include "color/Color.h"

#include <cstdint>
#include <span>

struct TNamedColor {
    const char* Name;
    std::uint32_t RGB; // 0xRRGGBB
};

// The 148 named colours of CSS Color 4 (gray and grey, aqua and cyan and the like each
// counted), in alphabetical order.
[[nodiscard]] std::span<const TNamedColor> NamedColors();

struct TNearestName {
    const char* Name = nullptr;
    bool Exact = false;
};
// The named colour at the smallest OKLab distance; where several are as near (or equal),
// the first in alphabetical order.
[[nodiscard]] TNearestName NearestName(TRGBColor c);

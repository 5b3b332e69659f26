// Where the main window opens, and what the preset file keeps of its place
// and size. The size is kept in pixels at 96 DPI. The place is kept as older
// versions kept it: where the system stretches programs unaware of the
// screen's density (as it stretched them), in pixels at 96 DPI, converted by
// the density of the monitor the window was on, which is kept beside it;
// where the system never stretches a program, in screen pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "app/controls/Controls.h"

// The window's outer size in the design, pixels at 96 DPI: where none is
// kept, and where the one kept is none a user set.
constexpr std::int32_t kDesignWidth = 480;
constexpr std::int32_t kDesignHeight = 320;
// The smallest outer size at which the window can be used, pixels at 96
// DPI: the OK and Cancel buttons whole, the tabs, the comment and a few rows
// of each grid. The window is never made smaller than this: a size kept
// below it (0, negative, no number at all) is none the user set.
constexpr std::int32_t kSmallestWidth = 250;
constexpr std::int32_t kSmallestHeight = 200;

// A kept width or height as the window opens at: the design's in place of
// one below the smallest; any other as it was kept.
constexpr std::int32_t UsableWidth(std::int32_t kept) { return kept < kSmallestWidth ? kDesignWidth : kept; }
constexpr std::int32_t UsableHeight(std::int32_t kept) { return kept < kSmallestHeight ? kDesignHeight : kept; }

// The window's place and size as the preset file keeps them.
struct TKeptPlace {
    controls::TBounds bounds;   // Fmx, Fmy (the place as kept), Fmw, Fmh (pixels at 96 DPI)
    std::int32_t placeDpi = 0;  // FmDpi: the density the place was converted by; 0 when none
                                // is kept (see KeptPlace; an older version's file)
};

// Where a window kept so opens: at its place, converted back by the density
// it was kept by (by the window's own where none is kept), at the density of
// the monitor that place lies on, and fitted into that monitor's work area:
// moved, then shrunk to it. A window that would lie on no monitor opens
// centred on the primary one.
controls::TBounds ShownBounds(const TKeptPlace& kept, const controls::TFormScale& scale,
                              const std::vector<controls::TMonitor>& monitors);

// What is kept of a window shown at `shown`, at the window's density. The
// density of its place is kept only where the monitors differ in density:
// elsewhere the window's density at the next start is the one that
// converted the place, and the preset file stays as older versions wrote it.
TKeptPlace KeptPlace(const controls::TBounds& shown, const controls::TFormScale& scale,
                     const std::vector<controls::TMonitor>& monitors);

// `bounds` moved into `area` as far as it takes, then shrunk to it. A width
// or height below 1 counts as 1 for the move, and stays as it is.
controls::TBounds FittedInto(controls::TBounds bounds, const controls::TBounds& area);

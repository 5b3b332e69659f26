#include "app/WindowPlace.h"

#include <algorithm>

namespace {

using controls::TBounds;
using controls::TDpi;

// A start and a size along one axis within the area's: moved so that the
// far end is inside, then the near end; then no larger than the area.
void FitAxis(std::int32_t& start, std::int32_t& size, std::int32_t areaStart, std::int32_t areaSize) {
    const std::int64_t areaEnd = std::int64_t{areaStart} + std::max(areaSize, 0);
    std::int64_t at = start;
    if (at + std::max(size, 1) > areaEnd) at = areaEnd - std::max(size, 1);
    if (at < areaStart) at = areaStart;
    start = static_cast<std::int32_t>(at);
    size = std::min(size, std::max(areaSize, 0));
}

}  // namespace

TBounds FittedInto(TBounds bounds, const TBounds& area) {
    FitAxis(bounds.left, bounds.width, area.left, area.width);
    FitAxis(bounds.top, bounds.height, area.top, area.height);
    return bounds;
}

TBounds ShownBounds(const TKeptPlace& kept, const controls::TFormScale& scale,
                    const std::vector<controls::TMonitor>& monitors) {
    // The density the place was kept by: the window was on a monitor of it,
    // and is shown there at that size to find the monitor.
    const TDpi placeDpi = scale.placeScaled && kept.placeDpi > 0 ? TDpi{kept.placeDpi} : scale.dpi;
    const TDpi place = scale.placeScaled ? placeDpi : TDpi{};
    const TBounds& k = kept.bounds;
    TBounds bounds{place.Scale(k.left), place.Scale(k.top), placeDpi.Scale(k.width), placeDpi.Scale(k.height)};
    if (monitors.empty()) return bounds;

    const controls::TMonitor* monitor = controls::MonitorOf(bounds, monitors);
    const bool seen = monitor != nullptr;
    if (!seen) monitor = &monitors.front();
    bounds.width = monitor->dpi.Scale(k.width);
    bounds.height = monitor->dpi.Scale(k.height);
    if (!seen) {
        // Centred on the primary monitor, as far as its work area holds the window.
        const TBounds& area = monitor->workArea;
        bounds.width = std::min(bounds.width, std::max(area.width, 0));
        bounds.height = std::min(bounds.height, std::max(area.height, 0));
        bounds.left = static_cast<std::int32_t>(area.left + (std::int64_t{area.width} - std::max(bounds.width, 0)) / 2);
        bounds.top = static_cast<std::int32_t>(area.top + (std::int64_t{area.height} - std::max(bounds.height, 0)) / 2);
    }
    return FittedInto(bounds, monitor->workArea);
}

TKeptPlace KeptPlace(const TBounds& shown, const controls::TFormScale& scale,
                     const std::vector<controls::TMonitor>& monitors) {
    const TDpi place = scale.placeScaled ? scale.dpi : TDpi{};
    const bool densitiesDiffer =
        std::any_of(monitors.begin(), monitors.end(),
                    [&monitors](const controls::TMonitor& monitor) { return monitor.dpi != monitors.front().dpi; });
    return {{place.Unscale(shown.left), place.Unscale(shown.top), scale.dpi.Unscale(shown.width),
             scale.dpi.Unscale(shown.height)},
            scale.placeScaled && densitiesDiffer ? scale.dpi.DotsPerInch() : 0};
}

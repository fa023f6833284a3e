/*
 * Stretches a native frame to the picture's size in the window, keeping pixels sharp and blending
 * only where two native pixels meet. configure builds one table of taps per axis, each naming two
 * native pixels and a weight out of 256. affected uses the tables to turn a changed native area
 * into window pixels, and scale fills such an area, so configure must come first and again
 * whenever either size changes.
 */
#include "console/sdl/WindowScaler.h"

#include <algorithm>
#include <cmath>

namespace console {
namespace {

std::vector<WindowScaler::Tap> taps(int native, int shown) {
    std::vector<WindowScaler::Tap> out(static_cast<std::size_t>(std::max(shown, 0)));
    if (native <= 0 || shown <= 0) return out;
    // Rounded up, so the enlarged picture is never smaller than the shown one: 320 shown at 800
    // gives factor 3, and 960 enlarged pixels are sampled in steps of 1.2.
    const int factor = std::max(1, (shown + native - 1) / native);  // whole-pixel enlargement
    const double scale = static_cast<double>(native) * factor / shown;
    const int last = native * factor - 1;
    for (int p = 0; p < shown; ++p) {
        // The window pixel's centre in the enlarged picture, then linear between two of its pixels.
        double u = std::clamp((p + 0.5) * scale - 0.5, 0.0, static_cast<double>(last));
        int k = static_cast<int>(std::floor(u));
        int k1 = std::min(k + 1, last);
        int a = k / factor, b = k1 / factor;
        // Two neighbours from the same native pixel need no blending. In the 320 to 800 case, p =
        // 2 gives u = 2.5, between enlarged pixels 2 and 3, hence native 0 and 1 with weight 128.
        int weight = a == b ? 0 : static_cast<int>(std::lround((u - k) * 256));
        out[static_cast<std::size_t>(p)] = {a, b, weight};
    }
    return out;
}

inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, int w) {
    if (w == 0) return a;
    const std::uint32_t v = static_cast<std::uint32_t>(256 - w), u = static_cast<std::uint32_t>(w);
    // Red and blue share one multiplication. The weights add up to 256, so each sum stays within
    // 16 bits and blue cannot spill into red.
    std::uint32_t rb = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * u) >> 8) & 0xFF00FF;
    std::uint32_t g = (((a & 0x00FF00) * v + (b & 0x00FF00) * u) >> 8) & 0x00FF00;
    return rb | g;
}

}  // namespace

void WindowScaler::configure(int w, int h, PictureRect r) {
    nativeWidth = w;
    nativeHeight = h;
    picture = r;
    columns = taps(w, r.width);
    rows = taps(h, r.height);
}

PictureRect WindowScaler::affected(int x0, int y0, int x1, int y1) const {
    auto span = [](const std::vector<Tap>& t, int lo, int hi, int& first, int& last) {
        first = -1;
        last = -1;
        for (int p = 0; p < static_cast<int>(t.size()); ++p)
            if (std::max(t[p].first, t[p].second) >= lo && std::min(t[p].first, t[p].second) <= hi) {
                if (first < 0) first = p;
                last = p;
            }
    };
    int cx0, cx1, cy0, cy1;
    span(columns, x0, x1, cx0, cx1);
    span(rows, y0, y1, cy0, cy1);
    if (cx0 < 0 || cy0 < 0) return {0, 0, 0, 0};
    return {picture.x + cx0, picture.y + cy0, cx1 - cx0 + 1, cy1 - cy0 + 1};
}

void WindowScaler::scale(const std::uint32_t* native, int nativePitch, std::uint32_t* window, int windowPitch,
                         PictureRect area) const {
    for (int y = area.y; y < area.y + area.height; ++y) {
        // The area is in window coordinates and must lie inside the picture, because the tables
        // start at the picture's corner.
        const Tap& row = rows[static_cast<std::size_t>(y - picture.y)];
        const std::uint32_t* a = native + static_cast<std::ptrdiff_t>(row.first) * nativePitch;
        const std::uint32_t* b = native + static_cast<std::ptrdiff_t>(row.second) * nativePitch;
        std::uint32_t* out = window + static_cast<std::ptrdiff_t>(y) * windowPitch;
        for (int x = area.x; x < area.x + area.width; ++x) {
            const Tap& c = columns[static_cast<std::size_t>(x - picture.x)];
            std::uint32_t top = blend(a[c.first], a[c.second], c.weight);
            // A zero row weight skips the second row's blend.
            out[x] = row.weight ? blend(top, blend(b[c.first], b[c.second], c.weight), row.weight) : top;
        }
    }
}

}  // namespace console

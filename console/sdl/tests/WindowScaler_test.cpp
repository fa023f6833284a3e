// The picture's enlargement: sharp pixels at every size, and updating only the changed part
// gives exactly the picture that scaling all of it gives.
#include "console/sdl/WindowScaler.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using console::PictureRect;
using console::WindowScaler;

// The generator is taken by reference so that each call carries on its sequence and gives a new
// frame. The mask leaves the top byte of every pixel zero.
std::vector<std::uint32_t> randomFrame(int w, int h, std::mt19937& random) {
    std::vector<std::uint32_t> f(static_cast<std::size_t>(w) * h);
    for (auto& p : f) p = random() & 0xFFFFFF;
    return f;
}

const std::pair<int, int> nativeSizes[] = {{320, 200}, {640, 200}, {640, 400}};
// Position, then size, in window pixels. The offsets put the picture away from the window's
// corner, and the narrow sizes leave some PC pixels little more than one window pixel.
const PictureRect pictures[] = {
        {0, 0, 960, 720}, {100, 0, 800, 600}, {0, 32, 1280, 960}, {3, 5, 700, 525}, {0, 0, 640, 480}};

TEST(WindowScaler, EveryPcPixelKeepsItsShareAndOnlyBoundariesBlend) {
    for (auto [w, h] : nativeSizes)
        for (const auto& r : pictures) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " in " + std::to_string(r.width) +
                         "x" + std::to_string(r.height));
            WindowScaler s;
            s.configure(w, h, r);
            // Both axes obey the same rules, so one loop checks them; the address of the list
            // tells which native and shown size belongs to it.
            for (const auto* taps : {&s.columns, &s.rows}) {
                const int native = taps == &s.columns ? w : h,
                          shown = taps == &s.columns ? r.width : r.height;
                std::vector<int> pure(static_cast<std::size_t>(native));
                int blended = 0, previous = 0;
                for (const auto& t : *taps) {
                    EXPECT_TRUE(t.second == t.first || t.second == t.first + 1);
                    EXPECT_GE(t.first, previous);  // in order, none skipped
                    EXPECT_LE(t.first, previous + 1);
                    previous = t.first;
                    // Weight 0 means the window pixel shows the first PC pixel alone; with another
                    // weight the second is mixed in.
                    if (t.weight == 0)
                        ++pure[static_cast<std::size_t>(t.first)];
                    else
                        ++blended;
                }
                // With steps of at most one, ending on the last PC pixel shows that the far edge
                // is not cut off.
                EXPECT_EQ(previous, native - 1);
                // At most one blended window pixel between two PC pixels; each PC pixel shows
                // pure in all but that one of its share.
                EXPECT_LE(blended, native - 1);
                // The division drops the fraction: 320 columns in 800 give 2, so each needs at
                // least 1 pure pixel, while 640 in 960 give 1 and may have none.
                for (int n : pure) EXPECT_GE(n, shown / native - 1);
            }
        }
}

TEST(WindowScaler, WholeMultiplesAreExactlyNearestPixels) {
    WindowScaler s;
    // Three window pixels for each PC pixel both ways, so no window pixel straddles a boundary:
    // rows 0 to 2 show PC row 0, and row 599 shows row 199.
    s.configure(320, 200, {0, 0, 960, 600});
    for (std::size_t x = 0; x < s.columns.size(); ++x) EXPECT_EQ(s.columns[x].weight, 0);
    for (std::size_t y = 0; y < s.rows.size(); ++y) EXPECT_EQ(s.rows[y].first, static_cast<int>(y / 3));
}

TEST(WindowScaler, UpdatingTheChangedPartGivesTheWholePicture) {
    // The fixed seed makes a failing change come back on the next run.
    std::mt19937 random(7);
    for (auto [w, h] : nativeSizes)
        for (const auto& r : pictures) {
            WindowScaler s;
            s.configure(w, h, r);
            // Two spare pixels to the right and below, so that a partial update writing past the
            // picture there makes the buffers differ.
            const int ww = r.x + r.width + 2, wh = r.y + r.height + 2;
            auto frame = randomFrame(w, h, random);
            std::vector<std::uint32_t> window(static_cast<std::size_t>(ww) * wh), whole(window.size());
            // The partial updates below build on this full picture; without it the untouched part
            // would stay zero.
            s.scale(frame.data(), w, window.data(), ww, r);
            for (int change = 0; change < 5; ++change) {
                int x0 = static_cast<int>(random() % w), y0 = static_cast<int>(random() % h);
                int x1 = std::min(w - 1, x0 + static_cast<int>(random() % 9)),
                    y1 = std::min(h - 1, y0 + static_cast<int>(random() % 9));
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        frame[static_cast<std::size_t>(y) * w + x] = random() & 0xFFFFFF;
                // The corners are inclusive PC pixels and the result is in window pixels. It must
                // also take in the blended pixels at the edges of the change, or they would keep
                // the old colour.
                PictureRect area = s.affected(x0, y0, x1, y1);
                // This buffer is never redrawn in full after the start, so anything an update
                // misses stays to be found, while the other is scaled afresh each time.
                s.scale(frame.data(), w, window.data(), ww, area);
                s.scale(frame.data(), w, whole.data(), ww, r);
                ASSERT_TRUE(window == whole)
                        << "change at " << x0 << "," << y0 << " in " << r.width << "x" << r.height;
            }
        }
}

}  // namespace

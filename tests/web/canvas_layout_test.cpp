/*
 * Checks how a browser page's size and pixel ratio become the canvas's place, CSS size and pixel
 * size, first with sound page reports and then with broken ones. Each case goes through
 * CanvasLayout::For alone, so no page or engine is needed.
 */
#include "platform/web/canvas_layout.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>

namespace {

using platform::CanvasLayout;

TEST(CanvasLayoutTest, PortraitPagesAreFilledAndLandscapeOnesShowACentredPortraitStrip) {
    struct Case {
        double pageWidth, pageHeight, ratio;
        double left, cssWidth, cssHeight;
        int pixelWidth, pixelHeight;
    };
    // In landscape the width is 9/16 of the page height: 720 gives 405, which leaves (1280 - 405)
    // / 2 = 437.5 on the left. Pixel sizes are CSS sizes times the ratio, rounded: 412 * 2.625 =
    // 1081.5 gives 1082.
    const Case cases[] = {
        // A phone held upright: all of it, at its device pixels.
        {390, 844, 3, 0, 390, 844, 1170, 2532},
        {360, 640, 1, 0, 360, 640, 360, 640},
        // A landscape desktop page: 9:16 of its height, bars either side.
        {1280, 720, 1, (1280 - 405) / 2.0, 405, 720, 405, 720},
        {1920, 1080, 2, (1920 - 607.5) / 2.0, 607.5, 1080, 1215, 2160},
        // A square page counts as upright.
        {800, 800, 1, 0, 800, 800, 800, 800},
        // Fractional ratios round to whole pixels.
        {412, 915, 2.625, 0, 412, 915, 1082, 2402},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pageWidth) + " x " + std::to_string(c.pageHeight) + " @" +
                     std::to_string(c.ratio));
        const CanvasLayout l = CanvasLayout::For(c.pageWidth, c.pageHeight, c.ratio);
        EXPECT_DOUBLE_EQ(l.left, c.left);
        EXPECT_DOUBLE_EQ(l.top, 0.0);
        EXPECT_DOUBLE_EQ(l.cssWidth, c.cssWidth);
        EXPECT_DOUBLE_EQ(l.cssHeight, c.cssHeight);
        EXPECT_EQ(l.pixelWidth, c.pixelWidth);
        EXPECT_EQ(l.pixelHeight, c.pixelHeight);
    }
}

TEST(CanvasLayoutTest, BrokenReportsNeverLeaveTheCanvasWithoutPixels) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Zero, negative, infinite and NaN inputs. A NaN in the result fails as well, since every
    // comparison with NaN is false.
    for (const auto& [w, h, r] : {std::tuple{0.0, 0.0, 1.0}, std::tuple{-5.0, 100.0, 2.0},
                                   std::tuple{390.0, 844.0, 0.0}, std::tuple{nan, 844.0, 3.0},
                                   std::tuple{390.0, inf, nan}}) {
        const CanvasLayout l = CanvasLayout::For(w, h, r);
        EXPECT_GE(l.pixelWidth, 1);
        EXPECT_GE(l.pixelHeight, 1);
        EXPECT_GT(l.cssWidth, 0.0);
        EXPECT_GT(l.cssHeight, 0.0);
        EXPECT_GE(l.left, 0.0);
    }
}

} // namespace

// Pages whose colour is grey everywhere are held in fewer channels: what a
// quad samples from them must be exactly what the four-channel page gives,
// filtered between texels, tinted and blended over what lies below.

#include "platform/sdl_gl/draw_list.hpp"
#include "support/window_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int W = 160;
constexpr int H = 120;
constexpr int T = 15; // texels a side: rows of one or two bytes a texel end off four-byte bounds

using Quad = platform::DrawList::Quad;

// Texel (x, y): `grey(x, y)` in all three colour channels and `alpha(x, y)`.
template <typename Grey, typename Alpha>
std::vector<uint8_t> Page(Grey grey, Alpha alpha) {
    std::vector<uint8_t> rgba(static_cast<size_t>(T) * T * 4);
    for (int y = 0; y < T; ++y) {
        for (int x = 0; x < T; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * T + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = static_cast<uint8_t>(grey(x, y));
            p[3] = static_cast<uint8_t>(alpha(x, y));
        }
    }
    return rgba;
}

// The same page with its last texel tinted: no longer grey, so held in four
// channels. Quads sample only the first T-2 texels a side, which keeps the
// tinted one out of every filtered sample.
std::vector<uint8_t> FourChannels(std::vector<uint8_t> rgba) {
    rgba[rgba.size() - 4] = static_cast<uint8_t>(rgba[rgba.size() - 4] ^ 0x40);
    return rgba;
}

platform::DrawList Scene(int page) {
    platform::DrawList l;
    l.viewProjection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A coloured ground for the translucent texels to blend over.
    l.background.push_back(Quad::Rect(0, 0, W, H, {0.2f, 0.5f, 0.8f, 1}));
    const float uv = static_cast<float>(T - 2) / T;
    // Stretched (filtered between texels), tinted, and at one to one.
    l.overlay.push_back(Quad::Rect(4, 4, 100, 100, {1, 1, 1, 1}, page, 0, 0, uv, uv));
    l.overlay.push_back(Quad::Rect(104, 10, 150, 70, {1, 0.6f, 0.3f, 0.8f}, page, 0, 0, uv, uv));
    l.overlay.push_back(Quad::Rect(104, 80, 104 + T - 2, 80 + T - 2, {1, 1, 1, 1}, page, 0, 0, uv, uv));
    return l;
}

class GreyPageTest : public testsupport::WindowFixture {};

} // namespace

TEST_F(GreyPageTest, AGreyPageDrawsTheSamePixelsAsItsFourChannelCopy) {
    ASSERT_TRUE(OpenRenderer(W, H));

    struct Case {
        const char* what;
        std::vector<uint8_t> rgba;
    };
    const Case cases[] = {
        // White text with soft edges over transparent black, as the glyph page.
        {"white over transparent black",
         Page([](int x, int y) { return (x + y) % 3 ? 255 : 0; }, [](int x, int y) { return (x * 37 + y * 11) % 256; })},
        {"white everywhere", Page([](int, int) { return 255; }, [](int x, int y) { return (x * 5 + y * 29) % 256; })},
        {"greys", Page([](int x, int y) { return (x * 17 + y * 3) % 256; }, [](int x, int) { return x % 2 ? 255 : 120; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int grey = renderer.AddTexture(T, T, c.rgba);
        const int full = renderer.AddTexture(T, T, FourChannels(c.rgba));
        ASSERT_GE(grey, 2);
        ASSERT_GE(full, 2);
        const testsupport::Picture fromFull = DrawAndRead(Scene(full));
        const testsupport::Picture fromGrey = DrawAndRead(Scene(grey));
        platform::DrawList empty = Scene(grey);
        empty.overlay.clear();
        const testsupport::Picture ground = DrawAndRead(empty);
        ASSERT_EQ(fromGrey.rgba.size(), fromFull.rgba.size());
        ASSERT_NE(fromFull.rgba, ground.rgba) << "the pictures show";
        EXPECT_EQ(DifferentPixels(fromGrey, fromFull, /*alphaToo=*/true), 0u);
        window.Swap();
        renderer.RemoveTexture(grey);
        renderer.RemoveTexture(full);
    }
}

/*
 * Installs a callback on the surface's topmost layer and keeps it there for as long as the view
 * lives. On every call the callback asks for the current simulated network, reads its banner and
 * overlay state afresh, and turns them into quads and text in surface pixels. The view itself
 * stores only the surface reference. That surface must outlive the view, because the destructor
 * still writes to it.
 */
#include "app/ad_overlay_view.hpp"

#if defined(STARHOP_WINDOW_BACKEND) || defined(STARHOP_WEB_BACKEND)

#ifdef STARHOP_WEB_BACKEND
#include "platform/web/web_backend.hpp"
#else
#include "platform/sdl_gl/window_backend.hpp"
#endif
#include "services/ads/sdk/ad_overlay_layout.hpp"
#include "services/ads/sdk/simulated_max_sdk.hpp"

#include "screens/text_keys.hpp"
#include "ui/texts.hpp"

#include <cmath>
#include <string>

namespace app {

namespace {
using Quad = platform::DrawList::Quad;
using Zelmar::UI::Texts;

std::string KindName(Zelmar::Ads::AdsType kind) {
    switch (kind) {
    case Zelmar::Ads::AdsType::Rewarded: return Texts::Get(TextKeys::AD_KIND_REWARDED);
    case Zelmar::Ads::AdsType::AppOpen: return Texts::Get(TextKeys::AD_KIND_APP_OPEN);
    default: return Texts::Get(TextKeys::AD_KIND_OTHER);
    }
}

// Rounds up, so 4.2 seconds left reads as 5 and the display reaches 0 only when no time remains.
int Seconds(float remaining) { return static_cast<int>(std::ceil(remaining)); }

// The line under the title: the countdown until the close (or, for a
// rewarded video, until the reward) and then how to go back.
std::string InfoLine(const Zelmar::Ads::AdOverlayState& overlay) {
    // Tested first, so a countdown is worded only while closing is still locked.
    if (overlay.closeAvailable) {
        return Texts::Get(overlay.rewardEarned ? TextKeys::AD_REWARD_EARNED_BACK : TextKeys::AD_BACK);
    }
    if (overlay.kind == Zelmar::Ads::AdsType::Rewarded) {
        return Texts::Format(TextKeys::AD_REWARD_IN, {{"seconds", Seconds(overlay.remainingSeconds)}});
    }
    return Texts::Format(TextKeys::AD_CLOSES_IN, {{"seconds", Seconds(overlay.remainingSeconds)}});
}
} // namespace

AdOverlayView::AdOverlayView(OverlaySurface& window) : window_(window) {
    window_.drawTopmost = [this](platform::DrawList& list, int w, int h) {
        auto* sdk = Zelmar::Ads::SimulatedMaxSdk::Current();
        if (!sdk) {
            return;
        }
        const float W = static_cast<float>(w), H = static_cast<float>(h);
        const auto& banner = sdk->Banner();
        const auto& overlay = sdk->Overlay();
        auto& out = list.topmost;
        if (banner.created && banner.visible && !overlay.visible) {
            // The strip takes 6% of the height in whole pixels: at H = 960 that is 57.6, rounded
            // to 58.
            float bh = std::round(H * 0.06f);
            auto c = banner.backgroundColor;
            // A background alpha of zero is replaced by 0.85, so the strip is still drawn visibly
            // behind its text.
            out.push_back(Quad::Rect(0, H - bh, W, H, {c.r, c.g, c.b, c.a > 0 ? c.a : 0.85f}));
            window_.AppendText(out, Texts::Get(TextKeys::AD_BANNER), W * 0.5f, H - bh * 0.5f, bh * 0.45f, {1, 1, 1, 0.9f});
        }
        if (!overlay.visible) {
            return;
        }
        out.push_back(Quad::Rect(0, 0, W, H, {0.08f, 0.09f, 0.12f, 1.0f}));
        window_.AppendText(out, KindName(overlay.kind), W * 0.5f, H * 0.4f, H * 0.05f, {1, 1, 1, 1});
        window_.AppendText(out, InfoLine(overlay), W * 0.5f, H * 0.5f, H * 0.028f, {0.85f, 0.88f, 0.95f, 1});
        // The network hit-tests taps on the same box (origin lower left).
        const Zelmar::Ads::AdOverlayLayout::Box box = Zelmar::Ads::AdOverlayLayout::CloseButton(W, H);
        // The layout measures y upwards and the drawing measures it downwards, so the edges swap
        // as they flip. With H = 960, a box from 900 to 940 is drawn from 20 to 60.
        const float x0 = box.x0, x1 = box.x1, y0 = H - box.y1, y1 = H - box.y0;
        const float side = x1 - x0;
        // Either way out lights the button; until one is offered it is drawn faint, at 0.3.
        const bool works = overlay.closeAvailable || overlay.skipAvailable;
        const float alpha = works ? 1.0f : 0.3f;
        out.push_back(Quad::Rect(x0, y0, x1, y1, {0.95f, 0.95f, 0.95f, alpha}));
        if (overlay.skipAvailable && !overlay.closeAvailable) {
            // Leaving early is offered, but the countdown to the reward
            // stays on screen above.
            window_.AppendText(out, Texts::Get(TextKeys::AD_SKIP), x0 + side * 0.5f, y0 + side * 0.5f, side * 0.3f,
                               {0.1f, 0.1f, 0.12f, alpha});
        } else {
            window_.AppendText(out, Texts::Get(TextKeys::AD_CLOSE), x0 + side * 0.5f, y0 + side * 0.5f, side * 0.7f, {0.1f, 0.1f, 0.12f, alpha});
        }
    };
}

AdOverlayView::~AdOverlayView() {
    // The callback holds a pointer to this view, so it must not stay installed once the view is
    // gone.
    window_.drawTopmost = nullptr;
}

} // namespace app

#endif

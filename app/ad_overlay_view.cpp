#include "app/ad_overlay_view.hpp"

#ifdef STARHOP_WINDOW_BACKEND

#include "engine/input/touch.hpp"
#include "platform/sdl_gl/window_backend.hpp"
#include "services/ads/sdk/simulated_max_sdk.hpp"

#include <cmath>
#include <string>

namespace app {

namespace {
using Quad = platform::DrawList::Quad;
const char* KindName(Zelmar::Ads::AdsType kind) {
    switch (kind) {
    case Zelmar::Ads::AdsType::Rewarded: return "Rewarded video";
    case Zelmar::Ads::AdsType::AppOpen: return "Welcome back";
    default: return "Advertisement";
    }
}
} // namespace

AdOverlayView::AdOverlayView(platform::WindowBackend& window) : window_(window) {
    window_.drawTopmost = [this](platform::DrawList& list, int w, int h) {
        auto* sdk = Zelmar::Ads::SimulatedMaxSdk::Current();
        if (!sdk) {
            return;
        }
        const float W = static_cast<float>(w), H = static_cast<float>(h);
        const auto& banner = sdk->Banner();
        const auto& overlay = sdk->Overlay();
        if (banner.created && banner.visible && !overlay.visible) {
            float bh = std::round(H * 0.06f);
            auto c = banner.backgroundColor;
            list.overlay.push_back(Quad::Rect(0, H - bh, W, H, {c.r, c.g, c.b, c.a > 0 ? c.a : 0.85f}));
            window_.AppendText(list.overlay, "Ad banner", W * 0.5f, H - bh * 0.5f, bh * 0.45f, {1, 1, 1, 0.9f});
        }
        if (!overlay.visible) {
            return;
        }
        list.overlay.push_back(Quad::Rect(0, 0, W, H, {0.08f, 0.09f, 0.12f, 0.97f}));
        window_.AppendText(list.overlay, KindName(overlay.kind), W * 0.5f, H * 0.4f, H * 0.05f, {1, 1, 1, 1});
        std::string info = overlay.closeAvailable
                               ? std::string("Tap the cross to go back to the game")
                               : "Closes in " + std::to_string(static_cast<int>(std::ceil(overlay.remainingSeconds)));
        window_.AppendText(list.overlay, info, W * 0.5f, H * 0.5f, H * 0.028f, {0.85f, 0.88f, 0.95f, 1});
        // The close button sits in the top right corner, as on phones.
        float s = std::round(std::min(W, H) * 0.12f);
        float x0 = W - s * 1.3f, y0 = s * 0.3f;
        closeX0_ = x0;
        closeX1_ = x0 + s;
        closeY0_ = H - (y0 + s);
        closeY1_ = H - y0;
        float alpha = overlay.closeAvailable ? 1.0f : 0.3f;
        list.overlay.push_back(Quad::Rect(x0, y0, x0 + s, y0 + s, {0.95f, 0.95f, 0.95f, alpha}));
        window_.AppendText(list.overlay, "X", x0 + s * 0.5f, y0 + s * 0.5f, s * 0.7f, {0.1f, 0.1f, 0.12f, alpha});
    };
    fingerHandler_ = engine::Touch::OnFingerDown.Add([this](const engine::Finger& f) {
        auto* sdk = Zelmar::Ads::SimulatedMaxSdk::Current();
        if (!sdk || !sdk->Overlay().visible) {
            return;
        }
        const auto& p = f.screenPosition;
        bool onClose = p.x >= closeX0_ && p.x <= closeX1_ && p.y >= closeY0_ && p.y <= closeY1_;
        if (onClose && sdk->Overlay().closeAvailable) {
            sdk->CloseOverlay();
        } else if (!onClose) {
            sdk->ClickOverlay();
        }
    });
}

AdOverlayView::~AdOverlayView() {
    window_.drawTopmost = nullptr;
    engine::Touch::OnFingerDown.Remove(fingerHandler_);
}

} // namespace app

#endif

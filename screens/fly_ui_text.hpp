#pragma once

#include "engine/behaviour.hpp"
#include "engine/math/vector2.hpp"
#include "engine/object.hpp"

#include <string>

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
} // namespace engine

// A floating message: fades in, rises 200 units and fades out (1.8 seconds
// of game time), then goes back to the object pool.
class FlyUIText final : public engine::Behaviour {
public:
    static constexpr float FADE_SECONDS = 0.3f;
    static constexpr float RISE_SECONDS = 1.5f;
    static constexpr float RISE = 200.0f;

    FlyUIText();
    ~FlyUIText() override;

    // Shows `_text` on top of `parentRect`'s children at `anchoredPosition`.
    void SetInfo(std::string _text, engine::RectTransform* parentRect, engine::Vector2 anchoredPosition);

    engine::Ref<engine::Text> flyTxt;
    engine::Ref<engine::RectTransform> rectTrans;
    engine::Ref<engine::CanvasGroup> canvasGroup;

protected:
    void Awake() override;

private:
    void Finish();
};

#include "bot/bot_screen.hpp"

#include "bot/bot_census.hpp"

#include "engine/behaviour.hpp"
#include "engine/engine.hpp"
#include "engine/input/pointer_space.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/i_pointer_down_handler.hpp"
#include "engine/ui/rect_transform.hpp"

namespace {

// The object a press at the hit would go to: the nearest one upwards that
// handles a pointer press (a button, an on-screen control).
const engine::SceneObject* PressTarget(const engine::SceneObject* hit) {
    for (const engine::SceneObject* o = hit; o != nullptr;) {
        for (const auto& c : o->components()) {
            const auto* handler = dynamic_cast<const engine::IPointerDownHandler*>(c.get());
            const auto* behaviour = dynamic_cast<const engine::Behaviour*>(c.get());
            if (handler != nullptr && (behaviour == nullptr || behaviour->isActiveAndEnabled())) {
                return o;
            }
        }
        const engine::Transform* parent = o->transform().parent();
        o = parent != nullptr ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

bool OnScreen(engine::Vector2 p) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(engine::Screen::width()) &&
           p.y < static_cast<float>(engine::Screen::height());
}

// Whether the button is shown and takes taps, with its centre on the
// screen and in reference space.
inline bool ShownAt(const engine::Button& button, engine::Vector2& centre, engine::Vector2& reference) {
    if (!button.isActiveAndEnabled() || !button.IsInteractable()) {
        return false;
    }
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&button.transform());
    if (rect == nullptr) {
        return false;
    }
    centre = rect->ScreenRect().center();
    if (!OnScreen(centre)) {
        return false;
    }
    reference = engine::PointerSpace::ToReference(centre);
    return true;
}


} // namespace

bool BotScreen::Centre(const engine::RectTransform& rect, engine::Vector2& reference) {
    const engine::Vector2 centre = rect.ScreenRect().center();
    reference = engine::PointerSpace::ToReference(centre);
    return OnScreen(centre);
}

bool BotScreen::TouchableIn(const engine::RectTransform& rect, engine::Vector2& reference) {
    const engine::Rect r = rect.ScreenRect();
    reference = engine::PointerSpace::ToReference(r.center());
    engine::Canvas::RefreshRootCanvases();
    // The centre, then a ring of points halfway out, then near the edges.
    constexpr float OFFSETS[][2] = {{0.5f, 0.5f},  {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.25f}, {0.5f, 0.75f},
                                    {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}, {0.1f, 0.5f},
                                    {0.9f, 0.5f},  {0.5f, 0.1f},  {0.5f, 0.9f}};
    for (const auto& o : OFFSETS) {
        const engine::Vector2 p{r.x + r.width * o[0], r.y + r.height * o[1]};
        if (!OnScreen(p)) {
            continue;
        }
        const engine::RaycastResult hit = engine::EventSystem::Instance().RaycastTop(p);
        if (PressTarget(hit.gameObject.Get()) != nullptr) {
            reference = engine::PointerSpace::ToReference(p);
            return true;
        }
    }
    return false;
}

bool BotScreen::Shows(const engine::Button& button, engine::Vector2& reference) {
    engine::Vector2 centre;
    return ShownAt(button, centre, reference);
}

bool BotScreen::TapPoint(const engine::Button& button, engine::Vector2& reference) {
    Tap tap{&button};
    TapPoints(&tap, 1);
    if (tap.reached) {
        reference = tap.point;
    }
    return tap.reached;
}

void BotScreen::TapPoints(Tap* taps, size_t count) {
    // A tap at the centre of a shown button reaches it when nothing that
    // takes the click lies over it. The hit test walks every canvas of the
    // screen: one walk serves every button.
    std::vector<engine::Vector2> centres;
    for (size_t i = 0; i < count; ++i) {
        Tap& t = taps[i];
        engine::Vector2 centre;
        t.reached = t.button != nullptr && ShownAt(*t.button, centre, t.point);
        if (t.reached) {
            centres.push_back(centre);
        }
    }
    if (centres.empty()) {
        return;
    }
    std::vector<engine::EventSystem::ClickTarget> clicked;
    engine::Canvas::RefreshRootCanvases();
    engine::EventSystem::Instance().ClickTargetsAt(centres, clicked);
    size_t next = 0;
    for (size_t i = 0; i < count; ++i) {
        Tap& t = taps[i];
        if (t.reached) {
            t.reached = clicked[next++].object.Get() == &t.button->gameObject();
        }
    }
}

std::vector<BotScreen::Target> BotScreen::TappableButtons(bool (*unseen)(const engine::Button&)) {
    // The cheap tests first: most buttons of a scene are on panels out of
    // sight. The shown ones asked about are then hit-tested together: a hit
    // test walks every canvas of the screen, and one walk serves every point.
    std::vector<Target> out;
    std::vector<size_t> asked; // places in `out`
    std::vector<engine::Vector2> centres;
    for (engine::Button* b : BotCensus::Shared().buttons()) {
        Target t;
        t.button = b;
        engine::Vector2 centre;
        if (!ShownAt(*b, centre, t.point)) {
            continue;
        }
        if (unseen == nullptr || !unseen(*b)) {
            asked.push_back(out.size());
            centres.push_back(centre);
        }
        out.push_back(t);
    }
    if (centres.empty()) {
        return out;
    }
    std::vector<engine::EventSystem::ClickTarget> clicked;
    engine::Canvas::RefreshRootCanvases();
    engine::EventSystem::Instance().ClickTargetsAt(centres, clicked);
    // Those a tap would not reach drop out; the rest keep their order.
    size_t kept = 0;
    size_t next = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (next < asked.size() && asked[next] == i) {
            const bool reached = clicked[next].object.Get() == &out[i].button->gameObject();
            ++next;
            if (!reached) {
                continue;
            }
        }
        out[kept++] = out[i];
    }
    out.resize(kept);
    return out;
}

bool BotScreen::Under(const engine::SceneObject& object, std::string_view name) {
    for (const engine::SceneObject* o = &object; o != nullptr;) {
        if (o->name == name) {
            return true;
        }
        const engine::Transform* parent = o->transform().parent();
        o = parent != nullptr ? &parent->gameObject() : nullptr;
    }
    return false;
}

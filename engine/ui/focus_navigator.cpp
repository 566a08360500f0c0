#include "engine/ui/focus_navigator.hpp"

#include "engine/engine.hpp"
#include "engine/input/control_path.hpp"
#include "engine/input/input_state.hpp"
#include "engine/input/input_system.hpp"
#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/rect_transform.hpp"

#include <algorithm>
#include <array>
#include <type_traits>
#include <typeinfo>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// A stick pushed past this much counts as a step; it must come back under
// the lower mark before the next.
constexpr float STICK_PRESS = 0.6f;
constexpr float STICK_RELEASE = 0.3f;

constexpr const char* STICK = "<Gamepad>/leftStick";
constexpr std::array<const char*, 3> SUBMIT_KEYS{"<Keyboard>/enter", "<Keyboard>/space", "<Gamepad>/buttonSouth"};
constexpr std::array<const char*, 2> BACK_KEYS{"<Keyboard>/escape", "<Gamepad>/buttonEast"};

struct DirectionKeys {
    FocusGeometry::Direction direction;
    const char* key;
    const char* dpad;
};
constexpr std::array<DirectionKeys, 4> DIRECTION_KEYS{{
    {FocusGeometry::Direction::Up, "<Keyboard>/upArrow", "<Gamepad>/dpad/up"},
    {FocusGeometry::Direction::Down, "<Keyboard>/downArrow", "<Gamepad>/dpad/down"},
    {FocusGeometry::Direction::Left, "<Keyboard>/leftArrow", "<Gamepad>/dpad/left"},
    {FocusGeometry::Direction::Right, "<Keyboard>/rightArrow", "<Gamepad>/dpad/right"},
}};

// The keys above as controls, resolved once: every key change of play (the
// character's run and jump keys too) passes through here, and parsing a
// path costs far more than comparing two controls.
struct ResolvedKey {
    const char* path;
    ControlRef ref;
};
struct ResolvedKeys {
    ControlRef stick;
    std::array<ResolvedKey, SUBMIT_KEYS.size()> submit;
    std::array<ResolvedKey, BACK_KEYS.size()> back;
    std::array<ResolvedKey, DIRECTION_KEYS.size()> direction;
    std::array<ResolvedKey, DIRECTION_KEYS.size()> dpad;
};

const ResolvedKeys& Keys() {
    static const ResolvedKeys keys = [] {
        ResolvedKeys k;
        k.stick = ControlPath::Resolve(STICK);
        for (size_t i = 0; i < SUBMIT_KEYS.size(); ++i) {
            k.submit[i] = {SUBMIT_KEYS[i], ControlPath::Resolve(SUBMIT_KEYS[i])};
        }
        for (size_t i = 0; i < BACK_KEYS.size(); ++i) {
            k.back[i] = {BACK_KEYS[i], ControlPath::Resolve(BACK_KEYS[i])};
        }
        for (size_t i = 0; i < DIRECTION_KEYS.size(); ++i) {
            k.direction[i] = {DIRECTION_KEYS[i].key, ControlPath::Resolve(DIRECTION_KEYS[i].key)};
            k.dpad[i] = {DIRECTION_KEYS[i].dpad, ControlPath::Resolve(DIRECTION_KEYS[i].dpad)};
        }
        return k;
    }();
    return keys;
}

RectTransform* RectOf(const Button& button) { return ComponentCast<RectTransform>(&button.transform()); }

} // namespace

FocusNavigator& FocusNavigator::Instance() {
    static FocusNavigator* instance = [] {
        auto* n = new FocusNavigator();
        Engine::Instance().AddSubsystem(n);
        return n;
    }();
    return *instance;
}

FocusNavigator::FocusNavigator() {
    // A pointer player gets no ring: the first press hides it.
    InputSystem::Instance().pointerEvents().Add([this](const PointerEvent& e) {
        if (e.kind == PointerEventKind::Down) {
            Hide();
        }
    });
    // Keys act on the panels as they stood when the key went down, before
    // the game's own actions react to the same key (a jump that ends a hint
    // must not then press what the hint covered). Changes taken by a
    // capture (a full-screen advertisement) never come here.
    InputSystem::Instance().controlChanges().Add([this](ControlRef ref, Vector2) { OnControl(ref); });
}

void FocusNavigator::Register(FocusScope& scope) {
    for (const Ref<FocusScope>& s : scopes_) {
        if (s.Get() == &scope) {
            return;
        }
    }
    scopes_.emplace_back(&scope);
}

void FocusNavigator::Unregister(FocusScope& scope) {
    scopes_.erase(std::remove_if(scopes_.begin(), scopes_.end(),
                                 [&scope](const Ref<FocusScope>& s) { return !s || s.Get() == &scope; }),
                  scopes_.end());
}

void FocusNavigator::Clear() {
    scopes_.clear();
    candidates_.clear();
    scope_ = nullptr;
    focused_ = nullptr;
    ring_ = FocusRing{};
    visible_ = false;
    movedByPlayer_ = false;
    mainVersion_ = -1;
    handled_.clear();
    handledFrame_ = -1;
    backFrame_ = -1;
    stickArmed_ = true;
}

bool FocusNavigator::Reachable(const Button* button) const {
    return button != nullptr &&
           std::any_of(candidates_.begin(), candidates_.end(),
                       [button](const Candidate& c) { return c.button.Get() == button; });
}

void FocusNavigator::Refresh() {
    Canvas::RefreshRootCanvases();
    scopes_.erase(std::remove_if(scopes_.begin(), scopes_.end(), [](const Ref<FocusScope>& s) { return !s; }),
                  scopes_.end());
    std::vector<Candidate> all;
    std::vector<Selectable*> selectables;
    for (const Ref<FocusScope>& ref : scopes_) {
        FocusScope* scope = ref.Get();
        if (scope == nullptr || !scope->isActiveAndEnabled()) {
            continue;
        }
        // The buttons, found as selectables (a kind bit each) and told by
        // their type (Button is final): a look-up of Button itself, a class
        // with more than one base, asks dynamic_cast about every one.
        static_assert(std::is_final_v<Button>);
        selectables.clear();
        scope->gameObject().GetComponentsInChildren<Selectable>(selectables);
        for (Selectable* s : selectables) {
            if (typeid(*s) != typeid(Button)) {
                continue;
            }
            Button* b = static_cast<Button*>(s);
            if (!b->isActiveAndEnabled() || !b->IsInteractable() || b->GetComponentInParent<FocusScope>() != scope) {
                continue;
            }
            const RectTransform* rect = RectOf(*b);
            if (rect == nullptr) {
                continue;
            }
            Candidate c;
            c.button = b;
            c.scope = scope;
            c.rect = rect->ScreenRect();
            if (c.rect.width > 0.0f && c.rect.height > 0.0f) {
                all.push_back(c);
            }
        }
    }
    std::vector<Vector2> centres;
    centres.reserve(all.size());
    for (const Candidate& c : all) {
        centres.push_back(c.rect.center());
    }
    std::vector<EventSystem::ClickTarget> hits;
    EventSystem::Instance().ClickTargetsAt(centres, hits);
    // A button takes part only where a tap at its centre would press it:
    // not under a blocker, a dimming background or a tutorial's shade.
    FocusScope* top = nullptr;
    int topDepth = -1;
    for (size_t i = 0; i < all.size(); ++i) {
        Button* b = all[i].button.Get();
        if (b == nullptr || hits[i].object.Get() != &b->gameObject()) {
            all[i].depth = -1;
            continue;
        }
        all[i].depth = hits[i].depth;
        if (hits[i].depth > topDepth) {
            topDepth = hits[i].depth;
            top = all[i].scope.Get();
        }
    }
    candidates_.clear();
    for (const Candidate& c : all) {
        if (c.depth >= 0 && c.scope.Get() == top) {
            candidates_.push_back(c);
        }
    }
    const bool newScope = top != scope_.Get();
    scope_ = top;
    const int mainVersion = top != nullptr ? top->mainVersion() : -1;
    if (newScope || mainVersion != mainVersion_) {
        movedByPlayer_ = false;
    }
    mainVersion_ = mainVersion;
    if (top == nullptr) {
        Focus(nullptr);
        PlaceRing();
        return;
    }
    Button* main = nullptr;
    for (const Ref<Button>& m : top->mainButtons()) {
        if (Reachable(m.Get())) {
            main = m.Get();
            break;
        }
    }
    if (main != nullptr && !movedByPlayer_) {
        // Until the player moves it, the focus waits on the main button,
        // also when that becomes pressable only after the panel shows.
        Focus(main);
    } else if (!Reachable(focused_.Get())) {
        if (main == nullptr) {
            main = Fallback(*top);
        }
        Focus(main);
        movedByPlayer_ = false;
    }
    PlaceRing();
}

Button* FocusNavigator::Fallback(const FocusScope& scope) const {
    // Next to the main button while that cannot be pressed (Play before a
    // level is chosen), else where a reader starts.
    for (const Ref<Button>& m : scope.mainButtons()) {
        const Button* main = m.Get();
        const RectTransform* rect = main != nullptr ? RectOf(*main) : nullptr;
        if (rect == nullptr || !main->gameObject().activeInHierarchy()) {
            continue;
        }
        const Vector2 anchor = rect->ScreenRect().center();
        const Candidate* nearest = nullptr;
        float best = 0.0f;
        for (const Candidate& c : candidates_) {
            const float d = (c.rect.center() - anchor).Magnitude();
            if (nearest == nullptr || d < best) {
                nearest = &c;
                best = d;
            }
        }
        return nearest != nullptr ? nearest->button.Get() : nullptr;
    }
    std::vector<Rect> rects;
    for (const Candidate& c : candidates_) {
        rects.push_back(c.rect);
    }
    const int first = FocusGeometry::First(rects);
    return first >= 0 ? candidates_[static_cast<size_t>(first)].button.Get() : nullptr;
}

void FocusNavigator::Focus(Button* button) {
    if (button == focused_.Get() && (button != nullptr) == static_cast<bool>(focused_)) {
        return;
    }
    focused_ = button;
    if (visible_ && button != nullptr) {
        nlohmann::json fields{{"name", button->gameObject().name}};
        if (const Transform* parent = button->transform().parent()) {
            fields["parent"] = parent->gameObject().name;
        }
        Trace::Write("focus", fields);
    }
}

void FocusNavigator::PlaceRing() {
    Button* button = focused_.Get();
    if (visible_ && button != nullptr) {
        ring_.Show(*button);
    } else {
        ring_.Hide();
    }
}

void FocusNavigator::Hide() {
    if (!visible_) {
        return;
    }
    visible_ = false;
    PlaceRing();
}

void FocusNavigator::Move(Direction direction) {
    Refresh();
    if (focused_.Get() == nullptr) {
        return;
    }
    if (!visible_) {
        // The first key shows where the focus is; the next ones move it.
        visible_ = true;
        Button* at = focused_.Get();
        focused_ = nullptr;
        Focus(at);
        PlaceRing();
        return;
    }
    std::vector<Rect> rects;
    int from = -1;
    for (size_t i = 0; i < candidates_.size(); ++i) {
        rects.push_back(candidates_[i].rect);
        if (candidates_[i].button.Get() == focused_.Get()) {
            from = static_cast<int>(i);
        }
    }
    const int next = FocusGeometry::Next(rects, from, direction);
    if (next >= 0 && next != from) {
        Focus(candidates_[static_cast<size_t>(next)].button.Get());
        movedByPlayer_ = true;
    }
    PlaceRing();
}

void FocusNavigator::Submit() {
    Refresh();
    Button* button = focused_.Get();
    if (button == nullptr) {
        return;
    }
    if (!visible_) {
        visible_ = true;
        focused_ = nullptr;
        Focus(button);
        PlaceRing();
    }
    EventSystem::Instance().Submit(button->gameObject());
}

Button* FocusNavigator::PickBack(const FocusScope& scope) const {
    for (const Ref<Button>& back : scope.backButtons()) {
        if (Reachable(back.Get())) {
            return back.Get();
        }
    }
    return nullptr;
}

bool FocusNavigator::HasBackAction() {
    Refresh();
    const FocusScope* scope = scope_.Get();
    return scope != nullptr && (PickBack(*scope) != nullptr || static_cast<bool>(scope->backAction()));
}

bool FocusNavigator::Back() {
    Refresh();
    FocusScope* scope = scope_.Get();
    if (scope == nullptr) {
        return false;
    }
    if (Button* back = PickBack(*scope)) {
        backFrame_ = Time::frameCount;
        EventSystem::Instance().Submit(back->gameObject());
        return true;
    }
    if (scope->backAction()) {
        backFrame_ = Time::frameCount;
        // A copy: the action may close the panel and destroy the scope.
        const std::function<void()> action = scope->backAction();
        action();
        return true;
    }
    return false;
}

void FocusNavigator::OnControl(ControlRef ref) {
    if (scopes_.empty()) {
        return;
    }
    const InputState& state = InputState::Current();
    if (handledFrame_ != Time::frameCount) {
        handledFrame_ = Time::frameCount;
        handled_.clear();
    }
    // Each control's press acts once a frame, on its own change only: a key
    // that ended a capture earlier in the same poll is not taken again.
    auto pressed = [&](const ResolvedKey& key) {
        if (key.ref.control != ref.control || !state.WasPressedThisFrame(key.ref)) {
            return false;
        }
        if (std::find(handled_.begin(), handled_.end(), key.path) != handled_.end()) {
            return false;
        }
        handled_.push_back(key.path);
        return true;
    };
    const ResolvedKeys& keys = Keys();
    for (size_t i = 0; i < DIRECTION_KEYS.size(); ++i) {
        if (pressed(keys.direction[i]) || pressed(keys.dpad[i])) {
            Move(DIRECTION_KEYS[i].direction);
        }
    }
    if (ref.control == keys.stick.control) {
        const Vector2 stick = state.ReadVector2(keys.stick);
        const float push = std::max(std::fabs(stick.x), std::fabs(stick.y));
        if (stickArmed_ && push >= STICK_PRESS) {
            stickArmed_ = false;
            if (std::fabs(stick.x) >= std::fabs(stick.y)) {
                Move(stick.x > 0.0f ? Direction::Right : Direction::Left);
            } else {
                Move(stick.y > 0.0f ? Direction::Up : Direction::Down);
            }
        } else if (!stickArmed_ && push < STICK_RELEASE) {
            stickArmed_ = true;
        }
    }
    for (const ResolvedKey& key : keys.submit) {
        if (pressed(key)) {
            Submit();
        }
    }
    for (const ResolvedKey& key : keys.back) {
        if (pressed(key)) {
            Back();
        }
    }
}

void FocusNavigator::PollInput() {
    if (visible_ && !scopes_.empty()) {
        Refresh();
    }
}

} // namespace engine

/*
 * Turns an action's bindings into resolved controls, samples them and drives the started,
 * performed and canceled callbacks. Enable resolves the bindings and registers the action with
 * InputSystem; Evaluate then picks the strongest sample and compares it with the stored value and
 * progress flag. The polling methods answer from that stored state and the frame stamps, without
 * sampling devices again. Listeners may disable, re-enable or destroy the action, so code that
 * goes on after Fire first checks its result and then the state.
 */
#include "engine/input/input_action.hpp"

#include "engine/input/input_action_asset.hpp"
#include "engine/input/input_action_map.hpp"
#include "engine/input/input_state.hpp"
#include "engine/input/input_system.hpp"
#include "engine/log.hpp"
#include "engine/time.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// Serves as the press threshold of Button actions, the cut-off for digital 2D composites and the
// limit in IsPressed.
constexpr float PRESS_POINT = 0.5f;
// Releasing takes the actuation below three quarters of the press point, so
// a noisy analog control does not flicker around it.
constexpr float RELEASE_POINT = PRESS_POINT * 0.75f;

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// "2DVector(mode=1)" → kind "2dvector", mode 1.
void ParseComposite(std::string_view path, std::string& kind, int& mode) {
    mode = 0;
    size_t paren = path.find('(');
    kind = Lower(path.substr(0, paren));
    if (paren == std::string_view::npos) {
        return;
    }
    std::string params = Lower(path.substr(paren + 1));
    size_t at = params.find("mode=");
    if (at != std::string::npos) {
        // The 5 skips "mode=", and atoi stops at the closing parenthesis, so "mode=1)" gives 1.
        // Text without a number gives 0.
        mode = std::atoi(params.c_str() + at + 5);
    }
}

// Compares whole entries of a semicolon-separated list without regard to case: "Gamepad;Touch"
// contains "touch" but not "pad".
bool GroupsContain(std::string_view groups, std::string_view group) {
    std::string g = Lower(group);
    size_t start = 0;
    // The <= lets an empty list, or one ending in a semicolon, yield a last empty entry.
    while (start <= groups.size()) {
        size_t end = groups.find(';', start);
        std::string_view part =
            groups.substr(start, end == std::string_view::npos ? groups.npos : end - start);
        if (Lower(part) == g) {
            return true;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

// Appends the part at the end of the action's bindings. Resolve gives a composite only the
// unbroken run of parts right behind its head, so chain these calls before adding another binding.
InputAction::CompositeSyntax& InputAction::CompositeSyntax::With(std::string part, std::string path,
                                                                 std::string groups) {
    InputBinding b;
    b.name = std::move(part);
    b.path = std::move(path);
    b.groups = std::move(groups);
    b.isPartOfComposite = true;
    action_->AddBinding(std::move(b));
    return *this;
}

InputAction::InputAction(std::string name, InputActionType type, std::string expectedControlType)
    : name_(std::move(name)), type_(type), expectedControlType_(std::move(expectedControlType)) {}

// Clearing the shared flag tells a Fire still on the stack that the action is gone, so its caller
// stops touching members.
InputAction::~InputAction() {
    *alive_ = false;
    if (enabled_) {
        InputSystem::Instance().UnregisterEnabled(this);
    }
}

InputAction& InputAction::AddBinding(std::string path, std::string groups) {
    InputBinding b;
    b.path = std::move(path);
    b.groups = std::move(groups);
    return AddBinding(std::move(b));
}

InputAction& InputAction::AddBinding(InputBinding binding) {
    bindings_.push_back(std::move(binding));
    // An enabled action resolves again at once, so the new binding counts from the next Evaluate;
    // a disabled one waits for Enable.
    if (enabled_) {
        Resolve();
    }
    return *this;
}

// The returned helper refers to this action and must not outlive it. An empty name falls back to
// the composite's path.
InputAction::CompositeSyntax InputAction::AddCompositeBinding(std::string composite, std::string name) {
    InputBinding b;
    b.path = std::move(composite);
    b.name = name.empty() ? b.path : std::move(name);
    b.isComposite = true;
    AddBinding(std::move(b));
    return CompositeSyntax(*this);
}

std::string InputAction::Label() const {
    return map_ ? map_->name() + "/" + name_ : name_;
}

// Applies the asset's two optional filters: the binding mask, matched against the binding's
// groups, and the device list, matched against the control's device. An action outside an asset
// has neither. Composite parts are checked with their own groups, not their head's.
bool InputAction::BindingAllowed(const InputBinding& b, ControlRef ref) const {
    const InputActionAsset* asset = map_ ? map_->asset() : nullptr;
    if (!asset) {
        return true;
    }
    if (asset->bindingMask() && !GroupsContain(b.groups, *asset->bindingMask())) {
        return false;
    }
    if (asset->devices() && ref.valid()) {
        const std::string device = Lower(ControlPath::DeviceOf(ref.control));
        const auto& list = *asset->devices();
        if (std::none_of(list.begin(), list.end(),
                         [&](const std::string& d) { return Lower(d) == device; })) {
            return false;
        }
    }
    return true;
}

// Rebuilds resolved_ from bindings_ and decides whether the value is a vector. Unknown controls,
// parts and composite kinds are skipped with a warning; empty paths and filtered bindings are
// skipped silently, since both are normal.
void InputAction::Resolve() {
    resolved_.clear();
    bool anyVector = false;
    const std::string label = Label();
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const InputBinding& b = bindings_[i];
        if (b.isPartOfComposite) {
            continue; // read with its head
        }
        if (!b.interactions.empty() || !b.processors.empty()) {
            Log::Warning("Input action '" + label + "' ignores the interactions and processors of binding '" +
                         b.path + "'");
        }
        if (!b.isComposite) {
            if (b.path.empty()) {
                continue;
            }
            ControlRef ref = ControlPath::Resolve(b.path);
            if (!ref.valid()) {
                Log::Warning("Input action '" + label + "' ignores binding '" + b.path +
                             "': no such control");
                continue;
            }
            if (!BindingAllowed(b, ref)) {
                continue;
            }
            Resolved r;
            r.kind = Kind::Control;
            r.control = ref;
            anyVector = anyVector || ControlPath::IsVector(ref);
            resolved_.push_back(r);
            continue;
        }
        std::string kind;
        Resolved r;
        ParseComposite(b.path, kind, r.mode);
        if (kind == "2dvector" || kind == "dpad") {
            r.kind = Kind::Vector2D;
        } else if (kind == "1daxis" || kind == "axis") {
            r.kind = Kind::Axis1D;
        } else {
            Log::Warning("Input action '" + label + "' ignores composite '" + b.path + "': unknown kind");
            continue;
        }
        bool anyPart = false;
        // The run of parts ends at the first binding that is not a part, so parts never attach to
        // an earlier composite.
        for (size_t j = i + 1; j < bindings_.size() && bindings_[j].isPartOfComposite; ++j) {
            const InputBinding& part = bindings_[j];
            std::string partName = Lower(part.name);
            int slot = -1;
            if (r.kind == Kind::Vector2D) {
                slot = partName == "up"      ? 0
                       : partName == "down"  ? 1
                       : partName == "left"  ? 2
                       : partName == "right" ? 3
                                             : -1;
            } else {
                slot = partName == "negative" ? 0 : partName == "positive" ? 1 : -1;
            }
            if (slot < 0) {
                Log::Warning("Input action '" + label + "' ignores part '" + part.name + "' of composite '" +
                             b.path + "'");
                continue;
            }
            if (part.path.empty()) {
                continue; // an unbound direction
            }
            ControlRef ref = ControlPath::Resolve(part.path);
            if (!ref.valid()) {
                Log::Warning("Input action '" + label + "' ignores binding '" + part.path +
                             "': no such control");
                continue;
            }
            if (!BindingAllowed(part, ref)) {
                continue;
            }
            // When two parts name the same direction, the later usable one replaces the earlier.
            r.parts[static_cast<size_t>(slot)] = ref;
            anyPart = true;
        }
        // A composite without a usable part is dropped, so it cannot turn the action into a vector
        // one either.
        if (anyPart) {
            anyVector = anyVector || r.kind == Kind::Vector2D;
            resolved_.push_back(r);
        }
    }
    // The declared control type decides first. Without one, a Button action is scalar, and other
    // actions are vectors as soon as one usable binding is.
    std::string expected = Lower(expectedControlType_);
    if (expected == "vector2" || expected == "dpad" || expected == "stick") {
        vector_ = true;
    } else if (!expected.empty() || type_ == InputActionType::Button) {
        vector_ = false;
    } else {
        vector_ = anyVector;
    }
}

// Reads each resolved binding as a vector and keeps the one with the greatest length. The
// comparison is strict, so on a tie the earlier binding wins, and with nothing actuated the
// default Sample is returned.
InputAction::Sample InputAction::Compute() const {
    const InputState& state = InputSystem::Instance().state();
    Sample best;
    for (const Resolved& r : resolved_) {
        Vector2 v;
        switch (r.kind) {
        case Kind::Control:
            if (ControlPath::IsVector(r.control)) {
                v = state.ReadVector2(r.control);
            } else {
                // Scalars go in x, so their length is the absolute value: an axis at -0.6 beats a
                // button-like control at 0.5.
                v = {state.ReadFloat(r.control), 0.0f};
            }
            break;
        case Kind::Vector2D: {
            std::array<float, 4> p{};
            for (size_t k = 0; k < 4; ++k) {
                p[k] = r.parts[k].valid() ? state.ReadFloat(r.parts[k]) : 0.0f;
                // With up at 0.7 and right at 0.6, mode 2 gives (0.6, 0.7), mode 1 gives (1, 1),
                // and mode 0 shortens that to about (0.71, 0.71) so diagonals are no longer than
                // straight directions.
                if (r.mode != 2) {
                    p[k] = p[k] >= PRESS_POINT ? 1.0f : 0.0f;
                }
            }
            v = {p[3] - p[2], p[0] - p[1]};
            if (r.mode == 0) {
                v = v.Normalized();
            }
            break;
        }
        case Kind::Axis1D: {
            float neg = r.parts[0].valid() ? state.ReadFloat(r.parts[0]) : 0.0f;
            float pos = r.parts[1].valid() ? state.ReadFloat(r.parts[1]) : 0.0f;
            // Both sides held equally give 0, so this binding then counts as not actuated.
            v = {pos - neg, 0.0f};
            break;
        }
        }
        float m = v.Magnitude();
        if (m > best.magnitude) {
            best.value = v;
            best.magnitude = m;
            if (r.kind == Kind::Control) {
                best.control = r.control;
            } else {
                // The part that is actuated most names the control.
                float top = 0.0f;
                for (const ControlRef& part : r.parts) {
                    if (part.valid() && state.ReadFloat(part) > top) {
                        top = state.ReadFloat(part);
                        best.control = part;
                    }
                }
            }
        }
    }
    return best;
}

// Invokes the phase's signal with a copy of the current state, so the context keeps its values
// even if a listener changes the action. Returns false when a listener destroyed the action; the
// caller must then touch no member.
bool InputAction::Fire(InputActionPhase phase) {
    phase_ = phase;
    CallbackContext ctx;
    ctx.action_ = this;
    ctx.phase_ = phase;
    ctx.value_ = value_;
    ctx.vector_ = vector_;
    ctx.control_ = control_;
    ctx.time_ = Time::unscaledTime;
    // This local copy keeps the flag alive after the action itself is destroyed.
    std::shared_ptr<bool> alive = alive_;
    Signal<const CallbackContext&>& signal = phase == InputActionPhase::Started     ? started
                                             : phase == InputActionPhase::Performed ? performed
                                                                                    : canceled;
    signal.Invoke(ctx);
    return *alive;
}

void InputAction::Evaluate() {
    if (!enabled_) {
        return;
    }
    needsInitialCheck_ = false;
    const int64_t frame = Time::frameCount;
    Sample s = Compute();
    if (type_ == InputActionType::PassThrough) {
        // A PassThrough action performs on every change, including the return to zero, and has no
        // started or canceled.
        if (s.value != value_) {
            value_ = s.value;
            control_ = s.control;
            performFrame_ = frame;
            Fire(InputActionPhase::Performed);
        }
        return;
    }
    const bool isButton = type_ == InputActionType::Button;
    // A button starts at 0.5, stays held at 0.4 and ends below 0.375. Other types start at any
    // value above zero and end at zero.
    const bool actuated = isButton ? s.magnitude >= PRESS_POINT : s.magnitude > 0.0f;
    const bool released = isButton ? s.magnitude < RELEASE_POINT : s.magnitude <= 0.0f;
    // Set by Enable when a control was already held. The release only clears the flag, so the
    // first callback comes from the next fresh press.
    if (ignoreUntilRelease_) {
        if (released) {
            ignoreUntilRelease_ = false;
        }
        return;
    }
    if (!inProgress_ && actuated) {
        // State is stored before Fire so that listeners polling the action see the new press.
        inProgress_ = true;
        value_ = s.value;
        control_ = s.control;
        pressFrame_ = frame;
        // Fire's result must be tested first, because after false the other members no longer
        // exist. A listener that disabled the action also stops performed from following.
        if (!Fire(InputActionPhase::Started) || !enabled_ || !inProgress_) {
            return;
        }
        performFrame_ = frame;
        Fire(InputActionPhase::Performed);
    } else if (inProgress_ && released) {
        // Cleared before Fire, so a canceled listener reads zero and IsPressed is false.
        inProgress_ = false;
        value_ = Vector2::zero();
        control_ = {};
        releaseFrame_ = frame;
        // Waiting is set only if the listener left the action alive, enabled and not pressed
        // again.
        if (Fire(InputActionPhase::Canceled) && enabled_ && !inProgress_) {
            phase_ = InputActionPhase::Waiting;
        }
    } else if (inProgress_) {
        // A held button follows its analog value without firing, and control_ stays the one that
        // started the press.
        if (isButton) {
            value_ = s.value;
        } else if (s.value != value_) {
            value_ = s.value;
            control_ = s.control;
            performFrame_ = frame;
            Fire(InputActionPhase::Performed);
        }
    }
}

// Reports a pending check once: reading clears it, as Evaluate does too.
bool InputAction::TakeInitialCheck() {
    bool wanted = needsInitialCheck_;
    needsInitialCheck_ = false;
    return wanted;
}

void InputAction::Enable() {
    if (enabled_) {
        return;
    }
    // Compute below reads resolved_, so the bindings must be resolved first.
    Resolve();
    enabled_ = true;
    phase_ = InputActionPhase::Waiting;
    inProgress_ = false;
    value_ = Vector2::zero();
    // With a check, a control already held is reported as a fresh press by the next Evaluate. A
    // Button action without one ignores it until released.
    const bool check = initialStateCheck_ || type_ == InputActionType::Value;
    needsInitialCheck_ = check;
    ignoreUntilRelease_ = !check && Compute().magnitude > 0.0f;
    InputSystem::Instance().RegisterEnabled(this);
}

void InputAction::Disable() {
    if (!enabled_) {
        return;
    }
    enabled_ = false;
    InputSystem::Instance().UnregisterEnabled(this);
    const bool wasInProgress = inProgress_;
    // The state is wiped before the canceled callback, which may call Enable; clearing it
    // afterwards would undo that.
    inProgress_ = false;
    needsInitialCheck_ = false;
    ignoreUntilRelease_ = false;
    value_ = Vector2::zero();
    control_ = {};
    if (wasInProgress) {
        releaseFrame_ = Time::frameCount;
        if (!Fire(InputActionPhase::Canceled)) {
            return;
        }
    }
    // If the canceled listener enabled the action again, its Waiting phase is kept.
    if (!enabled_) {
        phase_ = InputActionPhase::Disabled;
    }
}

// Resets the state without firing canceled, stamping a release frame or unregistering. Since
// enabled_ is now false, the destructor will not unregister either, so the caller must see to
// that.
void InputAction::DisableSilently() {
    enabled_ = false;
    inProgress_ = false;
    needsInitialCheck_ = false;
    ignoreUntilRelease_ = false;
    value_ = Vector2::zero();
    control_ = {};
    phase_ = InputActionPhase::Disabled;
}

// Applies changed bindings or filters without dropping a press in progress. The next Evaluate
// compares it with the new controls and cancels it if none is actuated.
void InputAction::Rebind() {
    if (!enabled_) {
        return;
    }
    Resolve();
    needsInitialCheck_ = true;
}

// A Button uses the progress flag, so it still reads as pressed at 0.4 on the way up; other types
// compare the stored length with 0.5.
bool InputAction::IsPressed() const {
    if (type_ == InputActionType::Button) {
        return inProgress_;
    }
    return value_.Magnitude() >= PRESS_POINT;
}

bool InputAction::WasPressedThisFrame() const {
    // A negative stamp marks no press and never matches.
    return pressFrame_ == Time::frameCount && pressFrame_ >= 0;
}
bool InputAction::WasReleasedThisFrame() const {
    return releaseFrame_ == Time::frameCount && releaseFrame_ >= 0;
}
bool InputAction::WasPerformedThisFrame() const {
    return performFrame_ == Time::frameCount && performFrame_ >= 0;
}

template <> float InputAction::ReadValue<float>() const {
    if (vector_) {
        // One flag covers both mismatched reads, so polling every frame logs once per action. The
        // value is still returned: (3, 4) read as a float is 5.
        if (!typeMismatchReported_) {
            typeMismatchReported_ = true;
            Log::Error("Input action '" + Label() +
                       "' has a Vector2 value; reading it as a float gives its length");
        }
        return value_.Magnitude();
    }
    return value_.x;
}

template <> Vector2 InputAction::ReadValue<Vector2>() const {
    if (!vector_ && !typeMismatchReported_) {
        typeMismatchReported_ = true;
        Log::Error("Input action '" + Label() +
                   "' has a float value; reading it as a Vector2 gives (value, 0)");
    }
    return value_;
}

// Converts as the action's own ReadValue does, but from the context's copy and without logging a
// mismatch.
template <> float InputAction::CallbackContext::ReadValue<float>() const {
    return vector_ ? value_.Magnitude() : value_.x;
}

template <> Vector2 InputAction::CallbackContext::ReadValue<Vector2>() const {
    return value_;
}

} // namespace engine

#pragma once

#include "engine/input/control_path.hpp"
#include "engine/input/input_binding.hpp"
#include "engine/input/signal.hpp"
#include "engine/math/vector2.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputActionMap;

// Button: started and performed when a bound control is pressed (crosses
// 0.5), canceled when released. Value: started and performed when the value
// leaves zero, performed on every change, canceled when it returns to zero
// (a cancel reads zero). PassThrough: performed on every change.
enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// A named input action with its bindings. Callbacks run on the main thread
// during the input poll at the start of a frame; a callback may enable or
// disable actions, or destroy the asset that owns this one.
class InputAction final {
public:
    // What a callback receives: the action, the phase and the value at that
    // moment.
    class CallbackContext {
    public:
        InputAction* action() const { return action_; }
        InputActionPhase phase() const { return phase_; }
        bool started() const { return phase_ == InputActionPhase::Started; }
        bool performed() const { return phase_ == InputActionPhase::Performed; }
        bool canceled() const { return phase_ == InputActionPhase::Canceled; }
        // The control that drove the action, e.g. "<Keyboard>/a" (empty on a
        // cancel).
        std::string controlPath() const { return ControlPath::Canonical(control_); }
        double time() const { return time_; }
        // float or Vector2.
        template <class T> T ReadValue() const;

    private:
        friend class InputAction;
        InputAction* action_ = nullptr;
        InputActionPhase phase_ = InputActionPhase::Waiting;
        Vector2 value_;
        bool vector_ = false;
        ControlRef control_;
        double time_ = 0.0;
    };

    // Adds the parts of a composite binding: AddCompositeBinding("2DVector")
    // .With("Left", "<Keyboard>/a").With("Right", "<Keyboard>/d").
    class CompositeSyntax {
    public:
        CompositeSyntax& With(std::string part, std::string path, std::string groups = {});

    private:
        friend class InputAction;
        explicit CompositeSyntax(InputAction& action) : action_(&action) {}
        InputAction* action_;
    };

    InputAction(std::string name, InputActionType type = InputActionType::Button,
                std::string expectedControlType = {});
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return name_; }
    InputActionType type() const { return type_; }
    // "Button", "Axis" or "Vector2"; empty lets the bindings decide.
    const std::string& expectedControlType() const { return expectedControlType_; }
    // Value actions always check; others only when this is set.
    bool initialStateCheck() const { return initialStateCheck_; }
    void SetInitialStateCheck(bool check) { initialStateCheck_ = check; }
    InputActionMap* actionMap() const { return map_; }
    const std::vector<InputBinding>& bindings() const { return bindings_; }

    InputAction& AddBinding(std::string path, std::string groups = {});
    InputAction& AddBinding(InputBinding binding);
    CompositeSyntax AddCompositeBinding(std::string composite, std::string name = {});

    // Enabling reads the bindings. With an initial state check a control
    // already held fires at the next poll; without, it is ignored until
    // released. Disabling an action in progress fires canceled.
    void Enable();
    void Disable();
    bool enabled() const { return enabled_; }
    InputActionPhase phase() const { return phase_; }

    // The current value (zero unless in progress): float or Vector2.
    template <class T> T ReadValue() const;
    bool IsPressed() const;
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool WasPerformedThisFrame() const;
    bool triggered() const { return WasPerformedThisFrame(); }
    // True for actions whose value is two-dimensional.
    bool valueIsVector() const { return vector_; }

    Signal<const CallbackContext&> started;
    Signal<const CallbackContext&> performed;
    Signal<const CallbackContext&> canceled;

    // Internal: the input system evaluates enabled actions after each
    // change of a control; the asset re-reads bindings when its mask or
    // device list changes; a reset disables without callbacks.
    void Evaluate();
    bool TakeInitialCheck();
    void Rebind();
    void DisableSilently();

private:
    friend class InputActionMap;

    enum class Kind { Control, Vector2D, Axis1D };
    struct Resolved {
        Kind kind = Kind::Control;
        ControlRef control;
        // Vector2D: up, down, left, right. Axis1D: negative, positive.
        std::array<ControlRef, 4> parts{};
        int mode = 0;
    };
    struct Sample {
        Vector2 value;
        float magnitude = 0.0f;
        ControlRef control;
    };

    void Resolve();
    bool BindingAllowed(const InputBinding& b, ControlRef ref) const;
    Sample Compute() const;
    // False when the action was destroyed by a listener.
    bool Fire(InputActionPhase phase);
    std::string Label() const;

    std::string name_;
    InputActionType type_;
    std::string expectedControlType_;
    bool initialStateCheck_ = false;
    InputActionMap* map_ = nullptr;
    std::vector<InputBinding> bindings_;
    std::vector<Resolved> resolved_;
    bool vector_ = false;

    bool enabled_ = false;
    bool inProgress_ = false;
    bool ignoreUntilRelease_ = false;
    bool needsInitialCheck_ = false;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    Vector2 value_;
    ControlRef control_;
    int64_t pressFrame_ = -1;
    int64_t releaseFrame_ = -1;
    int64_t performFrame_ = -1;
    mutable bool typeMismatchReported_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <> float InputAction::ReadValue<float>() const;
template <> Vector2 InputAction::ReadValue<Vector2>() const;
template <> float InputAction::CallbackContext::ReadValue<float>() const;
template <> Vector2 InputAction::CallbackContext::ReadValue<Vector2>() const;

} // namespace engine

#pragma once

namespace engine {

// A part of the engine that takes its turn in the frame (input, physics,
// animation, tweens, rendering). Subsystems are registered with the Engine
// and called in registration order within each phase.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Phase 1, after the main-thread queue: read devices, fire input callbacks.
    virtual void PollInput() {}
    // Phase 2, after each fixed step's FixedUpdate calls: physics contacts.
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    // Phase 5: animators, then tweens (scaled and unscaled deltas).
    virtual void Animate(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
    // Phase 6, after LateUpdate: draw the frame.
    virtual void Render() {}
    // The engine is being reset (tests) or shut down: drop all state.
    virtual void Clear() {}
};

} // namespace engine

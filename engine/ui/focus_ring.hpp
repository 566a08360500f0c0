#pragma once

#include "engine/object.hpp"

namespace engine {

class Button;
class SceneObject;

// The visible mark of the keyboard and controller focus: a bright frame just
// outside the focused button, drawn with the button's own canvas (so it
// fades, scales and moves with its panel and sits in its draw order). It is
// a child of the button while it shows; the button's destruction takes it
// along, and the next Show makes a new one.
class FocusRing final {
public:
    // Puts the ring round `button`; a button as big as the screen ("tap
    // anywhere to go on") gets none, since there is nothing to tell it from.
    void Show(Button& button);
    void Hide();
    // The ring's object while it exists (tests look at it).
    SceneObject* object() const { return ring_.Get(); }

private:
    Ref<SceneObject> ring_;
};

} // namespace engine

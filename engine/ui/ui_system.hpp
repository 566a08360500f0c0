#pragma once

#include "engine/subsystem.hpp"

namespace engine {

// The UI's turn in the frame: before drawing, root canvases are fitted to
// the screen and layouts rebuilt (Canvas::ForceUpdateCanvases). Registered
// with the engine by the first canvas or layout group. A reset forgets the
// current press, the sprite registry and the screen size.
class UISystem final : public Subsystem {
public:
    static UISystem& Instance();

    void Render() override;
    void Clear() override;

private:
    UISystem() = default;
};

} // namespace engine

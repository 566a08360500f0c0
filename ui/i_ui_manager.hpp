#pragma once

namespace Zelmar::UI {

class UIBackground;

// A panel manager: the lender of pooled panel backgrounds. Panels find it
// among their own object and its ancestors.
class IUiManager {
public:
    virtual ~IUiManager() = default;

    // Fills the pool with `initCount` hidden copies of the background
    // template, plus the template itself.
    virtual void InitBackgroundQueue(int initCount) = 0;
    // The next idle background, creating one when all are lent; nullptr only
    // when the manager has no background to lend.
    virtual UIBackground* GetBackgroundPanel() = 0;
    // Hides a lent background and puts it back in the pool.
    virtual void HideBackgroundPanel(UIBackground* bg, bool instantAction) = 0;

protected:
    IUiManager() = default;
    IUiManager(const IUiManager&) = default;
    IUiManager& operator=(const IUiManager&) = default;
};

} // namespace Zelmar::UI

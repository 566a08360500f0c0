#pragma once

// The menus around a level that the game run opens, closes or has save
// their progress. They live with the screens, above this layer: a program
// that holds the screens binds them here as it starts. Until they are bound
// every call does nothing.
class LevelScreens {
public:
    LevelScreens() = default;
    LevelScreens(const LevelScreens&) = delete;
    LevelScreens& operator=(const LevelScreens&) = delete;
    virtual ~LevelScreens() = default;

    // The coin and settings bar shown between levels.
    virtual void ShowTopPanel() {}
    virtual void HideTopPanel() {}
    // The booster slots read the profile's stock again.
    virtual void RefreshBoosterSlots() {}
    // The chapter map and the tutorials write their progress to the stored
    // settings (only screens the scene holds: one made up for the call would
    // write its empty progress over the player's).
    virtual void SaveProgress() {}
    // The chapter map is up: the keys and the controller move its focus, and
    // the character waiting in the room behind it stays put.
    virtual bool MapShown() const { return false; }

    // `screens` must outlive its binding; nullptr unbinds.
    static void Bind(LevelScreens* screens);
    // The bound screens, else ones that do nothing.
    static LevelScreens& Current();
};

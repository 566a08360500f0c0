#pragma once

namespace platform {

// The browser's lasting store for the save folder. The page mounts the
// folder on IndexedDB and reads it back before the game starts (see the
// page's start-up script); the files themselves live in memory while the
// game runs, so every save is copied to IndexedDB after it is written.
class WebStorage final {
public:
    // The folder the page mounts on IndexedDB.
    static constexpr const char* SAVE_DIRECTORY = "/save";

    // Copies the save folder to IndexedDB. A copy asked for while one is
    // under way follows it, so the last save always lands; the page's
    // Module.persistedFrame then names the frame of the save that did.
    static void Persist();
};

} // namespace platform

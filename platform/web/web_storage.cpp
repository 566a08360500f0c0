#include "platform/web/web_storage.hpp"

#include "engine/time.hpp"

#include <emscripten/emscripten.h>

namespace platform {

void WebStorage::Persist() {
    // Module.persistedFrame is the frame of the latest save known to be in
    // IndexedDB, so a page (or a test) can tell a save has landed.
    EM_ASM(
        {
            Module.persistWanted = $0;
            if (Module.persisting) {
                return;
            }
            Module.persisting = true;
            var copying = $0;
            var done = function(error) {
                if (error) {
                    console.error('Saving to the browser storage failed: ' + error);
                } else {
                    Module.persistedFrame = copying;
                }
                if (Module.persistWanted > copying) {
                    copying = Module.persistWanted;
                    FS.syncfs(false, done);
                    return;
                }
                Module.persisting = false;
            };
            FS.syncfs(false, done);
        },
        static_cast<double>(engine::Time::frameCount));
}

} // namespace platform

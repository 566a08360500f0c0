#include "platform/web/web_storage.hpp"

#include <emscripten/emscripten.h>

namespace platform {

void WebStorage::Persist() {
    // Module.savesPersisted counts finished copies, so a page (or a test)
    // can tell a save has reached IndexedDB.
    EM_ASM({
        if (Module.persisting) {
            Module.persistAgain = true;
            return;
        }
        Module.persisting = true;
        var done = function(error) {
            if (error) {
                console.error('Saving to the browser storage failed: ' + error);
            }
            if (Module.persistAgain) {
                Module.persistAgain = false;
                FS.syncfs(false, done);
                return;
            }
            Module.persisting = false;
            Module.savesPersisted = (Module.savesPersisted || 0) + 1;
        };
        FS.syncfs(false, done);
    });
}

} // namespace platform

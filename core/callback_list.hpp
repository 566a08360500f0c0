#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Zelmar::Core {

// A multicast callback: handlers are called in the order they were added.
// Invoke walks the list as it stood when the call began, so a handler may add
// or remove handlers (itself included) while being called; such a change takes
// effect at the next Invoke. Invoking allocates nothing.
template <class... Args>
class CallbackList final {
public:
    using Function = std::function<void(Args...)>;
    // 0 is never handed out, so it can stand for "no handler".
    using Handle = std::uint32_t;

    // Returns the handle that removes this handler; an empty function is not
    // added and yields 0.
    Handle Add(Function function) {
        if (!function) {
            return 0;
        }
        const Handle handle = nextHandle++;
        Writable().push_back(Entry{handle, std::move(function)});
        return handle;
    }

    // False when no handler has that handle.
    bool Remove(Handle handle) {
        if (!entries || handle == 0) {
            return false;
        }
        for (std::size_t i = 0; i < entries->size(); ++i) {
            if ((*entries)[i].handle == handle) {
                auto& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    void Clear() { entries.reset(); }
    bool Empty() const { return !entries || entries->empty(); }
    std::size_t Count() const { return entries ? entries->size() : 0; }

    void Invoke(Args... args) const {
        if (Empty()) {
            return;
        }
        const std::shared_ptr<const std::vector<Entry>> snapshot = entries;
        for (const Entry& entry : *snapshot) {
            entry.function(args...);
        }
    }

private:
    struct Entry {
        Handle handle;
        Function function;
    };

    // The list to edit; copied first when an Invoke in progress still walks it.
    std::vector<Entry>& Writable() {
        if (!entries) {
            entries = std::make_shared<std::vector<Entry>>();
        } else if (entries.use_count() > 1) {
            entries = std::make_shared<std::vector<Entry>>(*entries);
        }
        return *entries;
    }

    std::shared_ptr<std::vector<Entry>> entries;
    Handle nextHandle = 1;
};

} // namespace Zelmar::Core

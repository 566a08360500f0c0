#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of callbacks invoked together (a button's click, an input action's
// phases, the touch library's finger events). Adding returns an id for
// Remove. Listeners may add or remove listeners, or destroy the owner's
// object, while the signal is being invoked: a removed listener is skipped
// and an added one first runs on the next Invoke.
template <class... Args> class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    ~Signal() {
        if (alive_) {
            *alive_ = false;
        }
    }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    int Add(Handler handler) {
        if (!handler) {
            return 0;
        }
        int id = ++nextId_;
        entries_.push_back({id, std::move(handler)});
        return id;
    }
    // False when no listener has that id.
    bool Remove(int id) {
        for (auto& e : entries_) {
            if (e.id == id && e.handler) {
                e.handler = nullptr;
                holes_ = true;
                Compact();
                return true;
            }
        }
        return false;
    }
    void Clear() {
        for (auto& e : entries_) {
            e.handler = nullptr;
        }
        holes_ = !entries_.empty();
        Compact();
    }
    int Count() const {
        int n = 0;
        for (const auto& e : entries_) {
            n += e.handler ? 1 : 0;
        }
        return n;
    }

    // A listener may destroy the signal itself (with the object that owns
    // it): the invocation then stops at once.
    void Invoke(Args... args) {
        bool alive = true;
        bool* outer = alive_;
        alive_ = &alive;
        ++depth_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            if (entries_[i].handler) {
                // A copy, so a listener that removes itself stays callable.
                Handler h = entries_[i].handler;
                h(args...);
                if (!alive) {
                    if (outer) {
                        *outer = false;
                    }
                    return;
                }
            }
        }
        alive_ = outer;
        --depth_;
        Compact();
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    // Entries are only erased outside Invoke, so indices stay valid there.
    void Compact() {
        if (depth_ == 0 && holes_) {
            std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
            holes_ = false;
        }
    }

    std::vector<Entry> entries_;
    // Set while invoking: cleared by the destructor.
    bool* alive_ = nullptr;
    int nextId_ = 0;
    int depth_ = 0;
    bool holes_ = false;
};

} // namespace engine

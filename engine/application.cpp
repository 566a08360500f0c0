/*
 * Keeps the quit request and the focus state in file-local flags and passes pause and quit
 * notifications to behaviours through Lifecycle. Quit just raises a flag that QuitRequested
 * reports; sending the quit notification is a separate call.
 */
#include "engine/application.hpp"

#include "engine/behaviour.hpp"
#include "engine/detail/runtime.hpp"
#include "engine/lifecycle.hpp"

namespace engine {

namespace {
bool quitRequested = false;
bool focused = true;

template <class F>
void ForEachActive(F&& f) {
    // Hooks may enable or disable others; work on a snapshot of live refs.
    std::vector<Ref<Behaviour>> list;
    for (Behaviour* b : runtime::Get().updateList) {
        if (b) {
            list.emplace_back(b);
        }
    }
    // Checked again right before each call, so a behaviour that an earlier hook disabled is
    // skipped.
    for (auto& r : list) {
        if (Behaviour* b = r.Get(); b && b->isActiveAndEnabled()) {
            f(*b);
        }
    }
}
} // namespace

void Application::Quit() { quitRequested = true; }
bool Application::QuitRequested() { return quitRequested; }

void Application::NotifyPause(bool paused) {
    ForEachActive([&](Behaviour& b) { Lifecycle::ApplicationPause(b, paused); });
}

void Application::SetFocus(bool value) {
    if (value == focused) {
        return;
    }
    focused = value;
    NotifyPause(!value);
}

bool Application::HasFocus() { return focused; }

void Application::NotifyQuit() {
    auto& st = runtime::Get();
    if (st.quitNotified) {
        return;
    }
    // Set before the hooks run, so a hook that calls NotifyQuit again does not start a second
    // round.
    st.quitNotified = true;
    ForEachActive([](Behaviour& b) { Lifecycle::ApplicationQuit(b); });
}

void Application::Reset() {
    quitRequested = false;
    focused = true;
    targetFrameRate = -1;
    internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    runtime::Get().quitNotified = false;
}

} // namespace engine

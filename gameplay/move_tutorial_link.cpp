/*
 * Keeps one set of callbacks for the whole program and forwards calls to it. Connecting replaces
 * the whole set and disconnecting empties it; the other calls test their callback first, so none
 * needs a connection.
 */
#include "gameplay/move_tutorial_link.hpp"

#include <utility>

namespace {

struct Links {
    std::function<int()> step;
    std::function<void()> endStep;
    std::function<void(int)> setStep;
};

Links& Current() {
    // Built on first use, so it exists however early the first call comes.
    static Links links;
    return links;
}

} // namespace

void MoveTutorialLink::Connect(std::function<int()> step, std::function<void()> endStep) {
    // The null setter also drops one left by an earlier three-argument Connect, so SetStep then
    // does nothing.
    Current() = Links{std::move(step), std::move(endStep), nullptr};
}

void MoveTutorialLink::Connect(std::function<int()> step, std::function<void()> endStep,
                               std::function<void(int)> setStep) {
    Current() = Links{std::move(step), std::move(endStep), std::move(setStep)};
}

void MoveTutorialLink::Disconnect() {
    Current() = Links{};
}

bool MoveTutorialLink::Connected() {
    return static_cast<bool>(Current().step);
}

int MoveTutorialLink::Step() {
    const Links& links = Current();
    return links.step ? links.step() : COMPLETE_STEP;
}

void MoveTutorialLink::EndStep() {
    // A copy: ending a step may reconnect or disconnect the tutorial.
    const std::function<void()> endStep = Current().endStep;
    if (endStep) {
        endStep();
    }
}

void MoveTutorialLink::SetStep(int step) {
    const std::function<void(int)> setStep = Current().setStep;
    if (setStep) {
        setStep(step);
    }
}

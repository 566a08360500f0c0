/*
 * Keeps one program-wide set of callbacks and forwards each of the map's calls to the matching
 * one; an empty callback makes the call a no-op.
 */
#include "screens/chapter_tutorial_link.hpp"

#include <utility>

namespace {

ChapterTutorialLink::Steps& Linked() {
    static ChapterTutorialLink::Steps steps;
    return steps;
}

void Run(const std::function<void()>& step) {
    if (step) {
        step();
    }
}

} // namespace

void ChapterTutorialLink::Connect(Steps steps) { Linked() = std::move(steps); }

void ChapterTutorialLink::Disconnect() { Linked() = Steps{}; }

bool ChapterTutorialLink::Connected() {
    const Steps& s = Linked();
    // completeRoomTut and the others are tested singly, so one filled callback is enough to count
    // as connected.
    return s.startStepNextRoom || s.completeRoomTut || s.startStepKey;
}

void ChapterTutorialLink::StartStepNextRoom() { Run(Linked().startStepNextRoom); }

void ChapterTutorialLink::CompleteRoomTut() { Run(Linked().completeRoomTut); }

void ChapterTutorialLink::StartStepKey() { Run(Linked().startStepKey); }

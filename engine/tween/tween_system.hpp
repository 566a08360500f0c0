#pragma once

#include "engine/subsystem.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_core.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// Runs every tween in the Animate phase (after the animators). Tweens are
// pooled: a finished tween's record is reused by the next one, keeping its
// storage, so a running tween allocates nothing per step. Root tweens step in
// the order they were created; one created during a step first moves on the
// next frame. Game code uses Tweens and the handles; this class is the
// machinery behind them.
class TweenSystem final : public Subsystem {
public:
    static TweenSystem& Instance();
    ~TweenSystem() override;

    void Animate(float deltaTime, float unscaledDeltaTime) override;
    // Kills every tween without callbacks and restores the defaults.
    void Clear() override;

    // A fresh root tween of `kind`, playing, with the default ease.
    Tween Create(detail::TweenKind kind, float duration);
    Sequence CreateSequence();
    // The live record behind a handle, or nullptr when the handle is stale.
    detail::TweenCore* Resolve(const Tween& handle);

    void Kill(const Tween& handle, bool complete);
    void Complete(const Tween& handle);
    void Restart(const Tween& handle, bool includeDelay);
    void Rewind(const Tween& handle);
    void SetDelay(const Tween& handle, float seconds);
    void MakeFrom(const Tween& handle, bool relative);

    // Sequence building; `at` < 0 means "at the end".
    void SequenceInsert(const Sequence& seq, const Tween& child, float at, bool join, bool prepend);
    void SequenceInterval(const Sequence& seq, float seconds, bool prepend);
    void SequenceCallback(const Sequence& seq, float at, std::function<void()> callback);

    // Root tweens only (nested tweens follow their sequence). Each returns
    // how many tweens it acted on.
    int KillWhere(const std::function<bool(const detail::TweenCore&)>& match, bool complete);
    int CompleteWhere(const std::function<bool(const detail::TweenCore&)>& match);
    int PauseWhere(const std::function<bool(const detail::TweenCore&)>& match, bool pause);
    bool AnyWhere(const std::function<bool(const detail::TweenCore&)>& match, bool alsoPlaying) const;

    int ActiveCount() const;
    int PlayingCount() const;
    // Records in the pool, live or free.
    int PoolSize() const { return static_cast<int>(pool_.size()); }

    Ease defaultEase = Ease::OutQuad;
    bool defaultAutoKill = true;
    LoopType defaultLoopType = LoopType::Restart;

private:
    TweenSystem() = default;
    detail::TweenCore& Core(uint32_t index) { return *pool_[index]; }
    const detail::TweenCore& Core(uint32_t index) const { return *pool_[index]; }
    detail::TweenCore* Resolve(uint32_t index, uint32_t generation);
    uint32_t Allocate();

    void StepRoot(uint32_t index, float dt);
    // Moves a tween to `position` inside loop `loop` and fires its callbacks
    // (when fireCallbacks). False when the tween was killed on the way.
    bool Goto(uint32_t index, int loop, float position, bool completeNow, bool fireCallbacks);
    bool GotoSequence(uint32_t index, int loop, float position, bool completeNow, bool fireCallbacks);
    bool RunTimeline(uint32_t index, float to, bool fireCallbacks);
    void BeginSequenceLoop(uint32_t index, int loop);
    // Positions a nested tween at `local` seconds into its slot; true when it
    // has reached its end.
    bool GotoChild(uint32_t childIndex, float local, bool fireCallbacks, uint32_t rootIndex,
                   uint32_t rootGeneration);
    void ResetChildren(uint32_t index);
    void StartupCore(uint32_t index);
    float SequenceLocalTime(const detail::TweenCore& c, int loop, float position) const;

    bool TargetsAlive(const detail::TweenCore& c) const;
    bool OwnTargetGone(const detail::TweenCore& c) const;
    void KillTreeQuietly(uint32_t index);
    void CompleteCore(uint32_t index, bool fireCallbacks);
    void MarkKilled(uint32_t index);
    void KillCore(uint32_t index, bool fireOnKill);
    void FreeTree(uint32_t index);
    void Collect();
    bool Alive(uint32_t index, uint32_t generation) const;
    static void Invoke(const std::function<void()>& callback);

    std::vector<std::unique_ptr<detail::TweenCore>> pool_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;      // root tweens, in creation order
    std::vector<uint32_t> pendingFree_; // killed roots, freed when no callback is running
    bool needsCollect_ = false;
    int busy_ = 0; // calls in progress that may fire callbacks
};

} // namespace engine

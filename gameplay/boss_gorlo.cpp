/*
 * Runs a boss that shoots fans of three and hops between platforms. Update keeps two clocks, a
 * countdown for attacks and a game time for jump checks, and does nothing without a player. The
 * flags isAttack and isJump keep the two actions apart: an attack waits for Land, and a jump check
 * is refused until the attack clip calls EndAttack. currentPlatform is the point from which facing
 * and jump distance are measured.
 */
#include "gameplay/boss_gorlo.hpp"

#include "gameplay/content_enums.hpp"
#include "gameplay/hazard_animation.hpp"
#include "gameplay/map_controller.hpp"
#include "gameplay/object_pool.hpp"

#include "engine/animation/animator.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/scene_object.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"

void BossGorlo::SetInfo(engine::Transform* playerTransform, int hitPoints) {
    Boss::SetInfo(playerTransform, hitPoints);
    MapController& map = MapController::Instance();
    platforms = map.GetBossGorloPlatform();
    // Without a start platform ChooseJumpTarget returns nullptr, so the boss would stay where it
    // is and only shoot.
    currentPlatform = map.GetBossGorloStartPlatform();
    transform().SetRotation(engine::Quaternion::Euler(0.0f, -90.0f, 0.0f));
}

void BossGorlo::Update() {
    if (!player) {
        return;
    }
    attackDuration -= engine::Time::deltaTime;
    // The countdown goes on below zero during a jump, so an attack that fell due in the air starts
    // on the first Update after landing.
    if (attackDuration <= 0.0f && !isJump) {
        attackDuration = ATTACK_INTERVAL;
        Attack();
    }
    if (engine::Time::time > static_cast<double>(durationFollow)) {
        // The next check is booked before this one runs, so a check refused during an attack is
        // not retried until 3 seconds later. That interval must stay longer than JUMP_SECONDS,
        // because CheckJump does not test isJump.
        durationFollow = static_cast<float>(engine::Time::time) + JUMP_CHECK_INTERVAL;
        CheckJump();
    }
}

engine::Vector3 BossGorlo::FacingScale(bool towardRight) {
    return {1.0f, 1.0f, towardRight ? -1.0f : 1.0f};
}

void BossGorlo::Attack() {
    isAttack = true;
    const engine::Transform* platform = currentPlatform.Get();
    const float reference = platform != nullptr ? platform->position().x : transform().position().x;
    transform().SetLocalScale(FacingScale(player->position().x > reference));
    if (engine::Animator* anim = animator.Get()) {
        anim->SetTrigger(HazardAnimation::ATTACK);
    }
}

void BossGorlo::CauseDamage() {
    const engine::Transform* muzzle = bulletPoint.Get();
    const engine::Vector3 from = muzzle != nullptr ? muzzle->position() : transform().position();
    // Turns the facing scale into a yaw: z = -1 (right) gives 90 degrees and z = 1 (left) gives
    // -90. It relies on FacingScale leaving z at exactly 1 or -1.
    const float yaw = transform().localScale().z * -90.0f;
    const ObjectPool& pool = ObjectPool::Current();
    for (const float pitch : {-FAN_PITCH, 0.0f, FAN_PITCH}) {
        if (engine::SceneObject* shot = pool.SpawnBossProjectile(BossType::Boss_Gorlo)) {
            shot->transform().SetPositionAndRotation({from.x, from.y, 0.0f}, engine::Quaternion::Euler(pitch, yaw, 0.0f));
        }
    }
}

void BossGorlo::EndAttack() {
    isAttack = false;
}

engine::Transform* BossGorlo::ChooseJumpTarget() const {
    const engine::Transform* platform = currentPlatform.Get();
    if (!player || platform == nullptr) {
        return nullptr;
    }
    const engine::Vector3 playerAt = player->position();
    const engine::Vector3 current = platform->position();
    const engine::Vector3 self = transform().position();
    // The wanted direction comes from the player against the current platform, but candidates are
    // tested against the boss's own position. A player level with the platform counts as above.
    const bool left = playerAt.x < current.x;
    const bool above = playerAt.y >= current.y;
    engine::Transform* best = nullptr;
    float bestDistance = MAX_JUMP_DISTANCE;
    for (const auto& candidate : platforms) {
        engine::Transform* p = candidate.Get();
        if (p == nullptr) {
            continue;
        }
        const engine::Vector3 at = p->position();
        // Both tests are strict, so a platform with the boss's own x or y is left out. A candidate
        // must lie toward the player both sideways and in height.
        const bool sideOk = left ? at.x < self.x : at.x > self.x;
        const bool heightOk = above ? at.y > self.y : at.y < self.y;
        if (!sideOk || !heightOk) {
            continue;
        }
        const float distance = engine::Vector3::Distance(at, current);
        // On equal distances the platform listed first wins. With platforms 4 and 2.5 units away,
        // the second replaces the first.
        if (distance < bestDistance) {
            best = p;
            bestDistance = distance;
        }
    }
    return best;
}

void BossGorlo::CheckJump() {
    if (isAttack) {
        return;
    }
    if (engine::Transform* target = ChooseJumpTarget()) {
        JumpTo(*target);
    }
}

void BossGorlo::JumpTo(engine::Transform& target) {
    const engine::Vector3 from = currentPlatform ? currentPlatform->position() : transform().position();
    const engine::Vector3 to = target.position();
    transform().SetLocalScale(FacingScale(to.x > from.x));
    if (engine::Animator* anim = animator.Get()) {
        anim->SetBool(HazardAnimation::JUMP, true);
    }
    isJump = true;
    // From y = 2 to y = 4 the hop height is 1.5; from y = 2 to y = 2 or lower it is 3.
    const float height = to.y > from.y ? JUMP_UP_HEIGHT : JUMP_DOWN_HEIGHT;
    // The removal stops this tween first, so no landing acts on a removed boss.
    engine::Tweens::Jump(transform(), to + engine::Vector3(0.0f, 0.0f, LANDING_Z), height, 1, JUMP_SECONDS)
        .OnComplete([this] { Land(); });
    // Changed at take-off, not at landing, so during the flight the boss already counts as
    // standing on its destination.
    currentPlatform = &target;
}

void BossGorlo::Land() {
    if (engine::Animator* anim = animator.Get()) {
        anim->SetBool(HazardAnimation::JUMP, false);
    }
    // Lets Update start attacks again.
    isJump = false;
}

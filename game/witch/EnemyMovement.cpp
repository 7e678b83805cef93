/*
 * Steers a navigation agent by two flags that Update reads: isPatrolling walks the points,
 * isHiding leaves the retreat destination alone, and with both false the player's position becomes
 * the destination. Start fetches the agent and heads for point 0. The two Sequence methods set the
 * flags again after waiting pauseDuration, so a waiting sequence can still change the state later.
 */
#include "game/witch/EnemyMovement.h"

#include <limits>

HEX_DESCRIBE(EnemyMovement) {
    c.field("patrolPoints", &EnemyMovement::patrolPoints).atLeast(1);
    c.field("player", &EnemyMovement::player).required();
    c.field("pauseDuration", &EnemyMovement::pauseDuration);
    c.field("detectionRange", &EnemyMovement::detectionRange);
    c.field("navMeshAgent", &EnemyMovement::navMeshAgent);
    c.field("currentPatrolIndex", &EnemyMovement::currentPatrolIndex);
    c.field("isPatrolling", &EnemyMovement::isPatrolling);
    c.field("isHiding", &EnemyMovement::isHiding);
    c.op("SetDestination", &EnemyMovement::SetDestination);
    c.op("PauseBeforeNextPatrol", &EnemyMovement::PauseBeforeNextPatrol);
    c.op("HideOnFirstPatrolPoint", &EnemyMovement::HideOnFirstPatrolPoint);
}

void EnemyMovement::Start() {
    navMeshAgent = hex::Ref<hex::NavMeshAgent>(object().get<hex::NavMeshAgent>());
    currentPatrolIndex = 0;
    if (!patrolPoints.empty()) goToPoint(0);
}

void EnemyMovement::Update() {
    hex::NavMeshAgent* nav = need(navMeshAgent);
    if (!nav) return;
    if (isPatrolling) {
        if (nav->remainingDistance() <= nav->stoppingDistance) PauseBeforeNextPatrol();
    } else if (!isHiding) {
        if (const hex::Transform* p = need(player)) SetDestination(p->position());
    }
    // Tested after the movement step, so a player who comes into range is followed from the next
    // Update on. With detectionRange 10, a distance of exactly 10 counts as inside.
    if (distanceToPlayer() <= detectionRange) {
        isPatrolling = false;
        isHiding = false;
    } else if (!isPatrolling && !isHiding) {
        isHiding = true;
        HideOnFirstPatrolPoint();
    }
}

void EnemyMovement::SetDestination(hex::Vec3 destination) {
    if (hex::NavMeshAgent* nav = need(navMeshAgent)) nav->setDestination(destination);
}

hex::Sequence EnemyMovement::PauseBeforeNextPatrol() {
    isPatrolling = false;
    if (hex::NavMeshAgent* nav = navMeshAgent.get()) nav->isStopped = true;
    co_await hex::wait(pauseDuration);
    if (hex::NavMeshAgent* nav = navMeshAgent.get()) nav->isStopped = false;
    // Has to come before the modulo, which would divide by zero on an empty list.
    if (patrolPoints.empty()) {
        reportMissing("patrolPoints");
        co_return;
    }
    // Wraps at the end of the list: with 3 points, index 2 gives 3 % 3 = 0.
    currentPatrolIndex = (currentPatrolIndex + 1) % int(patrolPoints.size());
    if (currentPatrolIndex == 0 && distanceToPlayer() > detectionRange) {
        isHiding = true;
        HideOnFirstPatrolPoint();
        co_return;
    }
    goToPoint(currentPatrolIndex);
    isPatrolling = true;
}

// The wait counts from the call, not from arrival at point 0. currentPatrolIndex is left alone, so
// the walk resumes toward the point it holds.
hex::Sequence EnemyMovement::HideOnFirstPatrolPoint() {
    goToPoint(0);
    co_await hex::wait(pauseDuration);
    isPatrolling = true;
    isHiding = false;
    goToPoint(currentPatrolIndex);
}

void EnemyMovement::goToPoint(int index) {
    if (index < 0 || index >= int(patrolPoints.size())) {
        reportMissing("patrolPoints");
        return;
    }
    if (const hex::Transform* point = need(patrolPoints[std::size_t(index)]))
        SetDestination(point->position());
}

float EnemyMovement::distanceToPlayer() const {
    const hex::Transform* p = player.get();
    // With no player the distance is infinite, so a finite detectionRange treats him as out of
    // range.
    if (!p) return std::numeric_limits<float>::infinity();
    return hex::math::distance(transform().position(), p->position());
}

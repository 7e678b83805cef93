#pragma once
// A simple walker on a navigation agent, apart from the witch: it walks a loop of patrol points with a
// pause of pauseDuration at each, chases the player while he is within detectionRange (inclusive), and
// when he gets away it retreats toward the first patrol point for pauseDuration before walking the loop
// again. It reads nothing but its own fields and the player's position; the house does not use it.
#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"

class EnemyMovement : public hex::Behaviour {
    HEX_CLASS(EnemyMovement)
  public:
    std::vector<hex::Ref<hex::Transform>> patrolPoints;
    hex::Ref<hex::Transform> player;
    float pauseDuration = 7;
    float detectionRange = 10;

    void Start() override;
    void Update() override;
    void SetDestination(hex::Vec3 destination);

  private:
    hex::Sequence PauseBeforeNextPatrol();
    hex::Sequence HideOnFirstPatrolPoint();
    void goToPoint(int index);
    float distanceToPlayer() const;

    hex::Ref<hex::NavMeshAgent> navMeshAgent;
    int currentPatrolIndex = 0;
    bool isPatrolling = true;
    bool isHiding = false;
};

/*
 * Walks an object over the navigation mesh by means of a Detour path corridor, which holds the
 * agent's surface position and the chain of polygons still ahead. Placing the agent resets the
 * corridor to its position, a search then fills it with a path, and each moving frame advances it
 * and writes the result back to the transform. The order matters: a search starts from the
 * corridor's own position, so the agent must have been placed on the mesh first. Remaining
 * distance is measured again after each search and each step, from the corners still ahead.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include <recastnavigation/DetourPathCorridor.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"

// `destination` is bound to its getter alone; a new target goes through `SetDestination`, which
// also runs the search.
HEX_DESCRIBE(hex::NavMeshAgent) {
    c.field("speed", &hex::NavMeshAgent::speed);
    c.field("acceleration", &hex::NavMeshAgent::acceleration);
    c.field("angularSpeed", &hex::NavMeshAgent::angularSpeed);
    c.field("stoppingDistance", &hex::NavMeshAgent::stoppingDistance);
    c.field("baseOffset", &hex::NavMeshAgent::baseOffset);
    c.field("isStopped", &hex::NavMeshAgent::isStopped);
    c.property("destination", &hex::NavMeshAgent::destination);
    c.property("velocity", &hex::NavMeshAgent::velocity);
    c.property("remainingDistance", &hex::NavMeshAgent::remainingDistance);
    c.property("pathPending", &hex::NavMeshAgent::pathPending);
    c.property("hasPath", &hex::NavMeshAgent::hasPath);
    c.property("isOnNavMesh", &hex::NavMeshAgent::isOnNavMesh);
    c.op("SetDestination", &hex::NavMeshAgent::setDestination);
    c.op("ResetPath", &hex::NavMeshAgent::resetPath);
}

namespace hex {

namespace {

constexpr float kArrived = 1e-3f; // nearer than this to the end of the path is there
constexpr float kTeleportDistance =
    1e-4f; // a position set this far from where the agent put it is a teleport

// The point `distance` along the polyline (its last corner when the polyline is shorter).
Vec3 pointAlong(const std::vector<Vec3>& corners, float distance) {
    // Uses up `distance` segment by segment. With corners (0,0,0), (3,0,0), (3,0,4) and distance
    // 5, the first segment takes 3 and the remaining 2 of 4 give (3,0,2). Segments of zero length
    // are passed over, which avoids a division by zero. The list must not be empty.
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const Vec3 segment = corners[i] - corners[i - 1];
        const float length = glm::length(segment);
        if (distance <= length && length > 0) return corners[i - 1] + segment * (distance / length);
        distance -= length;
    }
    return corners.back();
}

} // namespace

NavMeshAgent::NavMeshAgent() : corridor_(std::make_unique<dtPathCorridor>()) {
    corridor_->init(NavMesh::kMaxPathPolygons);
    // Room for the corners of the longest path, so that measuring the way ahead never grows it in play.
    corners_.reserve(NavMesh::kMaxPathPolygons);
    wantTransformEvents();
}

NavMeshAgent::~NavMeshAgent() {
    if (navigation_) navigation_->removeAgent(*this);
}

void NavMeshAgent::onEnable() {
    navigation_ = &world().system<Navigation>();
    navigation_->addAgent(*this);
    // Must come before `placeOnMesh`, which looks only at a mesh already baked.
    navigation_->mesh(); // a first use bakes the mesh of the scene
    placeOnMesh();
}

void NavMeshAgent::onDisable() {
    if (navigation_) navigation_->removeAgent(*this);
    // With this null, later transform changes are ignored and the destructor does not remove the
    // agent a second time. The destination is kept, so enabling again finds a path to it.
    navigation_ = nullptr;
    velocity_ = Vec3(0);
    currentSpeed_ = 0;
}

void NavMeshAgent::onTransformChanged() {
    // The agent's own writes to the transform arrive here too; without `placing_` they could be
    // taken for teleports and stop the walk.
    if (placing_ || !navigation_) return;
    if (glm::length(transform().position() - lastPlaced_) > kTeleportDistance) placeOnMesh();
}

Vec3 NavMeshAgent::feet() const {
    return transform().position() - Vec3(0, baseOffset, 0);
}

Vec3 NavMeshAgent::destination() const {
    return hasDestination_ ? destination_ : transform().position();
}

void NavMeshAgent::setDestination(const Vec3& target) {
    destination_ = target;
    hasDestination_ = true;
    if (navigation_) navigation_->mesh();
    findPathNow();
}

void NavMeshAgent::resetPath() {
    hasDestination_ = false;
    hasPath_ = false;
    remainingDistance_ = 0;
    velocity_ = Vec3(0);
    currentSpeed_ = 0;
    // Cuts the corridor down to the polygon underfoot but keeps the position, from which the next
    // search starts.
    if (onMesh_) corridor_->reset(corridor_->getFirstPoly(), corridor_->getPos());
}

void NavMeshAgent::placeOnMesh() {
    lastPlaced_ = transform().position();
    velocity_ = Vec3(0);
    currentSpeed_ = 0;
    hasPath_ = false;
    const NavMesh* mesh = navigation_ ? navigation_->bakedMesh() : nullptr;
    const Vec3 here = feet();
    // Sideways the feet may be up to one agent radius off the surface; beyond that the agent
    // counts as off the mesh.
    auto point = mesh ? mesh->under(here, mesh->settings().agentRadius) : std::nullopt;
    onMesh_ = point.has_value();
    if (onMesh_)
        corridor_->reset(point->polygon, &point->position.x);
    else
        corridor_->reset(0, &here.x);
    // Also needed off the mesh: no search runs then, but the remaining distance becomes the
    // straight one.
    findPathNow();
}

void NavMeshAgent::meshChanged() {
    // Saved first because `placeOnMesh` clears both; they are restored only if there is still
    // surface underfoot.
    const float speed = currentSpeed_;
    const Vec3 moving = velocity_;
    placeOnMesh();
    if (onMesh_) {
        currentSpeed_ = speed;
        velocity_ = moving;
    }
}

void NavMeshAgent::findPathNow() {
    hasPath_ = false;
    if (hasDestination_ && onMesh_ && navigation_ && navigation_->bakedMesh()) {
        const NavMesh& mesh = *navigation_->bakedMesh();
        const NavPoint start{corridor_->getFirstPoly(),
                             Vec3(corridor_->getPos()[0], corridor_->getPos()[1], corridor_->getPos()[2])};
        if (mesh.findPath(start, destination_, path_)) {
            // The corridor's target is the end of the path found, not `destination_`, so an
            // unreachable goal still gives a walk that can finish.
            corridor_->setCorridor(&path_.corners.back().x, path_.polygons.data(),
                                   int(path_.polygons.size()));
            hasPath_ = true;
        }
    }
    measureRemainingDistance();
}

std::vector<Vec3> NavMeshAgent::pathCorners() const {
    return cornersAhead();
}

const std::vector<Vec3>& NavMeshAgent::cornersAhead() const {
    // Emptied first, so that without a path or a mesh callers get an empty list rather than old
    // corners.
    corners_.clear();
    if (!hasPath_ || !navigation_ || !navigation_->bakedMesh()) return corners_;
    const float* pos = corridor_->getPos();
    const float* target = corridor_->getTarget();
    navigation_->bakedMesh()->straightPath(Vec3(pos[0], pos[1], pos[2]),
                                           Vec3(target[0], target[1], target[2]), corridor_->getPath(),
                                           corridor_->getPathCount(), corners_);
    return corners_;
}

void NavMeshAgent::measureRemainingDistance() {
    if (!hasDestination_) {
        remainingDistance_ = 0;
    } else if (!hasPath_) {
        remainingDistance_ = glm::length(destination_ - feet());
    } else {
        const float length = polylineLength(cornersAhead());
        // Rounded to exactly 0 on arrival, because `move` compares with 0 to end the motion.
        remainingDistance_ = length < kArrived ? 0 : length;
    }
}

void NavMeshAgent::move(float dt) {
    if (!onMesh_ || isStopped || !hasPath_) {
        velocity_ = Vec3(0);
        currentSpeed_ = 0;
        return;
    }
    // Speed and velocity are left as they were, and the division by `dt` below stays valid.
    if (dt <= 0) return; // frozen time: nothing moves
    const NavMesh& mesh = *navigation_->bakedMesh();
    const std::vector<Vec3>& corners = cornersAhead(); // measureRemainingDistance below fills it again
    const float remaining = polylineLength(corners);
    if (corners.empty() || remaining < kArrived) {
        velocity_ = Vec3(0);
        currentSpeed_ = 0;
        remainingDistance_ = 0;
        return;
    }

    // Speed up toward `speed`; brake so as to come to rest at the stopping point without passing it.
    const float toStop = std::max(0.0f, remaining - stoppingDistance);
    // From v² = 2ad, the highest speed that can still be braked to rest within `toStop`. With
    // acceleration 8, 1 unit left allows 4, above the default speed of 3.5, while 0.25 left allows
    // 2.
    const float brakingSpeed = std::sqrt(2 * std::max(acceleration, 0.0f) * toStop);
    const float wanted = std::min(std::max(speed, 0.0f), brakingSpeed);
    // The braking limit applies at once, whatever `acceleration * dt` would permit; otherwise a
    // long frame could overshoot the stopping point. Other speed changes are gradual.
    if (currentSpeed_ > brakingSpeed)
        currentSpeed_ = brakingSpeed;
    else
        currentSpeed_ = currentSpeed_ < wanted ? std::min(wanted, currentSpeed_ + acceleration * dt)
                                               : std::max(wanted, currentSpeed_ - acceleration * dt);
    const float step = currentSpeed_ * dt;
    // Reached when resting at `stoppingDistance`: the braking speed is 0 there, yet the path and
    // its remaining length are kept.
    if (step <= 0) {
        velocity_ = Vec3(0);
        remainingDistance_ = remaining;
        return;
    }

    // A copy, since the corner list is filled again before the velocity is computed.
    const Vec3 before = corners.front();
    const Vec3 goal = step >= remaining - kArrived ? corners.back() : pointAlong(corners, step);
    // The corridor slides along the surface and may end short of `goal`, so position and velocity
    // are taken from where it really arrived.
    corridor_->movePosition(&goal.x, &mesh.query(), &mesh.filter());
    const float* pos = corridor_->getPos();
    const Vec3 after(pos[0], pos[1], pos[2]);
    putObjectAt(after, after - before, dt);
    measureRemainingDistance();
    if (remainingDistance_ == 0) {
        velocity_ = Vec3(0);
        currentSpeed_ = 0;
    } else {
        velocity_ = (after - before) / dt;
    }
}

void NavMeshAgent::putObjectAt(const Vec3& surfacePoint, const Vec3& motion, float dt) {
    Transform& t = transform();
    Quat rotation = t.rotation();
    const Vec3 heading(motion.x, 0, motion.z);
    // Motion with no horizontal part has no heading, so the rotation is kept. Otherwise the turn
    // is limited: 120 degrees per second over a 0.05 s frame gives at most 6 degrees.
    if (glm::length(heading) > 1e-6f)
        rotation = math::rotateTowards(rotation, math::lookRotation(heading), angularSpeed * dt);
    placing_ = true;
    t.setPositionAndRotation(surfacePoint + Vec3(0, baseOffset, 0), rotation);
    placing_ = false;
    // Read back from the transform, so that any rounding in it is not mistaken for a teleport
    // later.
    lastPlaced_ = t.position();
}

} // namespace hex

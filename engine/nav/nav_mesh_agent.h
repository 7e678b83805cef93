#pragma once
// A navigation agent: walks its object along a path over the navigation mesh toward a destination.
//
// - Setting a destination finds the path at once (`pathPending` is false afterwards). A destination that
//   cannot be reached gives the path to the nearest point that can.
// - Each frame the agent speeds up by `acceleration` toward `speed`, brakes so that it stops at the end
//   (or `stoppingDistance` before it), keeps its object on the mesh surface (`baseOffset` above it) and
//   turns it toward its motion by at most `angularSpeed` degrees per second. With `isStopped` it keeps its
//   path but does not move.
// - Setting the object's position directly teleports the agent. Off the mesh it stands still with its
//   destination kept, `remainingDistance` being the straight distance to the destination; put back on the
//   mesh it finds its path again at once.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/nav/nav_mesh.h"

class dtPathCorridor;

namespace hex {

class Navigation;

class NavMeshAgent : public Component {
    HEX_CLASS(NavMeshAgent)
  public:
    float speed = 3.5f;         // the highest speed, units per second
    float acceleration = 8;     // units per second squared
    float angularSpeed = 120;   // degrees per second
    float stoppingDistance = 0; // stops this far before the end of its path
    float baseOffset = 0;       // height of the object's origin above the mesh surface
    bool isStopped = false;     // keeps the path but does not move

    NavMeshAgent();
    ~NavMeshAgent() override;

    // Sends the agent toward `target`; the path is found in this call.
    void setDestination(const Vec3& target);
    // The latest destination (the object's position when none was set).
    Vec3 destination() const;
    bool hasDestination() const { return hasDestination_; }
    // Forgets the destination and the path; the agent brakes to a stop.
    void resetPath();

    Vec3 velocity() const { return velocity_; }
    // Along the path to its end; the straight distance to the destination while off the mesh; 0 without
    // a destination.
    float remainingDistance() const { return remainingDistance_; }
    // Paths are found at once, so no path is ever waiting to be computed.
    bool pathPending() const { return false; }
    bool hasPath() const { return hasPath_; }
    bool isOnNavMesh() const { return onMesh_; }
    // The corners still ahead on the path, from the agent's position to the end.
    std::vector<Vec3> pathCorners() const;

    void onEnable() override;
    void onDisable() override;
    void onTransformChanged() override;

  private:
    friend class Navigation;
    // One frame of motion: `dt` seconds of scaled time.
    void move(float dt);
    // Takes a place on the mesh at the object's position (after a teleport or a new bake) and finds the
    // path to the destination again.
    void placeOnMesh();
    // Part of the mesh was baked again: takes its place and finds its path again, keeping its speed.
    void meshChanged();
    void findPathNow();
    void measureRemainingDistance();
    // The corners still ahead, into the agent's own list (kept from frame to frame).
    const std::vector<Vec3>& cornersAhead() const;
    Vec3 feet() const;
    void putObjectAt(const Vec3& surfacePoint, const Vec3& motion, float dt);

    Navigation* navigation_ = nullptr; // while enabled
    std::unique_ptr<dtPathCorridor> corridor_;
    NavPath path_;                      // storage of the latest search
    mutable std::vector<Vec3> corners_; // storage of the corners ahead
    Vec3 destination_{0};
    Vec3 velocity_{0};
    Vec3 lastPlaced_{0}; // where the agent last put its object
    float currentSpeed_ = 0;
    float remainingDistance_ = 0;
    bool hasDestination_ = false;
    bool hasPath_ = false;
    bool onMesh_ = false;
    bool placing_ = false; // the agent itself is moving the object
};

} // namespace hex

#pragma once
// A navigation mesh: the walkable surface of a triangle soup, baked with Recast and searched with Detour.
//
// The mesh is a grid of square tiles over the bounds of the geometry, each baked on its own (reading the
// geometry a little beyond its edges, so that neighbours meet). A change of the geometry in one place
// bakes again only the tiles it touches (`rebuildTiles`). Every query snaps its points onto the
// surface first: a start point must lie near the mesh (see `nearest`), an end point is taken to the
// nearest point of the mesh however far it is, so a path always ends as close to its goal as the
// walkable surface allows.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <recastnavigation/DetourNavMesh.h>

#include "engine/core/math.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace hex {

using NavPolygon = dtPolyRef; // a polygon of the mesh; 0 is none

// How the walkable surface is found: the size of the walker and the resolution of the bake.
struct NavMeshSettings {
    float agentRadius = 0.3f; // walls are kept this far away
    float agentHeight = 2.0f; // the free height needed above the floor
    float maxClimb = 0.3f;    // the highest step walked up or down
    float maxSlope = 45.0f;   // degrees; steeper floors are not walkable
    float cellSize = 0;       // horizontal resolution; 0: a third of the radius
    float cellHeight = 0;     // vertical resolution; 0: half the cell size
    float tileSize = 48;      // cells along each side of a tile (a rebake after a change costs about a tile)

    float resolvedCellSize() const;
    float resolvedCellHeight() const;

    // Reads the "navigation" section of a scene's settings. Fields it does not set keep their values;
    // returns one message per bad or unknown field.
    std::vector<std::string> read(const nlohmann::json& section);
};

// A point on the mesh and the polygon that holds it.
// Reads the walkers of other sizes a scene names beside the main one, each with the sizes that differ from
// the main settings `base`:
//   "navigation": { "agentRadius": 0.35, ..., "agents": { "small": { "agentRadius": 0.25, "agentHeight": 1.4
//   } } }
// One message per bad field.
std::vector<std::string> readAgents(const nlohmann::json& section, const NavMeshSettings& base,
                                    std::vector<std::pair<std::string, NavMeshSettings>>& out);

struct NavPoint {
    NavPolygon polygon = 0;
    Vec3 position{0};
};

// The length of a line through the points in order.
float polylineLength(const std::vector<Vec3>& points);

// A path over the mesh: its corners from the start to the end, and the polygons it crosses.
struct NavPath {
    std::vector<Vec3> corners; // first is the snapped start, last the end
    std::vector<NavPolygon> polygons;
    bool complete = false; // false: the goal was unreachable and the path ends near it
    float length() const { return polylineLength(corners); }
};

class NavMesh {
  public:
    // Bakes the walkable surface of the triangles (three indices per triangle, front faces winding so that
    // cross(b - a, c - a) points up out of a floor). Returns nullptr with `error` set when nothing walkable
    // was found or the bake failed.
    static std::unique_ptr<NavMesh> bake(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                         const NavMeshSettings& settings, std::string& error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavMeshSettings& settings() const { return settings_; }
    int polygonCount() const;
    int tileCount() const { return tilesX_ * tilesZ_; }
    // The side of a tile in world units, and the margin of geometry beyond its edges that its bake reads.
    float tileWorldSize() const { return float(tileCells_) * cellSize_; }
    float tileBorder() const { return float(borderCells_) * cellSize_; }

    // Bakes again, from the geometry as it is now, every tile whose bake reads geometry inside the box
    // [areaMin, areaMax] (only x and z count: a tile is a column). Paths and polygons of those tiles are
    // replaced; those of other tiles stay valid. Returns the number of tiles baked.
    int rebuildTiles(const std::vector<Vec3>& vertices, const std::vector<int>& indices, const Vec3& areaMin,
                     const Vec3& areaMax);
    const Vec3& boundsMin() const { return boundsMin_; }
    const Vec3& boundsMax() const { return boundsMax_; }

    // The nearest point of the mesh within a box of the given half sizes around `p`.
    std::optional<NavPoint> nearest(const Vec3& p, const Vec3& halfExtents) const;
    // The nearest point of the mesh, at any distance (nullopt only for an empty mesh).
    std::optional<NavPoint> nearestAnywhere(const Vec3& p) const;
    // The point of the mesh under or over `p` when it lies within `horizontalTolerance` of the surface
    // sideways and within half an agent height of it up or down.
    std::optional<NavPoint> under(const Vec3& p, float horizontalTolerance) const;
    // Is `p` on the walkable surface (within 5 cm sideways, half an agent height up or down)?
    bool isOnMesh(const Vec3& p) const { return under(p, 0.05f).has_value(); }

    // The path from `start` (which must be on the mesh, see `under` with the agent radius) toward `goal`.
    // nullopt when the start is off the mesh.
    std::optional<NavPath> findPath(const Vec3& start, const Vec3& goal) const;
    std::optional<NavPath> findPath(const NavPoint& start, const Vec3& goal) const;
    // The same into `out`, keeping its storage (an agent that follows a moving target every frame
    // allocates nothing); false, with `out` emptied, where the other gives nullopt.
    bool findPath(const NavPoint& start, const Vec3& goal, NavPath& out) const;
    // The length of the walk from `start` to `goal` when the goal can be reached; nullopt otherwise.
    std::optional<float> pathLength(const Vec3& start, const Vec3& goal) const;
    // The corners of the straight walk from `start` to `end` through a chain of polygons.
    std::vector<Vec3> straightPath(const Vec3& start, const Vec3& end, const NavPolygon* polygons,
                                   int count) const;
    // The same into `out`, keeping its storage.
    void straightPath(const Vec3& start, const Vec3& end, const NavPolygon* polygons, int count,
                      std::vector<Vec3>& out) const;

    // The Detour objects, for agents that walk their paths.
    dtNavMesh& detourMesh() const { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return *filter_; }

    static constexpr int kMaxPathPolygons = 1024;

  private:
    NavMesh() = default;
    // Bakes tile (tx, tz) from the triangles that reach into it; nullptr data for a tile with no walkable
    // surface. `error` is set when the bake itself fails.
    bool buildTile(const std::vector<Vec3>& vertices, const std::vector<int>& indices, int tx, int tz,
                   unsigned char*& data, int& dataSize, std::string& error) const;
    NavMeshSettings settings_;
    float cellSize_ = 0, cellHeight_ = 0;
    float origin_[3] = {0, 0, 0}; // the grid's corner (x, z) and the lowest height of the geometry (y)
    float top_ = 0;               // the highest height of the geometry at the first bake
    int tileCells_ = 0, borderCells_ = 0, tilesX_ = 0, tilesZ_ = 0;
    dtNavMesh* mesh_ = nullptr;
    // Detour's query keeps its search state inside; the engine runs on one thread, so a const query
    // method may use it.
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    // Room for the longest search, kept between queries.
    mutable std::vector<NavPolygon> polygonScratch_;
    mutable std::vector<Vec3> cornerScratch_;
    Vec3 boundsMin_{0}, boundsMax_{0};
};

} // namespace hex

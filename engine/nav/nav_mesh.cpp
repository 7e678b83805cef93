#include "engine/nav/nav_mesh.h"

#include <algorithm>
#include <cmath>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

namespace hex {

namespace {

constexpr unsigned short kWalkableFlag = 1;
constexpr int kMaxSearchNodes = 8192;
// A bake of more cells than this (about 2000 x 2000) gets a coarser grid instead of running out of memory.
constexpr double kMaxGridCells = 4.0e6;

struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RecastPtr = std::unique_ptr<T, RecastDeleter>;

float horizontalDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

} // namespace

float NavMeshSettings::resolvedCellSize() const {
    if (cellSize > 0) return cellSize;
    return std::clamp(agentRadius / 3.0f, 0.02f, 0.5f);
}

float NavMeshSettings::resolvedCellHeight() const {
    if (cellHeight > 0) return cellHeight;
    return resolvedCellSize() * 0.5f;
}

std::vector<std::string> NavMeshSettings::read(const nlohmann::json& section) {
    std::vector<std::string> errors;
    if (!section.is_object()) {
        errors.push_back("\"navigation\" must be an object of numbers, got " + std::string(section.type_name()));
        return errors;
    }
    struct Entry { const char* name; float* value; float minimum; };
    const Entry entries[] = {
        {"agentRadius", &agentRadius, 0.01f}, {"agentHeight", &agentHeight, 0.05f},
        {"maxClimb", &maxClimb, 0.0f},        {"maxSlope", &maxSlope, 0.0f},
        {"cellSize", &cellSize, 0.0f},        {"cellHeight", &cellHeight, 0.0f},
    };
    for (const auto& [key, value] : section.items()) {
        const Entry* entry = nullptr;
        for (const auto& e : entries)
            if (key == e.name) entry = &e;
        if (!entry) {
            std::string known;
            for (const auto& e : entries) known += std::string(known.empty() ? "" : ", ") + e.name;
            errors.push_back("\"navigation\": unknown field \"" + key + "\" (known: " + known + ")");
            continue;
        }
        if (!value.is_number()) {
            errors.push_back("\"navigation\": field \"" + key + "\" expects a number, got " + value.dump());
            continue;
        }
        const float v = value.get<float>();
        if (!std::isfinite(v) || v < entry->minimum) {
            errors.push_back("\"navigation\": field \"" + key + "\" is out of range: " + value.dump());
            continue;
        }
        *entry->value = key == std::string("maxSlope") ? std::min(v, 89.0f) : v;
    }
    return errors;
}

float polylineLength(const std::vector<Vec3>& points) {
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) total += glm::length(points[i] - points[i - 1]);
    return total;
}

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMesh> NavMesh::bake(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                       const NavMeshSettings& settings, std::string& error) {
    error.clear();
    const int triangleCount = int(indices.size() / 3);
    if (vertices.empty() || triangleCount == 0) {
        error = "no geometry to bake";
        return nullptr;
    }
    for (int index : indices)
        if (index < 0 || std::size_t(index) >= vertices.size()) {
            error = "triangle index " + std::to_string(index) + " is out of range";
            return nullptr;
        }

    const float* verts = &vertices[0].x;
    const int vertexCount = int(vertices.size());
    rcContext context(false);

    rcConfig config{};
    rcCalcBounds(verts, vertexCount, config.bmin, config.bmax);
    config.cs = settings.resolvedCellSize();
    config.ch = settings.resolvedCellHeight();
    const double area = double(config.bmax[0] - config.bmin[0]) * double(config.bmax[2] - config.bmin[2]);
    if (area / (double(config.cs) * config.cs) > kMaxGridCells) {
        const float ratio = config.ch / config.cs;
        config.cs = float(std::sqrt(area / kMaxGridCells));
        config.ch = std::min(config.ch, config.cs * ratio);
    }
    // A margin of a cell around the geometry: flat bounds (a lone wall) would give an empty grid.
    for (int axis : {0, 2}) {
        config.bmin[axis] -= config.cs;
        config.bmax[axis] += config.cs;
    }
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    config.walkableSlopeAngle = settings.maxSlope;
    config.walkableHeight = std::max(3, int(std::ceil(settings.agentHeight / config.ch)));
    config.walkableClimb = int(std::floor(settings.maxClimb / config.ch));
    config.walkableRadius = int(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = int(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    config.detailSampleDist = config.cs * 6;
    config.detailSampleMaxError = config.ch;

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                                       config.cs, config.ch)) {
        error = "could not allocate the height field";
        return nullptr;
    }
    std::vector<unsigned char> areas(std::size_t(triangleCount), 0);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, verts, vertexCount, indices.data(), triangleCount,
                            areas.data());
    if (!rcRasterizeTriangles(&context, verts, vertexCount, indices.data(), areas.data(), triangleCount, *solid,
                              config.walkableClimb)) {
        error = "could not rasterize the triangles";
        return nullptr;
    }
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact)) {
        error = "could not build the compact height field";
        return nullptr;
    }
    solid.reset();
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) || !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
        error = "could not build the walkable regions";
        return nullptr;
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
        error = "could not trace the region outlines";
        return nullptr;
    }
    RecastPtr<rcPolyMesh> polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) {
        error = "could not build the polygons";
        return nullptr;
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail)) {
        error = "could not build the surface heights";
        return nullptr;
    }
    if (polygons->npolys == 0) {
        error = "the geometry has no walkable surface for an agent of radius " + std::to_string(settings.agentRadius) +
                " and height " + std::to_string(settings.agentHeight);
        return nullptr;
    }
    if (polygons->nverts >= 0xffff) {
        error = "the walkable surface has too many vertices for one tile (" + std::to_string(polygons->nverts) + ")";
        return nullptr;
    }
    for (int i = 0; i < polygons->npolys; ++i) polygons->flags[i] = kWalkableFlag;

    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "could not pack the navigation mesh";
        return nullptr;
    }
    std::unique_ptr<NavMesh> result(new NavMesh());
    result->settings_ = settings;
    result->mesh_ = dtAllocNavMesh();
    if (!result->mesh_ || dtStatusFailed(result->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "could not load the navigation mesh";
        return nullptr;
    }
    result->query_ = dtAllocNavMeshQuery();
    if (!result->query_ || dtStatusFailed(result->query_->init(result->mesh_, kMaxSearchNodes))) {
        error = "could not create the path search";
        return nullptr;
    }
    result->polygonScratch_.resize(kMaxPathPolygons);
    result->cornerScratch_.resize(kMaxPathPolygons);
    result->filter_ = std::make_unique<dtQueryFilter>();
    result->filter_->setIncludeFlags(kWalkableFlag);
    result->filter_->setExcludeFlags(0);
    result->polygonCount_ = polygons->npolys;
    result->boundsMin_ = Vec3(polygons->bmin[0], polygons->bmin[1], polygons->bmin[2]);
    result->boundsMax_ = Vec3(polygons->bmax[0], polygons->bmax[1], polygons->bmax[2]);
    return result;
}

std::optional<NavPoint> NavMesh::nearest(const Vec3& p, const Vec3& halfExtents) const {
    NavPoint result;
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &halfExtents.x, filter_.get(), &result.polygon, &result.position.x)) ||
        result.polygon == 0)
        return std::nullopt;
    return result;
}

std::optional<NavPoint> NavMesh::nearestAnywhere(const Vec3& p) const {
    const float reach = std::max(2.0f, settings_.agentRadius * 4);
    if (auto near = nearest(p, Vec3(reach, settings_.agentHeight, reach))) return near;
    // A box around `p` that holds the whole mesh.
    const Vec3 extents = glm::max(glm::abs(p - boundsMin_), glm::abs(p - boundsMax_)) + Vec3(1);
    return nearest(p, extents);
}

std::optional<NavPoint> NavMesh::under(const Vec3& p, float horizontalTolerance) const {
    const float vertical = settings_.agentHeight * 0.5f;
    auto point = nearest(p, Vec3(horizontalTolerance, vertical, horizontalTolerance));
    if (!point || horizontalDistance(point->position, p) > horizontalTolerance + 1e-4f ||
        std::abs(point->position.y - p.y) > vertical)
        return std::nullopt;
    return point;
}

std::optional<NavPath> NavMesh::findPath(const Vec3& start, const Vec3& goal) const {
    auto from = under(start, settings_.agentRadius);
    if (!from) return std::nullopt;
    return findPath(*from, goal);
}

std::optional<NavPath> NavMesh::findPath(const NavPoint& start, const Vec3& goal) const {
    NavPath path;
    if (!findPath(start, goal, path)) return std::nullopt;
    return path;
}

bool NavMesh::findPath(const NavPoint& start, const Vec3& goal, NavPath& path) const {
    path.corners.clear();
    path.polygons.clear();
    // Room for the longest path once, so that an agent's kept path never grows during play.
    path.corners.reserve(kMaxPathPolygons);
    path.polygons.reserve(kMaxPathPolygons);
    path.complete = false;
    auto target = nearestAnywhere(goal);
    if (!target) return false;
    int count = 0;
    const dtStatus status = query_->findPath(start.polygon, target->polygon, &start.position.x, &target->position.x,
                                             filter_.get(), polygonScratch_.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return false;
    path.polygons.assign(polygonScratch_.begin(), polygonScratch_.begin() + count);
    path.complete = !dtStatusDetail(status, DT_PARTIAL_RESULT) && path.polygons.back() == target->polygon;
    Vec3 end = target->position;
    if (!path.complete) {
        // The goal lies beyond reach: stop at the point of the last polygon nearest to it.
        query_->closestPointOnPoly(path.polygons.back(), &goal.x, &end.x, nullptr);
    }
    straightPath(start.position, end, path.polygons.data(), count, path.corners);
    if (path.corners.empty()) {
        path.polygons.clear();
        path.complete = false;
        return false;
    }
    return true;
}

std::optional<float> NavMesh::pathLength(const Vec3& start, const Vec3& goal) const {
    auto path = findPath(start, goal);
    if (!path || !path->complete) return std::nullopt;
    return path->length();
}

std::vector<Vec3> NavMesh::straightPath(const Vec3& start, const Vec3& end, const NavPolygon* polygons,
                                        int count) const {
    std::vector<Vec3> corners;
    straightPath(start, end, polygons, count, corners);
    return corners;
}

void NavMesh::straightPath(const Vec3& start, const Vec3& end, const NavPolygon* polygons, int count,
                           std::vector<Vec3>& out) const {
    out.clear();
    out.reserve(kMaxPathPolygons); // kept lists never grow during play
    int cornerCount = 0;
    if (count <= 0 ||
        dtStatusFailed(query_->findStraightPath(&start.x, &end.x, polygons, count, &cornerScratch_[0].x, nullptr,
                                                nullptr, &cornerCount, kMaxPathPolygons, 0)))
        return;
    out.assign(cornerScratch_.begin(), cornerScratch_.begin() + cornerCount);
}

} // namespace hex

/*
 * Turns triangles into a walkable surface with Recast and searches paths on it with Detour. bake()
 * lays a grid of square tiles over the geometry, builds their data on several threads through
 * buildTile(), and adds them to the mesh on the calling thread; rebuildTiles() does the same for
 * the tiles near a changed area. A path search snaps its ends to polygons, finds the chain of
 * polygons between them and pulls that into corners. The searches are const but share one Detour
 * query and scratch buffers, so two must not run on the same mesh at once, nor during a rebuild.
 */
#include "engine/nav/nav_mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

namespace hex {

namespace {

// buildTile() puts this flag on each polygon and the filter made in bake() asks for it. If the two
// differed, no search would find a polygon.
constexpr unsigned short kWalkableFlag = 1;
// A search that uses up these nodes ends with the best path so far, which findPath() reports as
// incomplete.
constexpr int kMaxSearchNodes = 8192;
constexpr unsigned kMostBakeThreads = 8; // threads that build a mesh's tiles

// Runs build(i) for every i below `count`, side by side on up to kMostBakeThreads threads (this one
// among them); each i runs once.
template <class Build> void sideBySide(int count, Build build) {
    // The workers draw the next index from one shared counter, so a slow tile keeps only its own
    // thread busy. The order in which indices finish is not fixed.
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int i; (i = next++) < count;)
            build(i);
    };
    // The calling thread is one of the workers, hence the - 1: 3 tiles on 16 cores give min(3, 8)
    // - 1 = 2 helpers. hardware_concurrency() may return 0 when it does not know, which counts as
    // 1. A count of 0 gives -1 and starts none.
    const int helpers =
        std::min(count, int(std::clamp(std::thread::hardware_concurrency(), 1u, kMostBakeThreads))) - 1;
    std::vector<std::thread> pool;
    for (int i = 0; i < helpers; ++i)
        pool.emplace_back(work);
    work();
    // The helpers use `next` and `build` by reference, so all of them must be done before this
    // function returns.
    for (std::thread& t : pool)
        t.join();
}
// A bake of more cells than this (about 2000 x 2000) gets a coarser grid instead of running out of memory.
constexpr double kMaxGridCells = 4.0e6;

// Recast's objects come from its own allocator and must go back through the matching free
// function; the overload is chosen by the pointer's type.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RecastPtr = std::unique_ptr<T, RecastDeleter>;

float horizontalDistance(const Vec3& a, const Vec3& b) {
    return math::hypot(a.x - b.x, a.z - b.z);
}

} // namespace

float NavMeshSettings::resolvedCellSize() const {
    // A size that was set wins. Otherwise a radius spans about three cells: 0.3 gives 0.1, kept
    // within 0.02 to 0.5.
    if (cellSize > 0) return cellSize;
    return std::clamp(agentRadius / 3.0f, 0.02f, 0.5f);
}

float NavMeshSettings::resolvedCellHeight() const {
    if (cellHeight > 0) return cellHeight;
    return resolvedCellSize() * 0.5f;
}

namespace {

// Each setting's range (docs/navigation.md): far past any walker of a house, and within what a bake can
// do in a few seconds. 0 for the two cell sizes takes them from the radius.
struct SettingRange {
    const char* name;
    // A pointer to the member, so that read() can store into the field of whichever row matched
    // the key.
    float NavMeshSettings::*value;
    float least, most;
    bool zeroAllowed;
};
// read() knows only the names listed here, and its message for an unknown field prints them in
// this order.
constexpr SettingRange kRanges[] = {
    {"agentRadius", &NavMeshSettings::agentRadius, 0.01f, 5.0f, false},
    {"agentHeight", &NavMeshSettings::agentHeight, 0.05f, 10.0f, false},
    {"maxClimb", &NavMeshSettings::maxClimb, 0.0f, 5.0f, false},
    {"maxSlope", &NavMeshSettings::maxSlope, 0.0f, 90.0f, false},
    {"cellSize", &NavMeshSettings::cellSize, 0.01f, 2.0f, true},
    {"cellHeight", &NavMeshSettings::cellHeight, 0.005f, 2.0f, true},
    {"tileSize", &NavMeshSettings::tileSize, 8.0f, 256.0f, false},
};

// 0.01, not 0.010000.
std::string shortNumber(float v) {
    // std::to_string writes six decimals: "0.010000" is cut to "0.01", and "8.000000" to "8.",
    // which then loses its point.
    std::string t = std::to_string(v);
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') t.pop_back();
    return t;
}

// The row of cellSize gives "0 or 0.01 to 2".
std::string rangeText(const SettingRange& r) {
    return (r.zeroAllowed ? "0 or " : "") + shortNumber(r.least) + " to " + shortNumber(r.most);
}

} // namespace

// Applies the good fields and returns one message for each bad one. A refused or absent field
// keeps the value it had, which is what lets readAgents() start from a base and list only the
// differences.
std::vector<std::string> NavMeshSettings::read(const nlohmann::json& section) {
    std::vector<std::string> errors;
    if (!section.is_object()) {
        errors.push_back("\"navigation\" must be an object of numbers, got " +
                         std::string(section.type_name()));
        return errors;
    }
    for (const auto& [key, value] : section.items()) {
        if (key == "agents") continue; // other walkers' sizes: read by readAgents
        const SettingRange* range = nullptr;
        for (const auto& r : kRanges)
            if (key == r.name) range = &r;
        if (!range) {
            std::string known;
            for (const auto& r : kRanges)
                known += std::string(known.empty() ? "" : ", ") + r.name;
            errors.push_back("\"navigation\": unknown field \"" + key + "\" (known: " + known + ")");
            continue;
        }
        if (!value.is_number()) {
            errors.push_back("\"navigation\": field \"" + key + "\" expects a number, got " + value.dump());
            continue;
        }
        // Compared as a double: a value past a float's range does not convert.
        const double v = value.get<double>();
        if (!std::isfinite(v) || ((v < range->least || v > range->most) && !(range->zeroAllowed && v == 0))) {
            errors.push_back("\"navigation\": field \"" + key + "\" is out of range: " + value.dump() + " (" +
                             rangeText(*range) + ")");
            continue;
        }
        // A slope of 90 is accepted but stored as 89. Recast compares a triangle's normal with the
        // cosine of this angle, which is about 0 at 90, so upright walls would be on the verge of
        // counting as floor.
        this->*range->value = key == std::string("maxSlope") ? std::min(float(v), 89.0f) : float(v);
    }
    // What the sizes are in cells of the grid: the margin a tile reads round it (the radius) within the
    // tile's own width, and the height within what the grid's columns hold.
    const float cells = agentRadius / resolvedCellSize();
    // Checked after the loop because each side of the comparison depends on several fields, in
    // whatever order they came. With a tileSize of 8, a radius of more than 5 cells is refused.
    if (cells > tileSize - 3)
        errors.push_back("\"navigation\": the agent radius is " + std::to_string(int(std::ceil(cells))) +
                         " cells of " + shortNumber(resolvedCellSize()) + ", more than a tile of " +
                         shortNumber(tileSize) + " holds (tileSize - 3): take a larger cellSize or tileSize");
    // A height of 2 on cells 0.005 high would be about 400 cells and is refused.
    if (agentHeight / resolvedCellHeight() > 250)
        errors.push_back("\"navigation\": the agent height is " +
                         std::to_string(int(std::ceil(agentHeight / resolvedCellHeight()))) +
                         " cells high, more than 250: take a larger cellHeight");
    return errors;
}

// Fills `out` with one full set of sizes for each named agent, starting from `base`. An agent with
// a bad field is still added, with the base's value in that field. A section that is no object
// returns quietly, as read() reports that already.
std::vector<std::string> readAgents(const nlohmann::json& section, const NavMeshSettings& base,
                                    std::vector<std::pair<std::string, NavMeshSettings>>& out) {
    std::vector<std::string> errors;
    out.clear();
    if (!section.is_object()) return errors;
    auto agents = section.find("agents");
    if (agents == section.end()) return errors;
    if (!agents->is_object()) {
        errors.push_back("\"navigation\": \"agents\" must be an object of named sizes, got " +
                         std::string(agents->type_name()));
        return errors;
    }
    for (const auto& [name, sizes] : agents->items()) {
        NavMeshSettings s = base;
        // read() skips the key "agents" without a word, so a nested one has to be caught here.
        // Such an agent is left out.
        if (sizes.is_object() && sizes.contains("agents")) {
            errors.push_back("\"navigation\": agent \"" + name + "\" cannot hold agents of its own");
            continue;
        }
        for (const std::string& e : s.read(sizes))
            errors.push_back("agent \"" + name + "\": " + e);
        out.emplace_back(name, s);
    }
    return errors;
}

float polylineLength(const std::vector<Vec3>& points) {
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += glm::length(points[i] - points[i - 1]);
    return total;
}

NavMesh::~NavMesh() {
    // The query points to the mesh, so it goes first. Both functions accept null.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

namespace {

// The triangles whose footprint meets the box [x0, x1] x [z0, z1], as indices into the vertices.
void trianglesWithin(const std::vector<Vec3>& vertices, const std::vector<int>& indices, float x0, float x1,
                     float z0, float z1, std::vector<int>& out) {
    out.clear();
    // Stopping at t + 2 leaves out one or two stray indices at the end.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vec3& a = vertices[std::size_t(indices[t])];
        const Vec3& b = vertices[std::size_t(indices[t + 1])];
        const Vec3& c = vertices[std::size_t(indices[t + 2])];
        // Compares the triangle's bounding rectangle, so a slanted triangle that only passes a
        // corner of the box may be kept too. That costs a little time and changes nothing, since
        // rasterizing clips to the tile's box. A triangle that just touches the edge is kept.
        if (std::max({a.x, b.x, c.x}) < x0 || std::min({a.x, b.x, c.x}) > x1 ||
            std::max({a.z, b.z, c.z}) < z0 || std::min({a.z, b.z, c.z}) > z1)
            continue;
        out.insert(out.end(), {indices[t], indices[t + 1], indices[t + 2]});
    }
}

// The smallest number of bits whose power of two is at least `count`: 1 gives 0, 5 gives 3 and 8
// gives 3.
int bitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count)
        ++bits;
    return bits;
}

} // namespace

// The mesh has a power of two of tile slots, so some may be empty; those have no header and are
// skipped.
int NavMesh::polygonCount() const {
    int total = 0;
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = m.getTile(i); tile && tile->header) total += tile->header->polyCount;
    return total;
}

std::unique_ptr<NavMesh> NavMesh::bake(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                       const NavMeshSettings& settings, std::string& error) {
    // On failure the result is null and `error` says why; on success `error` is empty.
    error.clear();
    const int triangleCount = int(indices.size() / 3);
    if (vertices.empty() || triangleCount == 0) {
        error = "no geometry to bake";
        return nullptr;
    }
    // The tile builders and Recast use the indices without checking them, so a bad one has to be
    // stopped here.
    for (int index : indices)
        if (index < 0 || std::size_t(index) >= vertices.size()) {
            error = "triangle index " + std::to_string(index) + " is out of range";
            return nullptr;
        }

    std::unique_ptr<NavMesh> result(new NavMesh());
    NavMesh& m = *result;
    m.settings_ = settings;
    float bmin[3], bmax[3];
    // Recast reads the vertices as one run of floats, three to a vertex, starting at the first
    // one's x.
    rcCalcBounds(&vertices[0].x, int(vertices.size()), bmin, bmax);
    m.cellSize_ = settings.resolvedCellSize();
    m.cellHeight_ = settings.resolvedCellHeight();
    // Worked out as a double. Ground of 400 by 400 at a cell size of 0.1 would be 16 million
    // cells, so the size becomes sqrt(160000 / 4000000) = 0.2.
    const double area = double(bmax[0] - bmin[0]) * double(bmax[2] - bmin[2]);
    if (area / (double(m.cellSize_) * m.cellSize_) > kMaxGridCells) {
        const float ratio = m.cellHeight_ / m.cellSize_;
        m.cellSize_ = float(std::sqrt(area / kMaxGridCells));
        m.cellHeight_ = std::min(m.cellHeight_, m.cellSize_ * ratio);
    }
    // A margin of a cell around the geometry: flat bounds (a lone wall) would give an empty grid.
    m.origin_[0] = bmin[0] - m.cellSize_;
    m.origin_[1] = bmin[1];
    m.origin_[2] = bmin[2] - m.cellSize_;
    m.top_ = bmax[1];
    m.tileCells_ = std::max(8, int(settings.tileSize));
    // A tile reads the geometry this many cells beyond its edges: what its walls keep away (the radius)
    // and a few cells more, so that the surfaces of neighbouring tiles meet.
    m.borderCells_ = int(std::ceil(settings.agentRadius / m.cellSize_)) + 3;
    const float tileWorld = m.tileWorldSize();
    // Counts from the shifted origin to one cell past the far edge, and rounds up so that the last
    // tile covers the rest.
    m.tilesX_ = std::max(1, int(std::ceil((bmax[0] + m.cellSize_ - m.origin_[0]) / tileWorld)));
    m.tilesZ_ = std::max(1, int(std::ceil((bmax[2] + m.cellSize_ - m.origin_[2]) / tileWorld)));

    // Polygon references hold the tile and the polygon in 22 bits (the rest tells old references apart).
    const int tileBits = bitsFor(m.tilesX_ * m.tilesZ_);
    // More than 14 bits, or 16384 tiles, would leave fewer than 8 of the 22 bits for the polygons
    // of a tile.
    if (tileBits > 14) {
        error = "the geometry needs too many tiles (" + std::to_string(m.tilesX_ * m.tilesZ_) + ")";
        return nullptr;
    }
    dtNavMeshParams params{};
    rcVcopy(params.orig, m.origin_);
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    // 100 tiles take 7 bits and leave 15, so up to 32768 polygons a tile. Few tiles would leave
    // more than 16 bits, and the count is capped there.
    params.maxPolys = 1 << std::min(16, 22 - tileBits);
    m.mesh_ = dtAllocNavMesh();
    if (!m.mesh_ || dtStatusFailed(m.mesh_->init(&params))) {
        error = "could not create the navigation mesh";
        return nullptr;
    }
    // The tiles are built side by side on the processor's cores (each reads the geometry and writes its
    // own data), then added in order, row by row, as one after the other would add them: the same mesh.
    struct Built {
        // Comes from Detour's allocator and belongs to this entry until the mesh takes it over.
        unsigned char* data = nullptr;
        int size = 0;
        bool ok = false;
        std::string error;
    };
    const int tileCount = m.tilesX_ * m.tilesZ_;
    std::vector<Built> built(static_cast<std::size_t>(tileCount));
    sideBySide(tileCount, [&](int i) {
        Built& b = built[std::size_t(i)];
        // Turns the running index into column and row: in a grid 3 tiles wide, tile 7 is column 1,
        // row 2.
        b.ok = m.buildTile(vertices, indices, i % m.tilesX_, i / m.tilesX_, b.data, b.size, b.error);
    });
    for (std::size_t i = 0; i < built.size(); ++i) {
        Built& b = built[i];
        // A tile without walkable ground is fine with null data, and nothing is added for it.
        // DT_TILE_FREE_DATA makes the mesh free the data later, but only once addTile() has
        // succeeded; after a failure it is still ours.
        if (b.ok && b.data &&
            dtStatusFailed(m.mesh_->addTile(b.data, b.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            b.ok = false;
            b.error = "could not load the navigation mesh";
        } else if (b.ok) {
            b.data = nullptr; // the mesh owns it now
        }
        if (!b.ok) {
            // The first failing tile in row order gives the message, so it does not depend on
            // which thread was faster. The data from this tile on is freed here; earlier tiles
            // already belong to the mesh.
            error = b.error;
            for (std::size_t j = i; j < built.size(); ++j)
                dtFree(built[j].data);
            return nullptr;
        }
    }
    // Single empty tiles are no error, so a mesh made up of nothing else is noticed only here.
    if (m.polygonCount() == 0) {
        error = "the geometry has no walkable surface for an agent of radius " +
                std::to_string(settings.agentRadius) + " and height " + std::to_string(settings.agentHeight);
        return nullptr;
    }
    m.query_ = dtAllocNavMeshQuery();
    if (!m.query_ || dtStatusFailed(m.query_->init(m.mesh_, kMaxSearchNodes))) {
        error = "could not create the path search";
        return nullptr;
    }
    // Sized once for the longest path, so that searches can write into these buffers without
    // allocating.
    m.polygonScratch_.resize(kMaxPathPolygons);
    m.cornerScratch_.resize(kMaxPathPolygons);
    m.filter_ = std::make_unique<dtQueryFilter>();
    m.filter_->setIncludeFlags(kWalkableFlag);
    m.filter_->setExcludeFlags(0);
    // The geometry's own bounds, without the margin of a cell. nearestAnywhere() sizes its widest
    // search box from them.
    m.boundsMin_ = Vec3(bmin[0], bmin[1], bmin[2]);
    m.boundsMax_ = Vec3(bmax[0], bmax[1], bmax[2]);
    return result;
}

// Takes the whole geometry as it is now, not just the changed piece, since each affected tile is
// built afresh from all triangles over it. Grid, cell size and origin stay as baked, and parts of
// the area outside the grid are ignored. Polygon numbers kept from a rebuilt tile are no longer
// valid afterwards. Returns how many tiles were rebuilt.
int NavMesh::rebuildTiles(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                          const Vec3& areaMin, const Vec3& areaMax) {
    const float tileWorld = tileWorldSize(), border = tileBorder();
    const auto range = [&](float lo, float hi, float origin, int tiles) {
        // A tile also reads a border beyond its edges, so a change close to an edge concerns the
        // neighbour too. With tiles 6.4 wide, a border of 0.6 and origin 0, a change from 6 to 7
        // gives floor(5.4 / 6.4) = 0 to floor(7.6 / 6.4) = 1.
        const int a = int(std::floor((lo - border - origin) / tileWorld));
        const int b = int(std::floor((hi + border - origin) / tileWorld));
        return std::pair{std::max(0, a), std::min(tiles - 1, b)};
    };
    // Plain names rather than structured bindings: the tile builders below capture them.
    const auto xs = range(areaMin.x, areaMax.x, origin_[0], tilesX_);
    const auto zs = range(areaMin.z, areaMax.z, origin_[2], tilesZ_);
    const int x0 = xs.first, x1 = xs.second, z0 = zs.first, z1 = zs.second;
    // Built side by side, then swapped in one after the other, row by row.
    const int columns = std::max(0, x1 - x0 + 1), count = columns * std::max(0, z1 - z0 + 1);
    std::vector<unsigned char*> data(static_cast<std::size_t>(count), nullptr);
    std::vector<int> sizes(static_cast<std::size_t>(count), 0);
    sideBySide(count, [&](int i) {
        std::string error;
        const auto at = std::size_t(i);
        if (!buildTile(vertices, indices, x0 + i % columns, z0 + i / columns, data[at], sizes[at], error))
            data[at] = nullptr; // left without surface
    });
    for (int i = 0; i < count; ++i) {
        const auto at = std::size_t(i);
        // The old tile has to go first, as Detour refuses a tile where one already stands. An
        // empty place gives reference 0, for which removeTile() does nothing.
        mesh_->removeTile(mesh_->getTileRefAt(x0 + i % columns, z0 + i / columns, 0), nullptr, nullptr);
        if (data[at] && dtStatusFailed(mesh_->addTile(data[at], sizes[at], DT_TILE_FREE_DATA, 0, nullptr)))
            dtFree(data[at]);
    }
    return count;
}

// Builds one tile's data: triangles to height field, to walkable regions, to outlines, to
// polygons, to Detour's packed form. True with null data means there is nothing to walk on; false
// sets `error`. It changes no member and writes only through its last three parameters, which is
// what lets several threads run it at once. The caller owns the data.
bool NavMesh::buildTile(const std::vector<Vec3>& vertices, const std::vector<int>& indices, int tx, int tz,
                        unsigned char*& data, int& dataSize, std::string& error) const {
    data = nullptr;
    dataSize = 0;
    const NavMeshSettings& settings = settings_;
    // False switches off Recast's logging and timers.
    rcContext context(false);
    rcConfig config{};
    config.cs = cellSize_;
    config.ch = cellHeight_;
    config.tileSize = tileCells_;
    config.borderSize = borderCells_;
    // The border is added on both sides: 64 cells with a border of 6 make a grid of 76.
    config.width = config.height = tileCells_ + 2 * borderCells_;
    const float tileWorld = tileWorldSize();
    config.bmin[0] = origin_[0] + float(tx) * tileWorld - tileBorder();
    config.bmin[2] = origin_[2] + float(tz) * tileWorld - tileBorder();
    config.bmax[0] = origin_[0] + float(tx + 1) * tileWorld + tileBorder();
    config.bmax[2] = origin_[2] + float(tz + 1) * tileWorld + tileBorder();
    config.bmin[1] = origin_[1];
    config.bmax[1] = top_;
    config.walkableSlopeAngle = settings.maxSlope;
    // From here sizes are in cells, rounded to the careful side: height and radius up, climb down.
    // With cells 0.1 high, a climb of 0.25 becomes 2. Recast needs a walkable height of at least
    // 3.
    config.walkableHeight = std::max(3, int(std::ceil(settings.agentHeight / config.ch)));
    config.walkableClimb = int(std::floor(settings.maxClimb / config.ch));
    config.walkableRadius = int(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = int(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Both areas count cells: separate patches under 8 by 8 are dropped, and regions under 20 by
    // 20 are merged into a neighbour where possible.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    config.detailSampleDist = config.cs * 6;
    config.detailSampleMaxError = config.ch;

    std::vector<int> tris;
    trianglesWithin(vertices, indices, config.bmin[0], config.bmax[0], config.bmin[2], config.bmax[2], tris);
    const int triangleCount = int(tris.size() / 3);
    // Nothing lies over this tile, which is a valid, empty result.
    if (triangleCount == 0) return true;
    // After a rebuild the geometry may reach below or above what was baked. Without widening the
    // box, Recast would clip those triangles away.
    for (int index : tris)
        config.bmin[1] = std::min(config.bmin[1], vertices[std::size_t(index)].y);
    for (int index : tris)
        config.bmax[1] = std::max(config.bmax[1], vertices[std::size_t(index)].y);
    const float* verts = &vertices[0].x;
    const int vertexCount = int(vertices.size());

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        error = "could not allocate the height field";
        return false;
    }
    std::vector<unsigned char> areas(std::size_t(triangleCount), 0);
    // Sets the area of triangles that are flat enough; the steeper ones keep 0 and still count as
    // obstacles.
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, verts, vertexCount, tris.data(),
                            triangleCount, areas.data());
    if (!rcRasterizeTriangles(&context, verts, vertexCount, tris.data(), areas.data(), triangleCount, *solid,
                              config.walkableClimb)) {
        error = "could not rasterize the triangles";
        return false;
    }
    // The order matters: the first filter makes low obstacles such as kerbs walkable, and the next
    // two then take away ledges and places with too little headroom, those newly allowed ones
    // included.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact)) {
        error = "could not build the compact height field";
        return false;
    }
    // Not needed any more, so its memory is released before the later steps take theirs.
    solid.reset();
    // Runs left to right and stops at the first failure. Eroding comes first, so that the regions
    // already keep the radius away from walls, and the regions are grown from the distance field.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, config.borderSize, config.minRegionArea,
                        config.mergeRegionArea)) {
        error = "could not build the walkable regions";
        return false;
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
        error = "could not trace the region outlines";
        return false;
    }
    // Triangles were there but no walkable region was left, which again is an empty tile and no
    // error.
    if (contours->nconts == 0) return true;
    RecastPtr<rcPolyMesh> polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) {
        error = "could not build the polygons";
        return false;
    }
    if (polygons->npolys == 0) return true;
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail)) {
        error = "could not build the surface heights";
        return false;
    }
    // Polygons refer to their vertices by 16-bit numbers, so Detour would refuse this tile;
    // checking here gives a message with the count.
    if (polygons->nverts >= 0xffff) {
        error = "the walkable surface has too many vertices for one tile (" +
                std::to_string(polygons->nverts) + ")";
        return false;
    }
    for (int i = 0; i < polygons->npolys; ++i)
        polygons->flags[i] = kWalkableFlag;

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
    // These three are in world units again, unlike the values in cells given to Recast above.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    params.tileX = tx;
    // Detour calls the second tile coordinate y; here it runs along z.
    params.tileY = tz;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds, so the tile covers just its own square
    // and meets its neighbours at the edge.
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    // The tree speeds up finding the polygons within a box, which the nearest-point searches rely
    // on.
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "could not pack the navigation mesh";
        return false;
    }
    return true;
}

std::optional<NavPoint> NavMesh::nearest(const Vec3& p, const Vec3& halfExtents) const {
    NavPoint result;
    // Detour reports success even when the box holds no polygon and then leaves the number 0, so
    // both have to be checked.
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &halfExtents.x, filter_.get(), &result.polygon,
                                               &result.position.x)) ||
        result.polygon == 0)
        return std::nullopt;
    return result;
}

std::optional<NavPoint> NavMesh::nearestAnywhere(const Vec3& p) const {
    // Tries a small box first, as that is cheap and usually enough: a radius of 0.3 gives a reach
    // of 2, a radius of 1 gives 4. Only when it is empty does the box grow to hold the whole mesh.
    // With bounds of 0 to 10 and p at 12, the half size is max(12, 2) + 1 = 13.
    const float reach = std::max(2.0f, settings_.agentRadius * 4);
    if (auto near = nearest(p, Vec3(reach, settings_.agentHeight, reach))) return near;
    // A box around `p` that holds the whole mesh.
    const Vec3 extents = glm::max(glm::abs(p - boundsMin_), glm::abs(p - boundsMax_)) + Vec3(1);
    return nearest(p, extents);
}

std::optional<NavPoint> NavMesh::under(const Vec3& p, float horizontalTolerance) const {
    const float vertical = settings_.agentHeight * 0.5f;
    auto point = nearest(p, Vec3(horizontalTolerance, vertical, horizontalTolerance));
    // The search box is square, so its corners lie about 1.4 times the tolerance away; the
    // distance is therefore measured again, with a little room for rounding. Half the agent's
    // height up or down keeps a floor above or below from being taken.
    if (!point || horizontalDistance(point->position, p) > horizontalTolerance + 1e-4f ||
        std::abs(point->position.y - p.y) > vertical)
        return std::nullopt;
    return point;
}

std::optional<NavPath> NavMesh::findPath(const Vec3& start, const Vec3& goal) const {
    // The start must lie on the surface within the agent's radius, whereas the goal may be
    // anywhere and is moved to the nearest point.
    auto from = under(start, settings_.agentRadius);
    if (!from) return std::nullopt;
    return findPath(*from, goal);
}

std::optional<NavPath> NavMesh::findPath(const NavPoint& start, const Vec3& goal) const {
    NavPath path;
    if (!findPath(start, goal, path)) return std::nullopt;
    return path;
}

// Returns true for a partial path too, so callers that must arrive have to look at `complete`. On
// false the path is empty.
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
    // Finds the chain of polygons from start to goal; the corners are worked out from it
    // afterwards.
    const dtStatus status =
        query_->findPath(start.polygon, target->polygon, &start.position.x, &target->position.x,
                         filter_.get(), polygonScratch_.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return false;
    path.polygons.assign(polygonScratch_.begin(), polygonScratch_.begin() + count);
    // Detour marks a search that could not reach the goal as partial. The comparison of the last
    // polygon also catches a chain cut off at kMaxPathPolygons.
    path.complete = !dtStatusDetail(status, DT_PARTIAL_RESULT) && path.polygons.back() == target->polygon;
    Vec3 end = target->position;
    if (!path.complete) {
        // The goal lies beyond reach: stop at the point of the last polygon nearest to it.
        query_->closestPointOnPoly(path.polygons.back(), &goal.x, &end.x, nullptr);
    }
    straightPath(start.position, end, path.polygons.data(), count, path.corners);
    // Clears the polygons as well, so that a failed search never leaves half a path behind.
    if (path.corners.empty()) {
        path.polygons.clear();
        path.complete = false;
        return false;
    }
    return true;
}

std::optional<float> NavMesh::pathLength(const Vec3& start, const Vec3& goal) const {
    auto path = findPath(start, goal);
    // A partial path has a length too, but it would make a goal out of reach look close, so it
    // gives no value.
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
    // Checking the count first keeps an empty chain from Detour. The last argument, 0, asks only
    // for the corners where the path turns, plus its two ends, and not for a point at each polygon
    // edge crossed.
    if (count <= 0 ||
        dtStatusFailed(query_->findStraightPath(&start.x, &end.x, polygons, count, &cornerScratch_[0].x,
                                                nullptr, nullptr, &cornerCount, kMaxPathPolygons, 0)))
        return;
    // Copies only the corners found, as the rest of the scratch buffer holds leftovers of earlier
    // searches.
    out.assign(cornerScratch_.begin(), cornerScratch_.begin() + cornerCount);
}

} // namespace hex

// Meshes from glTF 2.0 model files: what a good file gives, what a bad name, file or mesh is told as, and
// the mesh named by a scene. Each case writes a small binary glTF (a quad) into a folder of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_file.h"

using namespace hex;

namespace {

// The quad's data: positions (4 x 3 floats), normals (4 x 3), uvs (4 x 2), six 16-bit indices, six 8-bit.
std::vector<unsigned char> quadData() {
    // The corners go round a unit square in the plane z = 0, so every normal across it points
    // along z.
    const float pos[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const float nor[] = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
    const float uv[] = {0, 0, 1, 0, 1, 1, 0, 1};
    // Two triangles, 0 1 2 and 0 2 3, share the diagonal from corner 0 to corner 2.
    const std::uint16_t i16[] = {0, 1, 2, 0, 2, 3};
    const std::uint8_t i8[] = {0, 1, 2, 0, 2, 3, 0, 0}; // padded to 4
    std::vector<unsigned char> b;
    // Bytes are appended as they lie in memory. glTF data is little-endian, so this needs a
    // little-endian machine, as does u32 in writeGlb.
    auto put = [&](const void* p, std::size_t n) {
        b.insert(b.end(), (const unsigned char*)p, (const unsigned char*)p + n);
    };
    // The order and sizes fix the offsets in quadDocument: 0, then 48, 96, 128 and 140. Change one
    // and the buffer views there must follow.
    put(pos, sizeof pos), put(nor, sizeof nor), put(uv, sizeof uv), put(i16, sizeof i16), put(i8, sizeof i8);
    return b; // 48 + 48 + 32 + 12 + 8 = 148 bytes
}

// A glTF document over quadData() whose one mesh "Quad" has the given primitive (JSON text).
std::string quadDocument(const std::string& primitive) {
    // Primitives name accessors by position: 0 positions, 1 normals, 2 texture coordinates, 3 the
    // 16-bit indices, 4 the 8-bit ones. Accessor 5 is wrong on purpose: five positions need 60
    // bytes and its view has 48. Good meshes load with it present, since they do not use it.
    return R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 148}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48}, {"buffer": 0, "byteOffset": 48, "byteLength": 48},
                      {"buffer": 0, "byteOffset": 96, "byteLength": 32}, {"buffer": 0, "byteOffset": 128, "byteLength": 12},
                      {"buffer": 0, "byteOffset": 140, "byteLength": 8}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
                    {"bufferView": 1, "componentType": 5126, "count": 4, "type": "VEC3"},
                    {"bufferView": 2, "componentType": 5126, "count": 4, "type": "VEC2"},
                    {"bufferView": 3, "componentType": 5123, "count": 6, "type": "SCALAR"},
                    {"bufferView": 4, "componentType": 5121, "count": 6, "type": "SCALAR"},
                    {"bufferView": 0, "componentType": 5126, "count": 5, "type": "VEC3"}],
      "meshes": [{"name": "Quad", "primitives": [)" +
           primitive + R"(]}]})";
}

// Writes the binary container: a 12-byte header, then a JSON chunk and a binary chunk, each led by
// its length and type in 8 bytes. The JSON is taken by value because it is padded here.
void writeGlb(const std::filesystem::path& file, std::string json, const std::vector<unsigned char>& bin) {
    // Chunks must end on a multiple of 4 bytes. JSON is padded with spaces, which a parser skips,
    // and binary data with zeros; the 148 bytes of the quad need none.
    while (json.size() % 4)
        json += ' ';
    std::vector<unsigned char> b = bin;
    while (b.size() % 4)
        b.push_back(0);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    // The total counts the header and both chunks after padding: for the quad, 12 + 8 + 8 + 148 =
    // 176 bytes plus the JSON.
    out.write("glTF", 4), u32(2), u32(std::uint32_t(12 + 8 + json.size() + 8 + b.size()));
    u32(std::uint32_t(json.size())), out.write("JSON", 4),
        out.write(json.data(), std::streamsize(json.size()));
    // The length 4 is given explicitly because the zero byte is part of the chunk's type.
    u32(std::uint32_t(b.size())), out.write("BIN\0", 4),
        out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Gives each test its own asset root with a models folder inside. Tests write into root / "models"
// but pass root to the loader, whose names leave the folder out. TearDown also runs after a failed
// assertion, so the files do not pile up.
struct ModelFileTest : ::testing::Test {
    std::filesystem::path root;
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("model_file_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "models");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
};

} // namespace

TEST_F(ModelFileTest, ReadsTheTrianglesOfAMesh) {
    struct Case {
        const char* what;
        const char* primitive;
        std::size_t triangles;
    } cases[] = {
        {"normals, texture coordinates, 16-bit indices",
         R"({"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3, "mode": 4})", 2},
        {"positions alone, 8-bit indices, mode left out", R"({"attributes": {"POSITION": 0}, "indices": 4})",
         2},
    };
    // Numbers the files, quad0.glb and quad1.glb. A mesh is shared by name, so reusing one name
    // could hand the second case the first case's mesh.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = "quad" + std::to_string(n++) + ".glb";
        writeGlb(root / "models" / file, quadDocument(c.primitive), quadData());
        std::string error;
        auto mesh = loadModelMesh(root, file + "/Quad", error);
        ASSERT_NE(mesh, nullptr) << error;
        EXPECT_EQ(mesh->triangleCount(), c.triangles);
        // Four and not six: the indices are kept, and the triangles share their corners. The next
        // line needs the third vertex to exist.
        ASSERT_EQ(mesh->vertices.size(), 4u);
        EXPECT_EQ(mesh->vertices[2].position, Vec3(1, 1, 0));
        // From the file or, missing there, from the triangles: unit length, across the quad.
        for (const Vertex& v : mesh->vertices)
            EXPECT_NEAR(std::fabs(v.normal.z), 1, 1e-5);
        EXPECT_EQ(mesh->assetName(), file + "/Quad");
    }
    std::string error;
    // Compares pointers, not contents: loading the same name again must give the same object.
    EXPECT_EQ(loadModelMesh(root, "quad0.glb/Quad", error), loadModelMesh(root, "quad0.glb/Quad", error))
        << "one mesh for every renderer that names it";
}

TEST_F(ModelFileTest, TellsWhatIsWrongWithANameAFileOrAMesh) {
    // Rows with an empty document and a good file name use this file, so their failure comes from
    // the name alone.
    writeGlb(root / "models" / "good.glb",
             quadDocument(R"({"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 3, "mode": 4})"),
             quadData());
    // A row checks one fragment, hence good.glb/Hand twice for two parts of its message. Mode 1 is
    // lines. In past.glb five positions reach beyond the view; five is no multiple of 3 either,
    // but the range is what must be reported. In four.glb no indices are given, so the four
    // positions themselves would have to form triangles.
    struct Case {
        const char* name;
        std::string document; // written as the name's file when not empty
        const char* error;
    } cases[] = {
        {"good.glb/Hand", "", "no mesh \"Hand\" in "},
        {"good.glb/Hand", "", "(meshes: Quad)"},
        {"absent.glb/Quad", "", "no model file "},
        {"../models/good.glb/Quad", "", "must be FILE/MESH"},
        {".good.glb/Quad", "", "must be FILE/MESH"},
        {"good.glb/", "", "must be FILE/MESH"},
        {"lines.glb/Quad", quadDocument(R"({"attributes": {"POSITION": 0}, "mode": 1})"), "is not triangles"},
        {"past.glb/Quad", quadDocument(R"({"attributes": {"POSITION": 5}})"), "reaching past its buffer"},
        {"four.glb/Quad", quadDocument(R"({"attributes": {"POSITION": 0}})"), "not a multiple of 3"},
        {"bare.glb/Quad", quadDocument(R"({"attributes": {"NORMAL": 1}})"), "without positions"},
        {"text.glb/Quad", "this is not glTF", "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The part before the first slash: "past.glb/Quad" gives "past.glb". For
        // "../models/good.glb/Quad" it is "..", which does no harm because that row writes no
        // file.
        const std::string file = std::string(c.name).substr(0, std::string(c.name).find('/'));
        if (!c.document.empty()) {
            // A leading brace marks a glTF document to be wrapped as binary. Other text is written
            // as it is, so that the file lacks even the container's header.
            if (c.document[0] == '{')
                writeGlb(root / "models" / file, c.document, quadData());
            else
                std::ofstream(root / "models" / file) << c.document;
        }
        // A new string for each row, so a message left from the row before cannot match.
        std::string error;
        auto mesh = loadModelMesh(root, c.name, error);
        EXPECT_EQ(mesh, nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // An index past the vertices.
    std::vector<unsigned char> data = quadData();
    // The 16-bit indices start at byte 128, so byte 138 is the low byte of the sixth. It turns the
    // index 3 into 9, while the quad has vertices 0 to 3.
    data[128 + 2 * 5] = 9;
    writeGlb(root / "models" / "index.glb", quadDocument(R"({"attributes": {"POSITION": 0}, "indices": 3})"),
             data);
    std::string error;
    EXPECT_EQ(loadModelMesh(root, "index.glb/Quad", error), nullptr);
    EXPECT_NE(error.find("an index past its vertices"), std::string::npos) << error;
}

TEST_F(ModelFileTest, ASceneNamesAModelsMesh) {
    writeGlb(root / "models" / "quad.glb",
             quadDocument(R"({"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 3})"), quadData());
    // The world's asset root is the folder given to loadModelMesh in the other tests, so a scene
    // names a model in the same FILE/MESH form.
    World world{WorldOptions{.assetRoot = root, .echoLog = false}};
    const auto file = root / "scene.json";
    std::ofstream(file) << R"({"objects": [
        {"name": "Broken", "components": [{"class": "MeshRenderer", "mesh": "quad.glb/Lid"}]}]})";
    const auto errors = world.loadSceneFile(file, "Test");
    // The file itself is good and just the mesh is missing, which must give one error naming both
    // the object and the mesh.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Broken"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("no mesh \"Lid\""), std::string::npos) << errors[0];
    // Opening the stream again empties the file first, so this scene replaces the broken one. The
    // same world then loads it, which shows that the earlier failure does not block a later load.
    std::ofstream(file) << R"({"objects": [
        {"name": "Panel", "components": [{"class": "MeshRenderer", "mesh": "quad.glb/Quad"}]}]})";
    ASSERT_TRUE(world.loadSceneFile(file, "Test").empty());
    const SceneObject* panel = world.findByName("Panel");
    ASSERT_NE(panel, nullptr);
    const auto* r = panel->get<MeshRenderer>();
    ASSERT_NE(r->mesh, nullptr);
    EXPECT_EQ(r->mesh->triangleCount(), 2u);
}

/*
 * Turns glTF meshes into Mesh objects and keeps each file it has read. loadModelMesh splits and
 * checks the name, then looks in its cache or calls readModel, which parses the file and converts
 * all its meshes through addPrimitive. The helpers below it return an error text, empty for
 * success, worded to follow the mesh's name in a sentence. A file is taken whole or not at all:
 * one mesh that cannot be converted fails the file.
 */
#include "engine/render/model_file.h"

#include <cstring>
#include <map>
#include <tiny_gltf.h>

#include "engine/render/mesh.h"

namespace hex {

namespace {

// What a model file gives: its meshes by name, or why it gave none.
struct ModelFile {
    std::map<std::string, std::shared_ptr<Mesh>> meshes;
    // Empty when the file was read; loadModelMesh decides by this, since a file without meshes is
    // no error.
    std::string error;
};

// Keeps the name to a file directly in models/: no separators, and no leading dot, which rules out
// ".." as well as hidden files.
bool plainFileName(const std::string& file) {
    if (file.empty() || file.size() > 128 || file[0] == '.') return false;
    for (char ch : file) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                           ch == '_' || ch == '-' || ch == '.';
        if (!plain) return false;
    }
    return true;
}

// The elements of an accessor, checked to lie inside its buffer. `components` floats or one index each.
struct View {
    // Points into the buffer of the tinygltf model, so a View must not outlive that model.
    const unsigned char* data = nullptr;
    std::size_t count = 0, stride = 0;
    int componentType = 0;
};

// Follows accessor, buffer view and buffer, checking each index before using it. `out` is written
// only on success.
std::string viewOf(const tinygltf::Model& m, int accessorIndex, int type, View& out) {
    if (accessorIndex < 0 || std::size_t(accessorIndex) >= m.accessors.size()) return "names no accessor";
    const tinygltf::Accessor& a = m.accessors[std::size_t(accessorIndex)];
    if (a.type != type) return "has accessor " + std::to_string(accessorIndex) + " of another type";
    if (a.sparse.isSparse) return "has a sparse accessor (not read)";
    if (a.bufferView < 0 || std::size_t(a.bufferView) >= m.bufferViews.size())
        return "has an accessor without data";
    const tinygltf::BufferView& bv = m.bufferViews[std::size_t(a.bufferView)];
    if (bv.buffer < 0 || std::size_t(bv.buffer) >= m.buffers.size())
        return "has a buffer view without a buffer";
    const std::vector<unsigned char>& buffer = m.buffers[std::size_t(bv.buffer)].data;
    const int size = tinygltf::GetComponentSizeInBytes(std::uint32_t(a.componentType)) *
                     tinygltf::GetNumComponentsInType(std::uint32_t(a.type));
    // The distance between elements: the element's own size when the view states no stride, more
    // when attributes are interleaved. tinygltf gives -1 for one it cannot accept.
    const int stride = a.ByteStride(bv);
    if (size <= 0 || stride <= 0) return "has an accessor of an unknown component type";
    const std::size_t start = bv.byteOffset + a.byteOffset;
    // The last element needs only its own size, not a full stride: 3 positions of 12 bytes with
    // stride 16 end at 16 * 2 + 12 = 44, not 48. An empty accessor is handled apart because count
    // - 1 would wrap round.
    const std::size_t end =
        a.count == 0 ? start : start + std::size_t(stride) * (a.count - 1) + std::size_t(size);
    if (end > bv.byteOffset + bv.byteLength || end > buffer.size())
        return "has accessor " + std::to_string(accessorIndex) + " reaching past its buffer";
    out = {buffer.data() + start, a.count, std::size_t(stride), a.componentType};
    return {};
}

// Copied by bytes because the address in the buffer need not be aligned for T.
template <class T> T read(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Unpacks an accessor into a tight array, n floats per element whatever the stride. `n` must be
// the component count of `type`, 3 for VEC3 and 2 for VEC2.
std::string floats(const tinygltf::Model& m, int accessor, int type, std::size_t n, std::vector<float>& out) {
    View v;
    if (std::string e = viewOf(m, accessor, type, v); !e.empty()) return e;
    if (v.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
        return "has a vertex attribute that is not of floats";
    out.resize(v.count * n);
    for (std::size_t i = 0; i < v.count; ++i)
        for (std::size_t k = 0; k < n; ++k)
            out[i * n + k] = read<float>(v.data + i * v.stride + k * sizeof(float));
    return {};
}

// One primitive's triangles added to the mesh.
std::string addPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& p, Mesh& mesh) {
    // A mode of -1 is one left unset, taken as triangles, the glTF default.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return "has a primitive that is not triangles";
    const auto position = p.attributes.find("POSITION");
    if (position == p.attributes.end()) return "has a primitive without positions";
    std::vector<float> pos, nor, uv;
    if (std::string e = floats(m, position->second, TINYGLTF_TYPE_VEC3, 3, pos); !e.empty()) return e;
    const std::size_t count = pos.size() / 3;
    if (auto it = p.attributes.find("NORMAL"); it != p.attributes.end()) {
        if (std::string e = floats(m, it->second, TINYGLTF_TYPE_VEC3, 3, nor); !e.empty()) return e;
        // Positions, normals and texture coordinates are later read with one vertex number, so
        // their counts must agree.
        if (nor.size() != pos.size()) return "has normals of another count than its positions";
    }
    if (auto it = p.attributes.find("TEXCOORD_0"); it != p.attributes.end()) {
        if (std::string e = floats(m, it->second, TINYGLTF_TYPE_VEC2, 2, uv); !e.empty()) return e;
        if (uv.size() / 2 != count) return "has texture coordinates of another count than its positions";
    }
    std::vector<unsigned> indices;
    if (p.indices >= 0) {
        View v;
        if (std::string e = viewOf(m, p.indices, TINYGLTF_TYPE_SCALAR, v); !e.empty()) return e;
        indices.resize(v.count);
        for (std::size_t i = 0; i < v.count; ++i) {
            const unsigned char* at = v.data + i * v.stride;
            switch (v.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                indices[i] = read<std::uint8_t>(at);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                indices[i] = read<std::uint16_t>(at);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                indices[i] = read<std::uint32_t>(at);
                break;
            default:
                return "has indices that are not unsigned whole numbers";
            }
            // Indices are held against this primitive's own vertices before any of them is used to
            // reach into the mesh.
            if (indices[i] >= count) return "has an index past its vertices";
        }
    } else {
        // Without indices the vertices are used in order, each three making a triangle.
        for (std::size_t i = 0; i < count; ++i)
            indices.push_back(unsigned(i));
    }
    if (indices.size() % 3 != 0) return "has a primitive whose index count is not a multiple of 3";

    // All checks are done by now, so a primitive that fails adds nothing to the mesh. Indices in
    // the file start at 0 for each primitive and are shifted by this: after a first primitive of
    // 100 vertices, index 5 of the second becomes 105.
    const auto base = unsigned(mesh.vertices.size());
    for (std::size_t i = 0; i < count; ++i) {
        Vertex vx;
        vx.position = {pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]};
        // Zero is the starting sum for the normals worked out below.
        vx.normal = nor.empty() ? Vec3(0) : Vec3{nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]};
        vx.uv = uv.empty() ? Vec2(0) : Vec2{uv[i * 2], uv[i * 2 + 1]};
        mesh.vertices.push_back(vx);
    }
    if (nor.empty()) {
        // No normals in the file: each vertex gets the mean of its triangles' (weighted by their area).
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            // These pointers hold because the vertex array does not grow in this loop.
            Vertex* v[3] = {&mesh.vertices[base + indices[t]], &mesh.vertices[base + indices[t + 1]],
                            &mesh.vertices[base + indices[t + 2]]};
            // The cross product is left at its own length, twice the triangle's area, and that
            // gives the weighting: right triangles with legs of 1 and of 2 add vectors of length 1
            // and 4.
            const Vec3 n = glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
            for (Vertex* x : v)
                x->normal += n;
        }
        for (std::size_t i = base; i < mesh.vertices.size(); ++i) {
            const float l = glm::length(mesh.vertices[i].normal);
            // A vertex in no triangle, or only in triangles without area, has a zero sum; it gets
            // a normal straight up instead of a division by zero.
            mesh.vertices[i].normal = l > 0 ? mesh.vertices[i].normal / l : Vec3(0, 1, 0);
        }
    }
    for (unsigned i : indices)
        mesh.indices.push_back(base + i);
    return {};
}

ModelFile readModel(const std::filesystem::path& file, const std::string& fileName) {
    ModelFile out;
    // With an error code the check does not throw; a path that cannot be examined is reported as
    // no file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        out.error = "no model file " + file.string();
        return out;
    }
    // The picture callback returns true without decoding, so tinygltf goes on with the model.
    tinygltf::TinyGLTF reader;
    // Pictures in a model are not used: the renderer's textures are its recipes.
    reader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int,
                             const unsigned char*, int, void*) { return true; },
                          nullptr);
    tinygltf::Model model;
    std::string err, warn;
    // Only the exact ending ".glb" is read as binary; any other name is read as glTF text.
    const bool binary = file.extension() == ".glb";
    const bool ok = binary ? reader.LoadBinaryFromFile(&model, &err, &warn, file.string())
                           : reader.LoadASCIIFromFile(&model, &err, &warn, file.string());
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' '))
            err.pop_back();
        out.error =
            "model file " + file.string() + " cannot be read: " + (err.empty() ? "not glTF 2.0" : err);
        return out;
    }
    for (const tinygltf::Mesh& gm : model.meshes) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = fileName + "/" + gm.name;
        for (const tinygltf::Primitive& p : gm.primitives) {
            if (std::string e = addPrimitive(model, p, *mesh); !e.empty()) {
                out.meshes.clear();
                out.error = "model file " + file.string() + ": mesh \"" + gm.name + "\" " + e;
                return out;
            }
        }
        // When two meshes in a file share a name, the later one replaces the earlier.
        out.meshes[gm.name] = std::move(mesh);
    }
    return out;
}

} // namespace

bool isModelMeshName(const std::string& name) {
    return name.find('/') != std::string::npos;
}

std::shared_ptr<Mesh> loadModelMesh(const std::filesystem::path& assetRoot, const std::string& name,
                                    std::string& error) {
    // Split at the first '/', so "a.glb/Arm/Left" asks for mesh "Arm/Left" of a.glb. Without a '/'
    // the mesh name is empty and the name is refused.
    const auto slash = name.find('/');
    const std::string fileName = name.substr(0, slash),
                      meshName = slash == std::string::npos ? "" : name.substr(slash + 1);
    if (!plainFileName(fileName) || meshName.empty()) {
        error = "the mesh name \"" + name +
                "\" must be FILE/MESH, FILE a file of models/ (letters, digits, '_', '-', '.')";
        return nullptr;
    }
    // Read once for every renderer and every world that names one of its meshes.
    static std::map<std::filesystem::path, ModelFile> files;
    // The asset root is part of the key, so equal file names under two roots stay apart. A file
    // read successfully is not read again, even if it changes on disk.
    const std::filesystem::path path = assetRoot / "models" / fileName;
    auto it = files.find(path);
    if (it == files.end()) {
        ModelFile read = readModel(path, fileName);
        if (!read.error.empty()) { // not kept: the file may be mended and named again
            error = read.error;
            return nullptr;
        }
        it = files.emplace(path, std::move(read)).first;
    }
    const ModelFile& model = it->second;
    if (auto m = model.meshes.find(meshName); m != model.meshes.end()) return m->second;
    // A wrong mesh name leaves the file cached; the error lists the names it does hold.
    std::string all;
    for (const auto& [n, m] : model.meshes)
        all += (all.empty() ? "" : ", ") + n;
    error = "no mesh \"" + meshName + "\" in " + path.string() + " (meshes: " + all + ")";
    return nullptr;
}

} // namespace hex

#pragma once
// Meshes read from glTF 2.0 model files (through tinygltf): a scene names one as "FILE/MESH", FILE a
// `.glb` or `.gltf` file in the asset root's `models/` folder and MESH the name of a mesh in it
// ("witch.glb/Head"). The mesh's triangles are read as the file holds them, in the mesh's own frame (no
// node's transform is applied: the scene places the part), every primitive of the mesh in one Mesh.
#include <filesystem>
#include <memory>
#include <string>

namespace hex {

class Mesh;

// True for a name of the "FILE/MESH" form (the primitives have no '/').
bool isModelMeshName(const std::string& name);

// The mesh, shared by every renderer that names it (a file is read once for all its meshes); nullptr and
// an error naming the file and the mesh when the name, the file or the mesh is not right.
std::shared_ptr<Mesh> loadModelMesh(const std::filesystem::path& assetRoot, const std::string& name,
                                    std::string& error);

} // namespace hex

// The model reader on any file, as a binary (.glb) and as a text (.gltf) glTF: a file it cannot
// use is an error naming the file, never a crash, and a model it accepts bakes into meshes whose
// indices stay within their vertices, and whose skins bend to any moment of any of its clips
// with every joint found.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "platform/render/Model.h"
#include "platform/render/SkinnedMesh.h"

namespace {

void readAndBake(const std::string& path) {
  std::shared_ptr<engine::Model> model;
  try {
    model = engine::Model::read(path, "Fuzz");
  } catch (const std::runtime_error& e) {
    fuzz::require(std::string(e.what()).find(path) != std::string::npos, "a refused model names its file");
    return;
  }
  std::shared_ptr<const engine::PartedMesh> mesh = model->bake();
  fuzz::require(mesh != nullptr, "a model bakes");
  for (uint32_t i : mesh->data.indices) fuzz::require(i < mesh->data.vertices.size(), "a baked index names a vertex");
  for (const engine::MeshPart& p : mesh->parts)
    fuzz::require(size_t(p.firstIndex) + p.indexCount <= mesh->data.indices.size(), "a part lies within its indices");
  for (const engine::ModelNode& node : model->nodes()) {
    std::shared_ptr<const engine::SkinnedMesh> skinned = model->bakeSkinned(node.name);
    if (!skinned) continue;
    std::vector<engine::NodeTRS> pose = model->restPose();
    for (const engine::ModelAnimation& clip : model->animations())
      for (float at : {-1.0f, 0.0f, clip.duration * 0.37f, clip.duration, clip.duration + 1}) clip.apply(at, pose);
    engine::PartedMesh posed;
    skinned->poseInto(*model, pose, posed);
    fuzz::require(posed.data.vertices.size() == skinned->rest.data.vertices.size(), "a posed mesh keeps its vertices");
    for (uint32_t i : posed.data.indices) fuzz::require(i < posed.data.vertices.size(), "a posed index names a vertex");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string folder = fuzz::scratchFolder();
  for (const char* name : {"/Fuzz.glb", "/Fuzz.gltf"}) {
    fuzz::writeFile(folder + name, input);
    readAndBake(folder + name);
  }
  return 0;
}

#pragma once
// One frame's picture as plain data: what the render back end draws. Built from the scene's
// cameras, renderers, light, particles and settings by RenderSystem, so that the GL code never
// walks scene objects and headless tests can check what would be drawn.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace engine {

class Material;
struct PartedMesh;

struct RenderView {
  Matrix4 worldToCamera{1};
  Vector3 position{0, 0, 0};
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 1000;
  float depth = 0;
  Camera::ClearFlags clearFlags = Camera::ClearFlags::Skybox;
  Color background;
  int cullingMask = -1;
};

struct RenderItem {
  std::string mesh;                          // a built-in mesh, when modelMesh is null
  std::shared_ptr<const PartedMesh> modelMesh;  // a model's geometry; `part` is the run drawn
  int part = 0;
  std::shared_ptr<const PartedMesh> farMesh;  // drawn in place of modelMesh when small on screen (DetailLevel.h)
  Matrix4 localToWorld{1};
  std::shared_ptr<const Material> material;  // null: plain white
  bool castShadows = true;
  bool receiveShadows = true;
  bool isStatic = false;  // never moves (the merged static pieces): its shadow may be kept between frames
  int layer = 0;
  // Set when modelMesh is posed on demand (a skinned character): brings its vertices to this
  // frame's pose. The back end calls it for the items it draws (or casts into the shadow map)
  // before it reads the mesh; one it leaves out stays in its last pose. Calls after the first
  // in a frame do nothing.
  std::function<void()> pose;
};

struct RenderLight {
  bool present = false;
  Vector3 direction{0.3f, -1, 0.4f};  // where the light travels (world)
  Color color = Color::white();
  float intensity = 1;
  bool shadows = false;
  float shadowStrength = 0.75f;
};

struct RenderParticle {
  Vector3 position;
  float size = 1;
  Color color;
};

struct RenderParticleBatch {
  std::vector<RenderParticle> particles;
  bool additive = false;
  int layer = 0;
};

// Ground strips (skid marks) as triangles; `across` runs from -1 at one edge to 1 at the other,
// for the soft edges.
struct RenderStripVertex {
  Vector3 position;
  float across = 0;
  Color color;
};

struct RenderStripBatch {
  std::vector<RenderStripVertex> vertices;  // three per triangle
  int layer = 0;
};

struct RenderFrame {
  std::vector<RenderView> views;  // lowest depth first
  std::vector<RenderItem> items;
  RenderLight light;
  RenderSettingsValues settings;
  std::vector<RenderParticleBatch> particles;  // one batch per blend mode and layer
  std::vector<RenderStripBatch> strips;        // one batch per layer
  int quality = 2;
};

/// Draws frames; the windowed GL renderer is one. Headless runs have none.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void draw(const RenderFrame& frame) = 0;
};

}  // namespace engine

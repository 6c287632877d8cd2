#pragma once
// The OpenGL 3.3 renderer of the windowed game. Each frame it draws every camera's view, lowest
// depth first: the sun's shadow map (once, for the first camera that clears the screen), opaque
// surfaces near to far, the sky in the gaps they leave, then see-through surfaces and particles
// back to front. Quality level 0 draws
// at 70 % of the window's resolution without shadows, level 1 at full resolution with a plain
// shadow map, level 2 adds a larger, filtered shadow map and 4x multisampling (on software
// OpenGL neither the multisampling nor the 2x2 filter of shadow lookups, which cost several
// times the frame there; one lookup is itself filtered). Small pieces end at a draw distance
// per level. The UI is drawn last, at the
// window's resolution, by the overlay callback.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/window/GLMeshCache.h"
#include "platform/window/GLTextureCache.h"
#include "platform/window/ShadowMap.h"
#include "platform/window/SkyRamp.h"

namespace engine {

class GLShader;

class GLRenderer final : public RenderBackend {
 public:
  struct Stats {
    int views = 0;
    int drawCalls = 0;
    int triangles = 0;  // of the views' surfaces (not the shadow map's)
    int culled = 0;
    int fogged = 0;  // of the culled: wholly beyond what the fog lets be seen (FogReach.h)
    int farDetail = 0;  // drawn from their far models, being a few pixels on screen (DetailLevel.h)
    int shadowCasters = 0;  // drawn into the shadow map this frame
    bool shadowStaticDrawn = false;  // the static casters among them (the kept depth did not serve)
    int shadowReceivers = 0;  // draws that look their shadow up (the others lie wholly outside the map)
    int particles = 0;
    int handOvers = 0;  // opaque draws flushed to a software rasteriser before the frame's end
    float renderScale = 1;
    int renderWidth = 0, renderHeight = 0;  // the 3D picture's pixels, before it is scaled to the window
    int shadowMapSize = 0;                  // texels on a side; 0: no shadows drawn
  };

  /// Needs a current OpenGL 3.3 core context; throws std::runtime_error when a shader fails.
  explicit GLRenderer(const std::string& contentDir);
  ~GLRenderer() override;

  /// The size of the window's drawable area in pixels.
  void setScreenSize(int width, int height);
  /// Drawn after the 3D views, at full resolution (the UI).
  void setOverlay(std::function<void()> overlay) { overlay_ = std::move(overlay); }
  /// Called as a frame starts to draw, before anything is drawn (the window shows the last one).
  void setBeforeDraw(std::function<void()> beforeDraw) { beforeDraw_ = std::move(beforeDraw); }
  GLTextureCache& textures() { return textures_; }
  /// Whether pieces the fog hides are left out (on; tests compare the picture without it).
  void setFogCulling(bool on) { fogCulling_ = on; }
  /// Whether the static casters' shadow depth is kept between frames (on; tests compare the
  /// picture drawn with every caster every frame).
  void setShadowCaching(bool on) { shadowMap_.setCaching(on); }
  const ShadowMap& shadowMap() const { return shadowMap_; }

  void draw(const RenderFrame& frame) override;
  const Stats& lastStats() const { return stats_; }

 private:
  struct Prepared;
  void ensureTarget(int width, int height, int samples);
  void drawView(const RenderFrame& frame, const RenderView& view, const std::vector<Prepared>& items, int w, int h,
                bool shadowed);
  // The phases of one view, in order.
  Matrix4 clearView(const RenderView& view, int w, int h);  // returns the view-projection
  void beginViewUniforms(const RenderFrame& frame, const RenderView& view, const Matrix4& viewProj, bool shadowed);
  // Far versions it swaps in go to `farCopies`, which must have room for one per item.
  void collectVisible(const RenderView& view, const Matrix4& viewProj, const std::vector<Prepared>& items,
                      std::vector<Prepared>& farCopies, std::vector<const Prepared*>& opaque,
                      std::vector<const Prepared*>& seeThrough);
  void drawOpaque(const std::vector<const Prepared*>& opaque, bool shadowed);
  void drawSeeThrough(const std::vector<const Prepared*>& seeThrough, bool shadowed);
  // Also marks the items whose bounds reach into the map (the others look no shadow up).
  void drawShadows(const RenderFrame& frame, const RenderView& view, std::vector<Prepared>& items,
                   unsigned framebuffer, int w, int h);
  void drawSky(const RenderFrame& frame, const Matrix4& viewProj, const Vector3& cameraPosition);
  void drawParticles(const RenderFrame& frame, const RenderView& view, const Matrix4& viewProj);
  /// The particle program with the view's uniforms and the see-through depth and blend state.
  void useParticleProgram(const RenderFrame& frame, const RenderView& view, const Matrix4& viewProj);
  void drawStrips(const RenderFrame& frame, const RenderView& view, const Matrix4& viewProj);
  static void drawRun(const Prepared& p);
  void setSurface(const Prepared& item, bool shadowed);
  // Bends the meshes posed on demand (RenderItem::pose) that this frame may draw.
  void poseDrawnMeshes(const RenderFrame& frame);
  // The surface program for this frame's quality and fog with the item's shadow filter,
  // lighting and texture (or none: plain colour), in use and with this view's uniforms set.
  GLShader& useSurface(int shadowTaps, bool lit, bool textured);
  void setViewUniforms(GLShader& shader);

  // One surface program per variant, compiled when first needed.
  struct SurfaceProgram {
    std::unique_ptr<GLShader> shader;
    int viewStamp = -1;  // the view whose uniforms it holds
  };
  std::map<int, SurfaceProgram> surfaces_;
  GLShader* surface_ = nullptr;  // in use
  // What the surface programs need of the view being drawn.
  struct ViewState {
    const RenderFrame* frame = nullptr;
    const RenderView* view = nullptr;
    Matrix4 viewProj{1};
    bool shadowed = false;
    int fogMode = 0;
    int stamp = 0;
  } viewState_;
  // Scales the smaller picture of the lower levels up to the window.
  void drawUpscale();
  std::unique_ptr<GLShader> shadow_, sky_, particle_, upscale_;
  GLMeshCache meshes_;
  GLTextureCache textures_;
  ShadowMap shadowMap_;
  unsigned emptyVao_ = 0;
  unsigned skyRamp_ = 0;                     // the sky's gradient (SkyRamp.h)
  std::optional<SkyColours> skyRampColours_;  // what it holds
  unsigned particleVao_ = 0, particleVbo_ = 0;
  unsigned targetFbo_ = 0, targetColor_ = 0, targetDepth_ = 0;
  unsigned targetTexture_ = 0;  // the colour of a target without multisampling
  int targetWidth_ = 0, targetHeight_ = 0, targetSamples_ = 0;
  bool targetFullSize_ = false;  // as large as the window: copied, not scaled
  bool windowDepth_ = true;  // the window has a depth buffer: the full-size levels may draw straight into it
  int screenWidth_ = 1280, screenHeight_ = 720;
  bool softwareGL_ = false;
  static constexpr int kDrawsPerHandOver = 20;
  bool handOver_ = false;  // this frame's opaque draws are flushed in parts (see drawOpaque)
  int opaqueSinceFlush_ = 0;
  bool fogCulling_ = true;
  std::function<void()> overlay_, beforeDraw_;
  Stats stats_;
  // This frame's quality settings, as the machine allows them.
  struct {
    int shadowTaps = 0;
    int shadowSize = 0;
    float shadowExtent = 0;
    float smallRange = 0;
  } quality_;
};

}  // namespace engine

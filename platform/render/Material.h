#pragma once
// How a surface looks: a colour, an optional texture with its offset and tiling, and the kind of
// shading. Materials are shared assets; a renderer's material() gives it a copy of its own
// before changing it (see MeshRenderer). Scenes name materials; the library finds them as
// materials/NAME.json in the content folder, for example
//   {"shader": "Standard", "color": [0.8, 0.1, 0.1], "texture": "textures/stripes.png",
//    "mainTextureScale": [4, 1], "smoothness": 0.6}
//   {"shader": "Skybox", "skyTop": [0.2, 0.4, 0.9], "skyHorizon": [0.8, 0.9, 1], "skyBottom": [0.4, 0.4, 0.4]}
// A name of the form "#RRGGBB" (or "#RRGGBBAA") is a plain Standard material of that colour.
#include <map>
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/math/Math.h"

namespace engine {

struct ModelImage;

class Material : public Asset {
 public:
  static constexpr const char* kAssetKind = "Material";

  enum class Shader {
    Standard,     // lit, with shadows
    Unlit,        // flat colour and texture
    Transparent,  // lit, alpha blended
    Additive,     // unlit, added to what is behind (glows, flames)
    Skybox,       // a sky: vertical gradient from skyBottom through skyHorizon to skyTop, plus a sun
  };

  // Where texture coordinates come from. Kit pieces are unit meshes scaled in the level, so
  // their own coordinates would stretch a texture over the whole piece; these measure it in
  // metres of the piece instead, then mainTextureScale sets repeats per metre.
  enum class Mapping {
    Mesh,    // the mesh's coordinates
    Metres,  // projected on the piece's sides, in metres of the piece
    Road,    // on top: across the piece's width 0..1 (markings line up), metres along it; sides as Metres
  };

  explicit Material(std::string name) : Asset(std::move(name)) {}
  /// A copy that can be changed without touching the original ("NAME (Instance)").
  std::shared_ptr<Material> instance() const;

  Shader shader = Shader::Standard;
  Mapping mapping = Mapping::Mesh;
  Color color = Color::white();
  std::string texture;  // path in the content folder, or a generated "builtin:checker", "builtin:grid",
                        // "builtin:stripes", "builtin:noise", "builtin:asphalt"; empty for none
  // An image embedded in a model file (texture then names it "models/X.glb#image"); null for
  // textures read from their own files.
  std::shared_ptr<const ModelImage> textureImage;
  Color emission = Color::black();
  float smoothness = 0.3f;  // 0 matte .. 1 glossy
  // Sky colours (Skybox shader).
  Color skyTop{0.22f, 0.45f, 0.85f, 1};
  Color skyHorizon{0.78f, 0.87f, 0.96f, 1};
  Color skyBottom{0.42f, 0.44f, 0.45f, 1};

  /// Texture offset and scale by property name; "_MainTex" is the main texture. An unknown
  /// name reads as offset (0, 0) and scale (1, 1).
  void SetTextureOffset(const std::string& property, Vector2 offset);
  Vector2 GetTextureOffset(const std::string& property) const;
  void SetTextureScale(const std::string& property, Vector2 scale);
  Vector2 GetTextureScale(const std::string& property) const;
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void setMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }

  static Shader shaderFromName(const std::string& name, bool& ok);
  /// The colour a "#RRGGBB" or "#RRGGBBAA" name gives; false when the name is not one.
  static bool parseHexColor(const std::string& name, Color& out);

 private:
  std::map<std::string, Vector2> offsets_;
  std::map<std::string, Vector2> scales_;
};

}  // namespace engine

#pragma once
// Plays a character's Animator on its skinned model: each frame it takes the motion the
// Animator's base layer plays (a state's selected motion, or the state itself) and poses the
// skinned mesh of `renderer` from the model's clip of the same name, at the same normalised
// time (looping motions wrap, others hold their last pose). When the motion changes, the old
// pose fades into the new one over `fade` seconds of game time, so a walk does not snap to a
// stand. The mesh is bent on the CPU (SkinnedMesh) and drawn by the renderer as usual, only
// when it is drawn: the renderer bends it in the frames it draws it (MeshRenderer's pose on
// demand), and posedMesh() bends it for whoever asks.
//
// `model` (optional) puts that model on the renderer first: one prefab, four people.
// A motion with no clip in the model is warned about once (naming the object, the motion and
// the file) and the last pose stays.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ModelAnimation.h"

namespace engine {

template <class T> class TypeBuilder;
class MeshRenderer;
class Model;
struct PartedMesh;
struct SkinnedMesh;

class AnimatedSkin : public Component {
  ENGINE_COMPONENT(AnimatedSkin, Component)
 public:
  Ref<MeshRenderer> renderer;    // draws the skinned node of its model
  std::shared_ptr<Model> model;  // when set, given to the renderer on Awake
  float fade = 0.15f;            // seconds from one motion's pose to the next's

  static void reflect(TypeBuilder<AnimatedSkin>& t);

  /// The clip playing and how far into it (seconds), as posed last.
  const std::string& clip() const { return clip_; }
  float clipSeconds() const { return seconds_; }
  /// The mesh in the pose worked out last, bent now if it was not yet (null before the first
  /// pose, or when the renderer draws no skin).
  std::shared_ptr<const PartedMesh> posedMesh();
  /// Each node's transform in the model's space, as last posed.
  const std::vector<NodeTRS>& pose() const { return pose_; }

  void Awake() override;
  /// Poses the mesh from the Animator now (what each frame's LateUpdate does).
  void LateUpdate() override;

 private:
  bool prepare();
  // What bending the mesh needs, shared with the renderer's pose-on-demand call (which may
  // outlive this component in a frame already built).
  struct Bending {
    std::shared_ptr<const SkinnedMesh> skin;
    std::shared_ptr<const Model> model;
    std::vector<NodeTRS> pose;
    std::shared_ptr<PartedMesh> mesh;
    bool done = true;  // the mesh shows `pose`
    void run();
  };

  std::shared_ptr<const Model> bakedFor_;
  std::shared_ptr<const SkinnedMesh> skin_;
  std::shared_ptr<PartedMesh> posed_;
  std::vector<NodeTRS> pose_, from_;
  std::string playing_;  // state and motion posed last; empty before the first pose
  std::string clip_;
  float seconds_ = 0;
  float fadeLeft_ = 0;
  std::shared_ptr<Bending> bending_;
  std::set<std::string> warned_;
};

}  // namespace engine

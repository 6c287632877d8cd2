#include "gameplay/Animationtexture.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

ENGINE_REGISTER_COMPONENT(Animationtexture)

void Animationtexture::reflect(engine::TypeBuilder<Animationtexture>& t) {
  t.field("Animationspeed", &Animationtexture::Animationspeed).field("uvOffset", &Animationtexture::uvOffset);
}

// After all updates, so the offset shown is the one of the finished frame.
void Animationtexture::LateUpdate() {
  uvOffset += Animationspeed * engine::Time::deltaTime();
  if (engine::RenderSystem::visualsSkipped()) return;
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer || !renderer->enabled()) return;
  // material() gives this renderer its own copy, so other objects sharing it do not scroll.
  if (auto material = renderer->material()) material->SetTextureOffset("_MainTex", uvOffset);
}

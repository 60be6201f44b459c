/*
 * Adds the render component classes to a ComponentRegistry, each under a fixed string, so they can
 * be reached by name.
 */
#include "platform/render/RenderComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace Platform {

void RegisterRenderComponents(ComponentRegistry& registry) {
  // The names are written out, not derived from the classes: renaming a class leaves its
  // registered name as it was, while editing a string changes what a lookup by name must use.
  registry.Register<Camera>("Camera");
  registry.Register<Light>("Light");
  registry.Register<MeshFilter>("MeshFilter");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<ParticleSystem>("ParticleSystem");
  registry.Register<BlobShadow>("BlobShadow");
  registry.Register<TextMesh>("TextMesh");
}

}  // namespace Platform

#pragma once

namespace Platform {

class ComponentRegistry;

// Registers Camera, Light, MeshFilter, MeshRenderer, SkinnedMeshRenderer, SpriteRenderer,
// ParticleSystem and BlobShadow under those names.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace Platform

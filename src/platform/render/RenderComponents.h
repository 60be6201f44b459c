#pragma once

namespace Platform {

class ComponentRegistry;

// Registers Camera, Light, MeshFilter, MeshRenderer, SkinnedMeshRenderer, SpriteRenderer,
// ParticleSystem, BlobShadow and TextMesh under those names.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace Platform

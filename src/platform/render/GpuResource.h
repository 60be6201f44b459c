#pragma once

#include <cstdint>

namespace Platform {

// Meshes and textures live in memory; a backend keeps its own copy on the GPU, keyed by the
// resource's id. When a resource goes away the backends that hold a copy are told, so they can
// free it at their next frame (when their context is current).
class GpuResourceListener {
 public:
  virtual ~GpuResourceListener() = default;
  virtual void OnGpuResourceReleased(uint64_t id) = 0;
};

namespace GpuResources {
uint64_t NextId();
void Released(uint64_t id);
void AddListener(GpuResourceListener& listener);
void RemoveListener(GpuResourceListener& listener);
}  // namespace GpuResources

}  // namespace Platform

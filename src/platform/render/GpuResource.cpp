#include "platform/render/GpuResource.h"

#include <algorithm>
#include <vector>

namespace Platform {

namespace {
uint64_t gNextId = 1;
// Never destroyed: meshes and textures held by static caches are released during exit, in any
// order relative to this list.
std::vector<GpuResourceListener*>& Listeners() {
  static auto* listeners = new std::vector<GpuResourceListener*>();
  return *listeners;
}
}  // namespace

namespace GpuResources {

uint64_t NextId() { return gNextId++; }

void Released(uint64_t id) {
  for (GpuResourceListener* listener : Listeners()) listener->OnGpuResourceReleased(id);
}

void AddListener(GpuResourceListener& listener) { Listeners().push_back(&listener); }

void RemoveListener(GpuResourceListener& listener) {
  auto& listeners = Listeners();
  listeners.erase(std::remove(listeners.begin(), listeners.end(), &listener), listeners.end());
}

}  // namespace GpuResources

}  // namespace Platform

#include "player/PlayerDamage.h"

#include "platform/render/SkinnedMeshRenderer.h"

namespace Game::Player {

void PlayerDamage::OnCreate() { instance = Platform::Ref<PlayerDamage>(this); }

void PlayerDamage::GetHit() {
  if (_hit) return;
  _hit = true;
  _flash = StartRoutine(Flash());
}

Platform::Routine PlayerDamage::Flash() {
  auto* renderer = GetComponent<Platform::SkinnedMeshRenderer>();
  if (renderer && damageMat) {
    _defaultMats = renderer->materials();
    std::vector<std::shared_ptr<Platform::Material>> flashed = renderer->materials();
    if (!flashed.empty()) flashed[0] = damageMat;
    renderer->SetMaterials(std::move(flashed));
  }
  co_await Platform::WaitForSeconds(kFlashSeconds);
  _flash = {};
  Restore();
}

// A flash cut short (the model switched off) still gives the model its own look back, or it would
// keep the damage colour and never flash again.
void PlayerDamage::OnDisable() {
  if (!_hit) return;
  if (_flash) StopRoutine(_flash);
  _flash = {};
  Restore();
}

void PlayerDamage::Restore() {
  auto* renderer = GetComponent<Platform::SkinnedMeshRenderer>();
  if (renderer && !_defaultMats.empty()) renderer->SetMaterials(_defaultMats);
  _defaultMats.clear();
  _hit = false;
}

}  // namespace Game::Player

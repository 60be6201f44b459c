// Bakes the navigation mesh of every level of the build list into the assets folder
// (navigation/levels/levelNN.json), so that a level's start loads its mesh instead of running
// Recast. Each bake is keyed by everything Recast is given, so a level edited since builds its mesh
// at load as before (and says so) until it is baked again. Exit status 0 when every level was
// baked, 1 when one could not be, 2 on a bad option.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "flow/GameInstaller.h"
#include "platform/base/Log.h"
#include "platform/content/BuildList.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/StaticGeometry.h"
#include "platform/render/Screen.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/LocalSocialSdk.h"

namespace {

// Only errors matter here; the game's own notes while loading would bury them.
class ErrorsOnly final : public Platform::LogSink {
 public:
  void Write(Platform::LogLevel level, std::string_view message) override {
    if (level == Platform::LogLevel::Error) std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string assets = "assets";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::puts("usage: tools/bake-navigation [--assets DIR]\n"
                "Bakes the navigation mesh of every level of DIR/build.json (default assets) into DIR/navigation.");
      return 0;
    } else {
      std::fprintf(stderr, "bake-navigation: unknown option %s\nusage: tools/bake-navigation [--assets DIR]\n",
                   arg.c_str());
      return 2;
    }
  }
  ErrorsOnly errors;
  Platform::Log::SetSink(&errors);
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("quiet-contract-bake-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  int failed = 0, baked = 0;
  {
    Platform::Screen::SetSize(1080, 1920);
    Platform::HeadlessRunner::Options options;
    options.assetsRoot = assets;
    options.dataDir = data.string();
    Platform::HeadlessRunner runner(options);
    Game::AddGameServices(runner.engine());
    runner.engine().AddSubsystem<Platform::LocalSocialSdk>(runner.engine());
    Game::RegisterGameComponents(runner.engine().registry());
    if (!runner.engine().LoadBuildList()) {
      failed = 1;
    } else {
      const int scenes = Platform::SceneManager::sceneCountInBuildSettings();
      for (int index = 1; index < scenes; ++index) {
        // The level as the game has it when its mesh is made: loaded, started and one frame run.
        Platform::SceneManager::LoadScene(index, Platform::LoadSceneMode::Single);
        runner.Step(0.05f);
        Platform::Scene* scene = Platform::SceneManager::GetSceneByBuildIndex(index);
        const std::string file = runner.engine().buildList().scenes[static_cast<std::size_t>(index)];
        if (!scene || !scene->isLoaded()) {
          std::fprintf(stderr, "%s: the level did not load (see the error above)\n", file.c_str());
          ++failed;
          continue;
        }
        Platform::NavMeshSettings settings;
        std::string error;
        const Platform::Json& all = scene->settings();
        if (!all.contains("navigation")) continue;  // a level without navigation has nothing to bake
        const std::string path = Platform::BakedNavMeshFile(assets, scene->name());
        if (!Platform::NavMeshSettings::Read(all["navigation"], scene->name(), "/settings/navigation", settings, error) ||
            !Platform::NavMesh::Bake(Platform::GatherStaticGeometry(*scene, settings), settings, path, error)) {
          std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
          ++failed;
          continue;
        }
        std::printf("%s -> %s\n", file.c_str(), path.c_str());
        ++baked;
      }
    }
  }
  Platform::Log::SetSink(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  std::printf("%d level(s) baked, %d failed\n", baked, failed);
  return failed ? 1 : 0;
}

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/content/JsonFile.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/Scene.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"

namespace {

// The shipped game scene and levels with one reference broken, as a level designer's slip would
// leave them: each is refused when it loads, naming the file, the component and what it misses,
// where the game used to take it and abort on the first frame that needed it.
TEST(ContentReferencesTest, TheShippedScenesWithAReferenceBrokenAreRefusedWithTheirPlace) {
  struct Case {
    const char* file;
    const char* from;
    const char* to;
    const char* error;
  };
  const Case cases[] = {
      {"scenes/game.json", R"("GameTransitionHud": "@Transition:GameTransitionView")", R"("GameTransitionHud": null)",
       "scenes/game.json: /objects/0/components/1: GameTransitionHud is not set"},
      {"scenes/game.json", R"("BulletPool": "@Pools/Bullets:ComponentPoolFactory")",
       R"("BulletPool": "@Pools/Cash:ComponentPoolFactory")",
       "scenes/game.json: /objects/0/components/1: BulletPool's template has no BulletView"},
      {"scenes/game.json", R"("Joystick": "@HUD/Joystick:Joystick")", R"("Joystick": "@Camera Rig:CameraFollower")",
       "scenes/game.json: /objects/8/components/1: Joystick names a CameraFollower, not a Joystick"},
      {"scenes/game.json", R"("circle": "@HUD/Joystick/Circle")", R"("circle": "@HUD")",
       "circle is the stick's own object or one of its parents"},
      {"scenes/game.json", R"("dot": "@HUD/Joystick/Circle/Dot")", R"("dot": "@HUD/Game Menu")",
       "dot is not a child of circle"},
      {"scenes/game.json", R"("ImgTransition": "@Transition/Picture:RawImage")", R"("ImgTransition": null)",
       "scenes/game.json: /objects/10/components/1: ImgTransition is not set"},
      {"prefabs/player.json", R"("_collider": "@.:CapsuleCollider")", R"("_collider": null)",
       "prefabs/player.json: /objects/0/components/0: _collider is not set"},
      // Levels are drawn as maps, whose loader refuses a map without its player or lift itself; a
      // level scene file is still read as it is, so its level view checks what it needs.
      {"levels/level.json", R"({"prefab": "prefabs/player.json", "name": "Player"})", R"({"name": "Player"})",
       "levels/level.json: /objects/0/components/0: the level has no PlayerView"},
      {"levels/level.json", R"("Lift": "@Lift:LiftView")", R"("Lift": null)",
       "levels/level.json: /objects/0/components/0: Lift is not set"},
  };
  // The smallest level scene file: its view, the player and the lift.
  const std::string level =
      R"({"objects": [{"name": "Level", "components": [{"type": "LevelView", "Lift": "@Lift:LiftView", )"
      R"("Enemies": [], "_liftAnimator": "@Lift:Animator"}]}, {"prefab": "prefabs/player.json", "name": "Player"}, )"
      R"({"prefab": "prefabs/lift.json", "name": "Lift"}]})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    TestSupport::TempAssets assets;
    std::filesystem::copy("assets", assets.root(), std::filesystem::copy_options::recursive);
    std::string error;
    std::string text = std::string(c.file) == "levels/level.json"
                           ? level
                           : *Platform::ReadTextFile("assets/" + std::string(c.file), error);
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << "the shipped file has changed: " << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    assets.Write(c.file, text);

    TestSupport::TempAssets data;
    TestSupport::GameRun game(data.root(), assets.root());
    Platform::Scene scene(game.engine(), Platform::Scene::Kind::Level, c.file, -1);
    EXPECT_FALSE(Platform::SceneLoader(game.engine()).LoadFile(c.file, scene, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_TRUE(scene.rootObjects().empty());
  }
}

}  // namespace

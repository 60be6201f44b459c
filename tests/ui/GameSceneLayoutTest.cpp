/*
 * Measures the game's HUD at each screen size in the parameter list at the end. SetUp brings the
 * game to the main menu, then changes the screen size and lays the canvas out again. The tests
 * show the menus they need, then ExpectApart compares screen rectangles and ExpectFits writes a
 * long text and measures it against its box. Rectangles are only current after LayoutAll, so a
 * change of size, visibility or text has to be followed by one before anything is measured.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"
#include "ui/BonusCore.h"
#include "ui/BonusItem.h"
#include "ui/GameHud.h"

namespace Game::UI {
namespace {

// The HUD of the shipped game scene on phone screens: what is shown together stays on the screen,
// nothing overlaps, and the longest texts the game writes fit their boxes.
class GameSceneLayoutTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    game.Open();
    game.runner->Step();
    game.SkipBonusChoices();
    game.StepGameSeconds(1.5f);
    // The size changes only after the game has opened, so the layout made at the earlier size is
    // stale until the LayoutAll below.
    Platform::Screen::SetSize(GetParam().first, GetParam().second);
    game.engine().FindSubsystem<Platform::UiSystem>()->LayoutAll();
  }
  // The screen size is static and outlives the fixture; without this reset, later tests in the
  // same process would run at a phone's size.
  void TearDown() override { Platform::Screen::SetSize(1080, 1920); }

  void Show(const std::string& path) {
    Rect(path).sceneObject().SetActive(true);
    game.engine().FindSubsystem<Platform::UiSystem>()->LayoutAll();
  }
  Platform::RectTransform& Rect(const std::string& path) {
    Platform::SceneObject* found = GameHud::instance->sceneObject().scene().Find("HUD/" + path);
    EXPECT_NE(found, nullptr) << path;
    return *found->GetComponent<Platform::RectTransform>();
  }
  // Checks that each named rectangle lies on the screen and that no two of them overlap. Name only
  // things shown at the same time, and not a parent together with its child, since those overlap
  // by design.
  void ExpectApart(const std::vector<std::string>& paths) {
    const Platform::Rect screen(0, 0, static_cast<float>(Platform::Screen::width()),
                                static_cast<float>(Platform::Screen::height()));
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const Platform::Rect a = Rect(paths[i]).ScreenRect();
      // Cutting a rectangle to the screen leaves it unchanged only if it lies wholly inside.
      EXPECT_EQ(Platform::Rect::Intersect(a, screen), a) << paths[i] << " leaves the screen";
      // Starting at i + 1 visits each pair once and never compares a rectangle with itself.
      for (std::size_t j = i + 1; j < paths.size(); ++j) {
        const Platform::Rect overlap = Platform::Rect::Intersect(a, Rect(paths[j]).ScreenRect());
        // Rectangles that merely touch have an overlap of zero width or height and count as apart.
        EXPECT_TRUE(overlap.width <= 0 || overlap.height <= 0) << paths[i] << " overlaps " << paths[j];
      }
    }
  }
  // Replaces the text for good, so a later check in the same test sees the long text, not the one
  // the game wrote.
  void ExpectFits(const std::string& path, const std::string& longest) {
    Platform::Text& text = *Rect(path).GetComponent<Platform::Text>();
    text.SetText(longest);
    game.engine().FindSubsystem<Platform::UiSystem>()->LayoutAll();
    Platform::UiDrawList list;
    game.engine().FindSubsystem<Platform::UiSystem>()->BuildUiDrawList(list, Platform::Screen::width(),
                                                                       Platform::Screen::height());
    // This ends only the helper, not the calling test, so the texts after it are still measured.
    ASSERT_EQ(text.lineCount(), 1) << path << " is shown on one line";
    // Both widths are in the text's own units, hence rect() here and not ScreenRect(), which
    // ExpectApart uses to compare objects with different parents.
    EXPECT_LE(text.preferredWidth(), Rect(path).rect().width) << path << ": \"" << longest << "\"";
  }

  TestSupport::TempAssets data;
  TestSupport::GameRun game{data.root()};
};

TEST_P(GameSceneLayoutTest, TheMainMenuKeepsItsPartsApart) {
  ExpectApart({"Main Menu/Title", "Main Menu/Tagline", "Main Menu/Contract", "Main Menu/Stage", "Main Menu/Progress",
               "Main Menu/Start", "Main Menu/Settings/Gear"});
  ExpectFits("Main Menu/Contract", "CONTRACT 99");
  ExpectFits("Main Menu/Stage", "STAGE 10");
  ExpectFits("Main Menu/Title", "QUIET CONTRACT");
}

TEST_P(GameSceneLayoutTest, TheInGameMenuKeepsItsPartsApart) {
  GameHud::instance->StartGame();
  // The hint is hidden until cash is collected, so the test switches it on and makes it opaque by
  // hand to measure it beside the counters.
  Show("Game Menu/Cash Hint");
  Rect("Game Menu/Cash Hint").GetComponent<Platform::CanvasGroup>()->SetAlpha(1);
  ExpectApart({"Game Menu/Top/Contract", "Game Menu/Top/Stage", "Game Menu/Top/Progress", "Game Menu/Enemies",
               "Game Menu/Health", "Game Menu/Cash", "Game Menu/Cash Hint"});
  ExpectFits("Game Menu/Top/Contract", "CONTRACT 99");
  ExpectFits("Game Menu/Top/Stage", "STAGE 10");
  ExpectFits("Game Menu/Enemies/Count", "99");
  ExpectFits("Game Menu/Cash/Count", "9999");
  ExpectFits("Game Menu/Cash Hint/Text", "+99");
}

TEST_P(GameSceneLayoutTest, TheSettingsAndResultScreensFitTheirCards) {
  Show("Main Menu/Settings/Panel");
  Show("Win Screen");
  Show("Lose Screen");
  ExpectApart({"Main Menu/Settings/Panel/Card/Title", "Main Menu/Settings/Panel/Card/Sound",
               "Main Menu/Settings/Panel/Card/Vibration", "Main Menu/Settings/Panel/Card/Close"});
  // Both result screens are open at once here, so each is checked on its own; parts of one would
  // overlap parts of the other.
  for (const char* screen : {"Win Screen", "Lose Screen"})
    ExpectApart({std::string(screen) + "/Card/Accent", std::string(screen) + "/Card/Title",
                 std::string(screen) + "/Card/Subtitle", std::string(screen) + "/Card/Close"});
  ExpectFits("Win Screen/Card/Title", "STAGE CLEAR");
  ExpectFits("Lose Screen/Card/Title", "YOU WERE SHOT");
  ExpectFits("Main Menu/Settings/Panel/Card/Vibration/Label", "VIBRATION");
}

TEST_P(GameSceneLayoutTest, TheBonusCardsFitUnderTheTitleWithTheirLongestTexts) {
  GameHud::instance->BonusAndElements(true, 4);
  game.engine().FindSubsystem<Platform::UiSystem>()->LayoutAll();
  std::vector<std::string> shown = {"Bonus Menu/Title"};
  for (Platform::Transform* card : Rect("Bonus Menu/Cards").transform().children())
    shown.push_back("Bonus Menu/Cards/" + card->sceneObject().name());
  // The title and three cards: a choice offers three of the five kinds.
  ASSERT_EQ(shown.size(), 4u);
  ExpectApart(shown);
  GameHud::instance->BonusAndElements(false, 0);
  // The step lets the closed choice's cards go, so that the lookups by name below cannot find one
  // of them.
  game.runner->Step();

  // Each kind of card on its own, with the longest amount its range draws.
  struct Longest {
    const Platform::Ref<BonusItem>& card;
    const char* title;
    const char* amount;
  };
  const BonusCore& core = *BonusCore::instance;
  // An amount is drawn below the upper end of its range, so each text here is the largest value
  // that can come up, not the range's end.
  for (const Longest& c : {Longest{core.health, "MAX HEALTH", "+2"}, Longest{core.money, "CASH", "+100"},
                           Longest{core.speed, "SPEED", "+20%"}, Longest{core.plant, "PLANT DISGUISE", "HIDE WHEN STILL"},
                           Longest{core.overseer, "RADAR", "+30% SIGHT"}}) {
    // Cloned from the template under the real card parent, so the card gets the position and size
    // it has in the game.
    Platform::SceneObject& card = Platform::Instantiate(c.card->sceneObject(), &Rect("Bonus Menu/Cards").transform());
    // BonusAndElements(false, 0) hid the menu above; Show makes it active again and lays out the
    // new card.
    Show("Bonus Menu");
    const std::string path = "Bonus Menu/Cards/" + card.name();
    ExpectApart({path + "/Icon", path + "/Title", path + "/Amount"});
    ExpectFits(path + "/Title", c.title);
    ExpectFits(path + "/Amount", c.amount);
    Platform::Destroy(card);
    // Destroy takes effect with the step. Without it the next card would share the parent with
    // this one and be laid out beside it.
    game.runner->Step();
  }
}

// The reference screen, a tall modern phone, and an older, wider one.
INSTANTIATE_TEST_SUITE_P(Phones, GameSceneLayoutTest,
                         ::testing::Values(std::make_pair(1080, 1920), std::make_pair(1080, 2400),
                                           std::make_pair(750, 1334)));

}  // namespace
}  // namespace Game::UI

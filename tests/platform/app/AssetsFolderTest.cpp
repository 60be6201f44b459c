/*
 * Checks the order in which places for the assets folder are proposed, and that the search takes
 * the first one holding a build.json.
 */
#include <gtest/gtest.h>

#include "platform/app/AssetsFolder.h"
#include "support/TempAssets.h"

namespace Platform {
namespace {

TEST(AssetsFolderTest, BesideTheProgramThenTheInstalledShareFolderThenTheSourceTree) {
  // The trailing slash is dropped, and the share folder is found from the parent of the program's
  // folder.
  EXPECT_EQ(AssetsFolder::Candidates("/opt/game/bin/", "/src/qc/assets"),
            (std::vector<std::string>{"/opt/game/bin/assets", "/opt/game/share/quiet-contract/assets", "/src/qc/assets"}));
  EXPECT_EQ(AssetsFolder::Candidates("", "/src/qc/assets"), (std::vector<std::string>{"/src/qc/assets"}))
      << "a program that cannot tell its folder still finds its source tree";
}

TEST(AssetsFolderTest, TheFirstFolderWithABuildListIsTaken) {
  TestSupport::TempAssets root;
  root.Write("empty/readme.txt", "no build list here");
  root.Write("first/build.json", "{}");
  root.Write("second/build.json", "{}");
  const std::string empty = root.root() + "/empty", first = root.root() + "/first", second = root.root() + "/second";
  // The missing folder and the one without a list are passed over without an error. Both remaining
  // folders qualify, so only the order decides.
  EXPECT_EQ(AssetsFolder::Find({root.root() + "/missing", empty, first, second}), first);
  EXPECT_EQ(AssetsFolder::Find({empty, root.root() + "/missing"}), "") << "none holds one";
}

}  // namespace
}  // namespace Platform

/*
 * Creates a folder of its own under the system's temporary directory, fills it on request and
 * deletes it with the object. Write and the asset copy both work inside that folder; the copy ends
 * by using Write to replace build.json with a shortened scene list.
 */
#include "support/TempAssets.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#include "platform/content/JsonFile.h"

namespace TestSupport {

TempAssets::TempAssets() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "assets";
  // Parameterised tests have slashes in their names, which would nest folders:
  // "Faults/BrokenCopyTest" becomes "Faults_BrokenCopyTest".
  for (char& c : name)
    if (c == '/') c = '_';
  std::random_device entropy;
  auto folder = std::filesystem::temp_directory_path() / ("qc-" + name + "-" + std::to_string(entropy()));
  std::filesystem::create_directories(folder);
  _root = folder.string();
}

TempAssets::~TempAssets() {
  // The overload taking an error code does not throw on a failed removal; an exception leaving a
  // destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(_root, ignored);
}

void TempAssets::Write(const std::string& relativePath, const std::string& text) const {
  auto path = std::filesystem::path(_root) / relativePath;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

void TempAssets::CopyShippedAssetsEndingAtLevel(int lastLevel) const {
  std::filesystem::copy("assets", _root,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  std::string error;
  const std::optional<std::string> text = Platform::ReadTextFile("assets/build.json", error);
  ASSERT_TRUE(text) << error;
  std::optional<Platform::Json> build = Platform::ParseJson("build.json", *text, error);
  ASSERT_TRUE(build) << error;
  // The game scene comes first, then the levels in order.
  Platform::Json scenes = Platform::Json::array();
  // With lastLevel 2 this keeps scenes 0, 1 and 2.
  for (int i = 0; i <= lastLevel; ++i) scenes.push_back((*build)["scenes"].at(static_cast<std::size_t>(i)));
  (*build)["scenes"] = scenes;
  Write("build.json", build->dump());
}

}  // namespace TestSupport

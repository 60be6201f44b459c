#include "support/TempAssets.h"

#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

namespace TestSupport {

TempAssets::TempAssets() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "assets";
  for (char& c : name)
    if (c == '/') c = '_';
  std::random_device entropy;
  auto folder = std::filesystem::temp_directory_path() / ("qc-" + name + "-" + std::to_string(entropy()));
  std::filesystem::create_directories(folder);
  _root = folder.string();
}

TempAssets::~TempAssets() {
  std::error_code ignored;
  std::filesystem::remove_all(_root, ignored);
}

void TempAssets::Write(const std::string& relativePath, const std::string& text) const {
  auto path = std::filesystem::path(_root) / relativePath;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace TestSupport

#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace Game::Testing {

// An assets folder of its own for one test, removed afterwards.
class TempAssets {
 public:
  TempAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qc-assets-XXXXXX").string();
    _root = mkdtemp(pattern.data());
  }
  ~TempAssets() {
    std::error_code ignored;
    std::filesystem::remove_all(_root, ignored);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  // Writes `text` to the file at `path` below the folder.
  void Write(const std::string& path, const std::string& text) const {
    std::filesystem::path file = _root / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  std::string root() const { return _root.string(); }

 private:
  std::filesystem::path _root;
};

}  // namespace Game::Testing

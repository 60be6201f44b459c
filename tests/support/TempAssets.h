#pragma once

#include <string>

namespace TestSupport {

// A throwaway assets folder for tests that load files: write files into it, point an engine at
// root(). Removed with the object.
class TempAssets {
 public:
  TempAssets();
  ~TempAssets();
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::string& root() const { return _root; }
  // Writes `text` to root()/relativePath, creating folders.
  void Write(const std::string& relativePath, const std::string& text) const;
  // Fills the folder with a copy of the shipped assets whose build list ends with level
  // `lastLevel`, for tests that win the last level of a build on a level whose way is known.
  void CopyShippedAssetsEndingAtLevel(int lastLevel) const;

 private:
  std::string _root;
};

}  // namespace TestSupport

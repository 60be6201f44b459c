#pragma once

#include <string>
#include <vector>

namespace Platform {

// Where the game finds its assets when no --assets folder is given, so that a build runs from any
// folder: beside the program (a copied game), in the installed layout's share folder, then in the
// source tree the program was built from.
struct AssetsFolder {
  // The folders tried, in order. `programFolder` is the running program's folder (empty when
  // unknown); `sourceAssets` the source tree's assets folder recorded at build time (may be empty).
  static std::vector<std::string> Candidates(const std::string& programFolder, const std::string& sourceAssets);
  // The first of `candidates` that holds a build list; empty when none does.
  static std::string Find(const std::vector<std::string>& candidates);
  // The running program's folder with a trailing separator (SDL's base path), or empty.
  static std::string ProgramFolder();
};

}  // namespace Platform

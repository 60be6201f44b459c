/*
 * Builds the ordered list of places where the assets may be and picks the first that contains a
 * regular file named build.json.
 */
#include "platform/app/AssetsFolder.h"

#include <SDL.h>

#include <filesystem>

namespace Platform {

std::vector<std::string> AssetsFolder::Candidates(const std::string& programFolder, const std::string& sourceAssets) {
  std::vector<std::string> candidates;
  if (!programFolder.empty()) {
    const std::filesystem::path folder(programFolder);
    candidates.push_back((folder / "assets").lexically_normal().string());
    // Normalising folds the "..": a program in /usr/bin gives /usr/share/quiet-contract/assets.
    candidates.push_back((folder / ".." / "share" / "quiet-contract" / "assets").lexically_normal().string());
  }
  if (!sourceAssets.empty()) candidates.push_back(sourceAssets);
  return candidates;
}

std::string AssetsFolder::Find(const std::vector<std::string>& candidates) {
  for (const std::string& candidate : candidates) {
    // With an error code the check does not throw on a path it cannot query; it returns false and
    // the search goes on.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(std::filesystem::path(candidate) / "build.json", ignored)) return candidate;
  }
  return "";
}

std::string AssetsFolder::ProgramFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return "";
  std::string folder(base);
  SDL_free(base);
  return folder;
}

}  // namespace Platform

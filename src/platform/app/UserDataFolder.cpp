/*
 * Settles on one folder, creates it when it is missing and returns its path with a trailing slash,
 * so file names can be appended directly. The folder output is written only on success.
 */
#include "platform/app/UserDataFolder.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace Platform {

bool UserDataFolder::Resolve(const std::string& requested, std::string& folder, std::string& error) {
  std::string path = requested;
  if (path.empty()) {
    char* system = SDL_GetPrefPath("QuietContract", "QuietContract");
    if (!system) {
      error = std::string("no user data folder: ") + SDL_GetError();
      return false;
    }
    // Copied before the free: SDL allocated the string and leaves its release to the caller.
    path = system;
    SDL_free(system);
  }
  std::error_code code;
  std::filesystem::create_directories(path, code);
  if (code || !std::filesystem::is_directory(path)) {
    error = path + ": cannot use it as the data folder (" + (code ? code.message() : "not a folder") + ")";
    return false;
  }
  if (path.back() != '/') path += '/';
  folder = path;
  return true;
}

}  // namespace Platform

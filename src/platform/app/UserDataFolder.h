#pragma once

#include <string>

namespace Platform {

// Where the game keeps the player's files (the preferences store, the analytics queue): the
// system's folder for the app's data (SDL_GetPrefPath), or the folder named on the command line.
class UserDataFolder {
 public:
  // `requested` empty means the system's folder. The folder is made if it is missing; false with
  // `error` when it cannot be. `folder` ends with '/'.
  static bool Resolve(const std::string& requested, std::string& folder, std::string& error);
};

}  // namespace Platform

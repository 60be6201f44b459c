#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace Platform {

// The user data folder's files, as the preferences store and the analytics queue use them. Every
// file-system call of theirs goes through here, so the web build can put browser storage behind
// the same few functions.

enum class StorageRead { Done, Absent, Failed };

// `name` in `folder`, whether or not the folder ends with a separator (SDL's user data folder
// does).
std::string StoragePath(const std::string& folder, const std::string& name);

// The whole file into `text`. Absent, with no error, when there is no such file; Failed when it
// holds more than `maxBytes` (nothing beyond that is read).
StorageRead ReadStorageFile(const std::string& path, std::string& text, std::string& error,
                            std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Replaces the file so that a crash at any moment leaves either the old text or the new one: the
// text goes to StorageTempPath(path) in the same folder, is flushed to the device, renamed over
// the file, and the folder is flushed so the rename itself survives. Creates the folder if needed.
bool WriteStorageFileAtomically(const std::string& path, std::string_view text, std::string& error);
std::string StorageTempPath(const std::string& path);

// Adds `text` at the end of the file, creating it (and its folder) if needed. Not flushed to the
// device: a crash may lose the tail or leave it cut short, which the caller must tolerate.
bool AppendStorageFile(const std::string& path, std::string_view text, std::string& error);

bool StorageFileExists(const std::string& path);
bool RenameStorageFile(const std::string& from, const std::string& to, std::string& error);
bool RemoveStorageFile(const std::string& path, std::string& error);

}  // namespace Platform

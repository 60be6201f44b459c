/*
 * Reads, writes, renames and removes whole files with POSIX calls, turning a failure into a
 * message in the caller's error string. An atomic write makes the folder, fills a temporary file
 * beside the target, flushes and closes it, renames it over the target and then flushes the
 * folder, so a reader finds either the old content or the new. Appending writes straight to the
 * file and flushes nothing.
 */
#include "platform/storage/StorageFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// Reads errno first, before building the message can disturb it.
std::string Fault(const std::string& path, const char* doing) {
  int code = errno;
  return path + ": cannot " + doing + ": " + std::strerror(code);
}

std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? std::string(".") : folder;
}

bool EnsureFolder(const std::string& path, std::string& error) {
  std::error_code failure;
  std::string folder = FolderOf(path);
  std::filesystem::create_directories(folder, failure);
  if (failure) {
    error = folder + ": cannot create the folder: " + failure.message();
    return false;
  }
  return true;
}

bool WriteAll(int fd, std::string_view text, const std::string& path, std::string& error) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write that returns 0 does not set errno, so EIO gives Fault a reason to report.
      if (written == 0) errno = EIO;
      error = Fault(path, "write");
      return false;
    }
    // A write may take only part of the text: 10 of 25 bytes leaves 15 for the next round.
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// A rename changes the folder, not the file's content, so the folder itself must be flushed for
// the new name to survive a power cut.
bool SyncFolder(const std::string& path, std::string& error) {
  std::string folder = FolderOf(path);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = Fault(folder, "open the folder to flush it");
    return false;
  }
  int result = ::fsync(fd);
  // Some file systems cannot flush a folder; their renames are as durable as they get.
  bool ok = result == 0 || errno == EINVAL || errno == ENOTSUP;
  if (!ok) error = Fault(folder, "flush the folder");
  ::close(fd);
  return ok;
}

}  // namespace

std::string StoragePath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

StorageRead ReadStorageFile(const std::string& path, std::string& text, std::string& error, std::size_t maxBytes) {
  text.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return StorageRead::Absent;
    error = Fault(path, "open");
    return StorageRead::Failed;
  }
  char buffer[16384];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = Fault(path, "read");
      ::close(fd);
      return StorageRead::Failed;
    }
    if (got == 0) break;
    // The text never grows past maxBytes, so the subtraction cannot wrap, and a file of exactly
    // maxBytes still passes: with 100 allowed and 90 read, 10 more fit and 11 fail.
    if (static_cast<std::size_t>(got) > maxBytes - text.size()) {
      error = path + ": holds more than the " + std::to_string(maxBytes) + " bytes such a file may hold";
      text.clear();
      ::close(fd);
      return StorageRead::Failed;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return StorageRead::Done;
}

std::string StorageTempPath(const std::string& path) { return path + ".tmp"; }

bool WriteStorageFileAtomically(const std::string& path, std::string_view text, std::string& error) {
  if (!EnsureFolder(path, error)) return false;
  std::string temp = StorageTempPath(path);
  // Being in the target's folder keeps the later rename within one file system, and O_TRUNC clears
  // what an interrupted save left.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = Fault(temp, "create");
    return false;
  }
  bool ok = WriteAll(fd, text, temp, error);
  if (ok && ::fsync(fd) != 0) {
    error = Fault(temp, "flush");
    ok = false;
  }
  // The close comes first in the condition so that it runs even after an earlier failure; its own
  // error is reported only when nothing failed before, which keeps the first message.
  if (::close(fd) != 0 && ok) {
    error = Fault(temp, "close");
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    error = Fault(path, "replace (rename)");
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The new content is already in place here, so false now means that the folder could not be
  // flushed, not that the old file remains.
  return SyncFolder(path, error);
}

bool AppendStorageFile(const std::string& path, std::string_view text, std::string& error) {
  if (!EnsureFolder(path, error)) return false;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = Fault(path, "open for appending");
    return false;
  }
  bool ok = WriteAll(fd, text, path, error);
  if (::close(fd) != 0 && ok) {
    error = Fault(path, "close");
    ok = false;
  }
  return ok;
}

bool StorageFileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

bool RenameStorageFile(const std::string& from, const std::string& to, std::string& error) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  error = Fault(from, "rename") + " (to " + to + ")";
  return false;
}

bool RemoveStorageFile(const std::string& path, std::string& error) {
  // A file that is already gone counts as removed.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  error = Fault(path, "remove");
  return false;
}

}  // namespace Platform

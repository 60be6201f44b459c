/*
 * Turns each reported event into one JSON line and keeps the file of those lines within a byte
 * limit. The constructor runs Recover to bring the file into a known state, and ReportEvent then
 * appends while _size says there is room and goes through Rewrite when there is not. _size mirrors
 * the file's length and counts only while _sizeKnown is true; a failed write clears that flag, and
 * the next event runs Recover before it trusts the number again.
 */
#include "platform/analytics/AnalyticsQueue.h"

#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/content/JsonFile.h"
#include "platform/storage/StorageFile.h"
#include "platform/storage/WallClock.h"

namespace Platform {

namespace {

std::string FormatLine(int64_t time, const std::string& name, const AnalyticsParameters& parameters) {
  Json list = Json::array();
  for (const AnalyticsParameters::Parameter& item : parameters.items()) {
    Json entry = Json::object();
    entry["key"] = item.key;
    switch (item.type) {
      case AnalyticsParameters::Type::Integer:
        entry["type"] = "integer";
        entry["value"] = item.integer;
        break;
      case AnalyticsParameters::Type::String:
        entry["type"] = "string";
        entry["value"] = item.string;
        break;
      case AnalyticsParameters::Type::Boolean:
        entry["type"] = "boolean";
        entry["value"] = item.boolean;
        break;
    }
    // The list takes entry over by move; the next parameter builds a new object.
    list.push_back(std::move(entry));
  }
  Json line = Json::object();
  line["time"] = time;
  line["event"] = name;
  line["parameters"] = std::move(list);
  // Replacing bad UTF-8 keeps the writer from throwing (exceptions are off on the web). JSON
  // escapes line breaks inside strings, so an event is always exactly one line.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// What ReadQueue found: the complete lines, their total size, and whether a tail without a line
// break was left out.
struct QueueText {
  std::vector<std::string> lines;  // each with its line break
  std::size_t bytes = 0;
  bool cutShort = false;
  bool readable = true;
};

// Splits the file at its line breaks, each line keeping its own. The text "a\nb\nc" gives two
// lines, bytes = 4 and cutShort = true, as the "c" has no line break. An empty text gives an
// empty, readable queue.
QueueText ReadQueue(const std::string& path) {
  QueueText queue;
  std::string text, error;
  StorageRead read = ReadStorageFile(path, text, error);
  if (read == StorageRead::Failed) {
    Log::Error(error + "; the analytics queue starts again empty");
    queue.readable = false;
    return queue;
  }
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      queue.cutShort = true;
      break;
    }
    queue.lines.push_back(text.substr(start, end + 1 - start));
    queue.bytes += end + 1 - start;
    start = end + 1;
  }
  return queue;
}

}  // namespace

AnalyticsQueue::AnalyticsQueue(const std::string& folder, WallClock& clock, std::size_t maxBytes)
    : _path(StoragePath(folder, kFileName)), _clock(clock), _maxBytes(maxBytes) {
  QC_ASSERT(!folder.empty(), "AnalyticsQueue: give it the user data folder (SDL_GetPrefPath or --data-dir)");
  QC_ASSERT(maxBytes > 0, "AnalyticsQueue: maxBytes must be above 0; a queue of no bytes holds no event");
  Recover();
}

void AnalyticsQueue::ReportEvent(const std::string& name, const AnalyticsParameters& parameters) {
  std::string line = FormatLine(_clock.UnixMilliseconds(), name, parameters);
  // Checked first because no amount of dropping old lines could make room for this one.
  if (line.size() > _maxBytes) {
    Log::Error(_path + ": the analytics event \"" + name + "\" is lost: its " + std::to_string(line.size()) +
               " bytes pass the queue's limit of " + std::to_string(_maxBytes));
    return;
  }
  // After a failed write the file's true size is unknown until it is read again.
  if (!_sizeKnown) Recover();
  if (!_sizeKnown) {
    Log::Error(_path + ": the analytics event \"" + name + "\" is lost: the queue cannot be written");
    return;
  }
  if (_size + line.size() > _maxBytes) {
    // The fresh read supplies the old lines, as memory holds only their total size. If it fails
    // the list is empty and the file is rewritten with this event alone.
    QueueText queue = ReadQueue(_path);
    Rewrite(queue.lines, line);
    return;
  }
  std::string error;
  if (!AppendStorageFile(_path, line, error)) {
    Log::Error("the analytics event \"" + name + "\" is lost: " + error);
    _sizeKnown = false;
    return;
  }
  // Counted only after the append succeeded, so _size stays equal to the file's length.
  _size += line.size();
}

void AnalyticsQueue::Recover() {
  QueueText queue = ReadQueue(_path);
  // A whole file within the limit needs no write; any other case goes through Rewrite, which sets
  // _size itself.
  if (queue.readable && !queue.cutShort && queue.bytes <= _maxBytes) {
    _size = queue.bytes;
    _sizeKnown = true;
    return;
  }
  if (queue.cutShort)
    Log::Warning(_path + ": the last analytics event was cut short (the game stopped while writing it) and is dropped");
  // The empty line adds nothing, so this writes back just the old lines that fit.
  Rewrite(queue.lines, "");
}

void AnalyticsQueue::Rewrite(const std::vector<std::string>& lines, const std::string& line) {
  std::size_t total = line.size();
  for (const std::string& old : lines) total += old.size();
  // With a limit of 1000 bytes, a total of 990 keeps everything, while 1100 lowers the budget to
  // 750 and leaves room for later appends.
  std::size_t budget = total <= _maxBytes ? _maxBytes : _maxBytes - _maxBytes / 4;
  // The new line is counted before any old one, so it is written even when it alone passes the
  // lowered budget.
  std::size_t kept = line.size();
  // Walks back from the newest line and stops at the first that does not fit, so the kept lines
  // are an unbroken run from first to the end.
  std::size_t first = lines.size();
  while (first > 0 && kept + lines[first - 1].size() <= budget) kept += lines[--first].size();
  if (first > 0)
    Log::Warning(_path + ": the analytics queue reached its limit of " + std::to_string(_maxBytes) + " bytes; the " +
                 std::to_string(first) + " oldest events are dropped");

  std::string text;
  text.reserve(kept);
  for (std::size_t i = first; i < lines.size(); ++i) text += lines[i];
  text += line;
  std::string error;
  if (!WriteStorageFileAtomically(_path, text, error)) {
    Log::Error("the analytics queue could not be written: " + error);
    _sizeKnown = false;
    return;
  }
  _size = text.size();
  _sizeKnown = true;
}

}  // namespace Platform

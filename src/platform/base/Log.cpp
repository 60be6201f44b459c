/*
 * Sends log lines through one global minimum level and one global sink, which is never null
 * because clearing it restores the standard one. A capture puts itself in as the sink for its
 * lifetime and keeps the one it replaced.
 */
#include "platform/base/Log.h"

#include <cstdio>

namespace Platform {

namespace {

class StdSink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view message) override {
    // Indexed by the level's value, so the order must match LogLevel.
    static constexpr const char* kNames[] = {"debug", "info", "warning", "error"};
    std::FILE* out = level >= LogLevel::Warning ? stderr : stdout;
    // The view need not end in a zero byte, so its length is passed along.
    std::fprintf(out, "[%s] %.*s\n", kNames[static_cast<int>(level)], static_cast<int>(message.size()),
                 message.data());
  }
};

StdSink gStdSink;
LogSink* gSink = &gStdSink;
LogLevel gMinimum = LogLevel::Info;

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  if (level < gMinimum) return;
  gSink->Write(level, message);
}

void Log::SetMinimumLevel(LogLevel level) { gMinimum = level; }
LogLevel Log::MinimumLevel() { return gMinimum; }
void Log::SetSink(LogSink* sink) { gSink = sink ? sink : &gStdSink; }
LogSink* Log::Sink() { return gSink; }

// Captures can nest, but must end in reverse order, or an ended one could be put back as the sink.
LogCapture::LogCapture() : _previous(Log::Sink()) { Log::SetSink(this); }
LogCapture::~LogCapture() { Log::SetSink(_previous); }

void LogCapture::Write(LogLevel level, std::string_view message) {
  _lines.push_back({level, std::string(message)});
  // Only warnings and errors are passed on; debug and info lines stay in the capture.
  if (level >= LogLevel::Warning) _previous->Write(level, message);
}

std::vector<std::string> LogCapture::Errors() const {
  std::vector<std::string> errors;
  for (const Line& line : _lines)
    if (line.level == LogLevel::Error) errors.push_back(line.message);
  return errors;
}

bool LogCapture::HasError(std::string_view fragment) const {
  for (const Line& line : _lines)
    if (line.level == LogLevel::Error && line.message.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace Platform

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Debug, Info, Warning, Error };

// Where log lines go. The default sink writes warnings and errors to stderr and the rest to stdout.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
};

class Log {
 public:
  static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);

  // Lines below this level are dropped before they reach the sink.
  static void SetMinimumLevel(LogLevel level);
  static LogLevel MinimumLevel();

  // Replaces the sink; nullptr restores the default. The caller keeps the sink alive while it is set.
  static void SetSink(LogSink* sink);
  static LogSink* Sink();
};

// Collects the lines written while it exists (tests read the error log through it); lines still
// reach the previous sink so a failing test shows them.
class LogCapture final : public LogSink {
 public:
  struct Line {
    LogLevel level;
    std::string message;
  };

  LogCapture();
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(LogLevel level, std::string_view message) override;

  const std::vector<Line>& Lines() const { return _lines; }
  std::vector<std::string> Errors() const;
  bool HasError(std::string_view fragment) const;
  void Clear() { _lines.clear(); }

 private:
  LogSink* _previous;
  std::vector<Line> _lines;
};

}  // namespace Platform

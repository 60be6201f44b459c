/*
 * Turns the command line into an AppOptions value and holds the help text. Parse walks the
 * arguments from left to right into a local copy, which reaches the caller only after the last
 * argument has passed, so a failed parse leaves `out` as it was. Numbers go through WholeNumber,
 * and the first fault ends the parse with its message in `error`. When an option is repeated, the
 * later value wins.
 */
#include "platform/app/AppOptions.h"

#include <charconv>
#include <limits>

namespace Platform {

namespace {

// from_chars skips no blanks, takes no plus sign and reports a number too large for T, and the end
// check refuses anything left over: "12" gives 12, while "12x", "+5" and an empty text fail. `out`
// is written only on success.
template <class T>
bool WholeNumber(const std::string& text, T& out, T lowest) {
  T value{};
  auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (fault != std::errc() || end != text.data() + text.size() || value < lowest) return false;
  out = value;
  return true;
}

}  // namespace

const char* AppOptions::Usage() {
  return "usage: quiet-contract [options]\n"
         "  --headless          no window: null renderer, simulated clock\n"
         "  --frames N          run N frames, then quit (headless default: 180)\n"
         "  --seed S            seed of the game's random numbers (default 1)\n"
         "  --data-dir DIR      keep preferences and analytics in DIR instead of the user folder\n"
         "  --input FILE        a scripted pointer (JSON: screen size and timed press/move/release events)\n"
         "  --screenshot FILE   render offscreen on a simulated clock and write the last frame as PNG\n"
         "  --size WxH          window or screenshot size in pixels (default 540x960)\n"
         "  --level N           start with the stored record's level set to N\n"
         "  --report FILE       write a JSON summary of the run at exit\n"
         "  --skip-menus        press the main menu's start control and take the first bonus card\n"
         "  --assets DIR        the assets folder (default: beside the program, else its source tree's)\n"
         "  --help              this text\n";
}

bool AppOptions::Parse(const std::vector<std::string>& arguments, AppOptions& out, std::string& error) {
  AppOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // Takes the following argument and moves the loop index past it, so the loop does not read it
    // again as an option. It is taken even if it starts with dashes: "--report --headless" sets
    // the report path to "--headless".
    auto value = [&](std::string& into) {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        error = option + ": expects a value";
        return false;
      }
      into = arguments[++i];
      return true;
    };
    std::string text;
    if (option == "--headless") {
      options.headless = true;
    } else if (option == "--skip-menus") {
      options.skipMenus = true;
    } else if (option == "--help" || option == "-h") {
      options.help = true;
    } else if (option == "--frames") {
      if (!value(text)) return false;
      // The comma expression stores the message first and then yields false as the result.
      if (!WholeNumber(text, options.frames, 1)) return error = "--frames: expected a whole number of 1 or more, got \"" + text + "\"", false;
    } else if (option == "--seed") {
      if (!value(text)) return false;
      // The type is spelled out because the literal 0 is an int and would clash with the uint64_t
      // deduced from `seed`.
      if (!WholeNumber<uint64_t>(text, options.seed, 0)) return error = "--seed: expected a whole number of 0 or more, got \"" + text + "\"", false;
    } else if (option == "--level") {
      if (!value(text)) return false;
      if (!WholeNumber(text, options.level, 1)) return error = "--level: expected a level number of 1 or more, got \"" + text + "\"", false;
    } else if (option == "--size") {
      if (!value(text)) return false;
      // Splits at the first 'x': "540x960" gives 540 and 960, while "540x960x2" fails because
      // "960x2" is not a whole number.
      std::size_t x = text.find('x');
      int width = 0, height = 0;
      if (x == std::string::npos || !WholeNumber(text.substr(0, x), width, 16) ||
          !WholeNumber(text.substr(x + 1), height, 16) || width > 8192 || height > 8192)
        return error = "--size: expected WIDTHxHEIGHT in pixels (16 to 8192 each), got \"" + text + "\"", false;
      options.width = width;
      options.height = height;
    } else if (option == "--data-dir") {
      if (!value(options.dataDir)) return false;
    } else if (option == "--input") {
      if (!value(options.inputFile)) return false;
    } else if (option == "--screenshot") {
      if (!value(options.screenshot)) return false;
    } else if (option == "--report") {
      if (!value(options.report)) return false;
    } else if (option == "--assets") {
      if (!value(options.assets)) return false;
    } else {
      error = option + ": unknown option (see --help)";
      return false;
    }
  }
  out = options;
  return true;
}

}  // namespace Platform

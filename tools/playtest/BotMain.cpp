// The play-testing bot: plays levels of the build headless through the scripted pointer and prints
// a table of how each went. See --help.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "flow/GameInstaller.h"
#include "platform/base/Log.h"
#include "platform/render/Screen.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/WallClock.h"
#include "playtest/PlayBot.h"
#include "units/GameModel.h"

namespace {

// Printed to stdout for --help, and to stderr below the error line for a bad option, so table
// output on stdout stays free of it.
const char* kUsage =
    "usage: tools/bot [--level N | --all] [--seed S] [--seeds K] [--assets DIR] [--no-hunt]\n"
    "  --level N   plays level N of the build list (build index N) from a record that opens it\n"
    "  --all       plays every level of the build in order as one contract, from a new record;\n"
    "              a lost level is played again from the lose screen, twice at most\n"
    "  --seed S    the game's random draws (default 1)\n"
    "  --seeds K   repeats the run for seeds S to S + K - 1 (default 1)\n"
    "  --assets DIR the game's assets (default assets)\n"
    "  --no-hunt   walks to the lift without coming at the guards\n"
    "  --trace     writes each decision of the bot to stderr\n"
    "Prints one row per level played: won or lost, game seconds, guards killed, health lost, cash\n"
    "collected, frames simulated per second. Exit status 0 when every level was won, 1 otherwise,\n"
    "2 on a bad option.\n"
    "The bot plays through the scripted pointer alone and plans from what the screen shows: the\n"
    "floor, every guard's vision cone (drawn even while the guard is hidden, cut short by walls\n"
    "and bodies), the lift, the cash in flight and the HUD, with the configuration's Speed,\n"
    "PlayerAttackRadius and PlayerAttackDuration and the strike's lunge.\n";

// Hands back exit status 2, so main can report and leave in one return statement. An unusable
// build list goes through here too.
int Usage(const std::string& message) {
  std::fprintf(stderr, "bot: %s\n%s", message.c_str(), kUsage);
  return 2;
}

// Accepts only text that is a number to its last character: "12" leaves end on the terminator and
// passes, "12x" leaves it on the x and fails. Empty text needs its own test, because there end
// also points at a terminator. out is written even on failure, so callers must not use it then.
bool ParseInt(const std::string& text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  return !text.empty() && end && *end == '\0';
}

// One headless game on a data folder of its own, as the app runs it without a window.
struct Session {
  // Prepares the data folder, then the engine with the game's services and components, then the
  // first scene. An empty record starts a new game; any other is stored as the saved game.
  Session(const std::string& assets, uint64_t seed, const std::string& record) {
    // The counter keeps apart sessions that share a process and a seed, as the two of a --level
    // run do: for seed 1 the names end in -1-0 and -1-1.
    dataDir = std::filesystem::temp_directory_path() / ("quiet-contract-bot-" + std::to_string(::getpid()) + "-" +
                                                        std::to_string(seed) + "-" + std::to_string(counter++));
    // A process that ended early may have left a folder under the same id; its saved game must not
    // leak into this run.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    // The record is saved, and this store gone, before the runner is built on the same folder.
    if (!record.empty()) {
      Platform::FixedWallClock clock(0);
      Platform::PreferencesStore store(dataDir.string(), clock);
      store.SetString(Game::GameModel::kStoreKey, record);
      store.Save();
    }
    Platform::Screen::SetSize(1080, 1920);
    Platform::HeadlessRunner::Options options;
    options.assetsRoot = assets;
    options.dataDir = dataDir.string();
    options.seed = seed;
    runner = std::make_unique<Platform::HeadlessRunner>(options);
    Game::AddGameServices(runner->engine());
    runner->engine().AddSubsystem<Platform::LocalSocialSdk>(runner->engine());
    Game::RegisterGameComponents(runner->engine().registry());
    // On failure no scene is loaded, so callers check ok before playing.
    ok = runner->engine().LoadBuildList();
    if (ok) Platform::SceneManager::LoadScene(0, Platform::LoadSceneMode::Single);
  }
  // The engine goes before the folder it was given. The error_code overload keeps a failed removal
  // from throwing out of a destructor.
  ~Session() {
    runner.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }
  // Build index 0 is the scene the constructor loads, so levels run from 1 to this count.
  int levels() const { return Platform::SceneManager::sceneCountInBuildSettings() - 1; }

  static inline int counter = 0;
  std::filesystem::path dataDir;
  std::unique_ptr<Platform::HeadlessRunner> runner;
  bool ok = false;
};

// Column widths match the header main prints. The flush shows each row as its level ends, even
// when output is piped.
void PrintRow(const Tools::LevelResult& r, uint64_t seed) {
  std::printf("%5d  %5llu  %-6s  %7.1f  %5d  %4d  %4d  %9.0f  %s\n", r.level, static_cast<unsigned long long>(seed),
              r.won ? "won" : "lost", r.seconds, r.kills, r.hits, r.cash, r.framesPerSecond, r.note.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  long long level = -1, seed = 1, seeds = 1;
  bool all = false;
  std::string assets = "assets";
  Tools::BotOptions botOptions;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Reads the argument after the current option and steps past it only if it parses, so the loop
    // does not take the number for an option.
    auto value = [&](long long& out) {
      if (i + 1 >= args.size() || !ParseInt(args[i + 1], out)) return false;
      ++i;
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--level") {
      if (!value(level) || level < 1) return Usage("--level takes a level number from 1");
    } else if (arg == "--seed") {
      if (!value(seed) || seed < 0) return Usage("--seed takes a number");
    } else if (arg == "--seeds") {
      if (!value(seeds) || seeds < 1) return Usage("--seeds takes a count from 1");
    } else if (arg == "--all") {
      all = true;
    } else if (arg == "--trace") {
      botOptions.trace = true;
    } else if (arg == "--no-hunt") {
      botOptions.hunt = false;
    } else if (arg == "--assets") {
      if (i + 1 >= args.size()) return Usage("--assets takes a folder");
      assets = args[++i];
    } else {
      return Usage("unknown option " + arg);
    }
  }
  // The two sides are equal when both modes were given or neither was, since level stays -1 unless
  // --level set it.
  if (all == (level >= 1)) return Usage("give either --level N or --all");

  // The game's own notes (SDK calls, mesh builds) would break up the table; warnings still show.
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  std::printf("level   seed  result  seconds  kills  hits  cash  frames/s\n");
  bool allWon = true;
  // Seed 5 with 3 seeds runs 5, 6 and 7, each in sessions of its own.
  for (long long s = seed; s < seed + seeds; ++s) {
    const auto runSeed = static_cast<uint64_t>(s);
    if (all) {
      // One session and one bot serve the whole contract, so the game's state carries over from
      // level to level.
      Session session(assets, runSeed, "");
      if (!session.ok) return Usage(assets + "/build.json: cannot be used (see the error above)");
      Tools::PlayBot bot(*session.runner, botOptions);
      for (int played = 0; played < session.levels(); ++played) {
        Tools::LevelResult result = bot.PlayLevel();
        PrintRow(result, runSeed);
        // A contract goes on only past a won level: a lost one is played again, twice at most, from
        // the lose screen's retry as a player would.
        for (int retry = 0; !result.won && retry < 2 && bot.Retry(); ++retry) {
          result = bot.PlayLevel();
          PrintRow(result, runSeed);
        }
        // Only the last attempt counts: a level lost once and then won leaves the exit status at
        // 0.
        allWon = allWon && result.won;
        // Ends this seed's contract only; the next seed still runs.
        if (!result.won) break;
      }
    } else {
      // A throwaway session, needed because the number of levels is known only once the build list
      // is loaded.
      Session probe(assets, runSeed, "");
      if (!probe.ok) return Usage(assets + "/build.json: cannot be used (see the error above)");
      if (level > probe.levels())
        return Usage("--level " + std::to_string(level) + ": the build list has levels 1 to " +
                     std::to_string(probe.levels()));
      // Its engine is taken down before the second one is built, as scenes are reached through
      // static calls. The probe's folder stays until the end of this pass.
      probe.runner.reset();
      // LevelProgress counts from 0 within each ten levels: level 10 gives 9, level 11 gives 0 and
      // level 13 gives 2, while Level keeps the full number.
      const std::string record = R"({"MaxHealth":3,"Health":3,"World":0,"LevelProgress":)" +
                                 std::to_string((level - 1) % 10) + R"(,"Level":)" + std::to_string(level) +
                                 R"(,"TotalLevels":10,"Cash":0,"Progress":0})";
      Session session(assets, runSeed, record);
      Tools::PlayBot bot(*session.runner, botOptions);
      Tools::LevelResult result = bot.PlayLevel();
      PrintRow(result, runSeed);
      allWon = allWon && result.won;
    }
  }
  return allWon ? 0 : 1;
}

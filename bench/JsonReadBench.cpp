// The game's one JSON reader on an object of many members, the shape of a preferences file grown
// by a hostile or broken writer, beside the JSON library's own reader into its ordered map. The
// game's reader is linear in the members; the library's looks each new member up in the ones
// before it.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/content/JsonFile.h"

namespace {

std::string ManyMembers(int64_t count) {
  std::string text = "{";
  for (int64_t i = 0; i < count; ++i) text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
  return text + "}";
}

void BM_ParseJsonManyMembers(benchmark::State& state) {
  const std::string text = ManyMembers(state.range(0));
  std::string error;
  for (auto _ : state) {
    auto parsed = Platform::ParseJson("preferences.json", text, error);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseJsonManyMembers)->RangeMultiplier(2)->Range(2500, 80000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LibraryParseManyMembers(benchmark::State& state) {
  const std::string text = ManyMembers(state.range(0));
  for (auto _ : state) {
    Platform::Json parsed = Platform::Json::parse(text, nullptr, false);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LibraryParseManyMembers)->RangeMultiplier(2)->Range(2500, 20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();

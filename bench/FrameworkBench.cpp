// The framework's hot paths: a listener list raised every frame (the timer's events) and the copy
// of the root context that each new unit makes for itself.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "core/events/OneListener.h"
#include "core/injection/Context.h"

namespace {

class Subscriber {
 public:
  // Passing the changed counter to DoNotOptimize keeps the compiler from dropping the handler's
  // work.
  void Handle() { benchmark::DoNotOptimize(++_calls); }

 private:
  int _calls = 0;
};

void BM_OneListenerInvoke(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  // Sized once and never grown, because the handlers are made from the elements' addresses and a
  // reallocation would leave those dangling.
  std::vector<Subscriber> subscribers(count);
  Game::Core::OneListener<> list;
  for (Subscriber& subscriber : subscribers) list.Add(Game::Core::Handler::Of<&Subscriber::Handle>(&subscriber));

  int64_t allocations = 0;
  int64_t invokes = 0;
  for (auto _ : state) {
    int64_t before = Platform::Bench::AllocationCount();
    list.Invoke();
    allocations += Platform::Bench::AllocationCount() - before;
    ++invokes;
  }
  // An inverted rate is seconds divided by handler calls: 10 handlers invoked 1000 times in 50
  // microseconds give 5 nanoseconds each.
  state.counters["ns_per_handler"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(invokes),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_invoke"] = static_cast<double>(allocations) / static_cast<double>(invokes);
}
// Three list sizes let the fixed cost of an invoke be told apart from the cost that grows with
// each handler.
BENCHMARK(BM_OneListenerInvoke)->Arg(1)->Arg(10)->Arg(100);

// Each N makes a distinct type, so the installed services differ in type and not just in value.
template <int N>
struct Service {
  int value = N;
};

template <std::size_t... I>
void InstallServices(Injection::Context& context, std::index_sequence<I...>) {
  // The pack expands to one shared pointer per index, all passed in a single Install call.
  context.Install(std::make_shared<Service<static_cast<int>(I)>>()...);
}

void BM_ChildContextCopy(benchmark::State& state) {
  Injection::Context root;
  // The root holds itself, so 19 more make 20 entries.
  InstallServices(root, std::make_index_sequence<19>());
  int64_t allocations = 0;
  int64_t copies = 0;
  for (auto _ : state) {
    int64_t before = Platform::Bench::AllocationCount();
    // The child dies at the end of each iteration, so the measured time covers its destruction as
    // well as the copy, while the allocation count is read before that.
    Injection::Context child(&root);
    benchmark::DoNotOptimize(&child);
    allocations += Platform::Bench::AllocationCount() - before;
    ++copies;
  }
  // Reported so that the result shows how many entries each copy really had to carry.
  state.counters["entries"] = static_cast<double>(root.entries().size());
  state.counters["allocs_per_copy"] = static_cast<double>(allocations) / static_cast<double>(copies);
}
BENCHMARK(BM_ChildContextCopy);

}  // namespace

BENCHMARK_MAIN();

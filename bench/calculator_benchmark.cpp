// How fast the calculator model runs programs: executed steps per second on a
// loop, the eight-queens search (over an hour on a calculator), and the heap
// allocations one run makes. Run:
//   cmake -S . -B build -DBRINDLEMARK_BENCHMARKS=ON && cmake --build build -j
//   build/bench/brindlemark_benchmarks --benchmark_filter=Calculator
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <vector>

#include "calculator/machine.h"

namespace {

std::atomic<long long> allocations{0};

std::vector<std::uint8_t> codes_of(const char* hex) {
    std::vector<std::uint8_t> codes;
    std::istringstream in(hex);
    for (std::string pair; in >> pair;) codes.push_back(static_cast<std::uint8_t>(std::stoi(pair, nullptr, 16)));
    return codes;
}

// Sergey Tarasov's eight queens, from a public program collection.
constexpr const char* kQueens =
    "0D 4B 09 40 0D B0 60 5E 04 4C 6C 01 10 4C 08 BC 6B 01 10 4B 6C 4D 6D 01 11 57 56 59 56 4D DC DD 11 57 42 "
    "31 6C 6D 11 11 5E 22 00 4B DC 01 11 BC 5E 22 6C 01 11 4C 51 44 6B 01 11 5E 16 6C 08 11 5E 10 50";

// Adds 1 to X and loops through F L0 a million times per run.
constexpr const char* kCountingLoop = "01 10 5D 00 50";

void BM_CalculatorStepsPerSecond(benchmark::State& state) {
    const auto program = codes_of(kCountingLoop);
    std::uint64_t steps = 0;
    long long allocated = 0;
    for (auto _ : state) {
        Calculator calculator;
        calculator.load_program(program.data(), static_cast<int>(program.size()));
        calculator.set_register(0, Decimal{false, 10'000'000, 6});  // 1 000 000 rounds
        const long long before = allocations.load();
        calculator.run(100'000'000);
        allocated += allocations.load() - before;
        steps += calculator.steps_executed();
    }
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["allocations/run"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CalculatorStepsPerSecond)->Unit(benchmark::kMillisecond);

void BM_CalculatorEightQueens(benchmark::State& state) {
    const auto program = codes_of(kQueens);
    std::uint64_t steps = 0;
    for (auto _ : state) {
        Calculator calculator;
        calculator.load_program(program.data(), static_cast<int>(program.size()));
        calculator.run(100'000'000);
        benchmark::DoNotOptimize(calculator.register_value(8));
        steps = calculator.steps_executed();
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_CalculatorEightQueens)->Unit(benchmark::kMillisecond);

}  // namespace

// Every heap allocation of the benchmark program is counted. GCC takes the
// replaced pair for a mismatch of malloc with delete, which it is not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// How long the program analysis takes on a program that fills the
// calculator's 105 steps: its words, the language's traps, the paths and
// return stacks, the pitfalls. The target is under 1 ms. Run:
//   cmake -S . -B build -DBRINDLEMARK_BENCHMARKS=ON && cmake --build build -j
//   build/bench/brindlemark_benchmarks --benchmark_filter=Analyse
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "analysis/diagnostic.h"
#include "compiler/compile_driver.h"

namespace {

std::string source_of(const char* name) {
    std::ifstream in(std::string(BRINDLEMARK_SOURCE_DIR) + "/tests/data/optimiser/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_AnalyseFullProgram(benchmark::State& state) {
    const std::string source = source_of("statistics.txt");
    const CompileResult compiled = compile_source_text(source, CompileOptions{1, false});
    for (auto _ : state) benchmark::DoNotOptimize(analyse_program(source, compiled));
    state.counters["steps"] = static_cast<double>(compiled.steps.size());
}
BENCHMARK(BM_AnalyseFullProgram)->Unit(benchmark::kMicrosecond);

}  // namespace

// How long the language server takes from a change of the text to the
// diagnostics it publishes: a change message in, the publishDiagnostics
// message out, everything between (JSON, the change, the compile, the
// warnings) on one core; the checks run after, between messages, and
// ...AndItsChecks measures the change until they have all ended too.
// Targets: 2 ms for a program of 104 steps, 100 ms for a source of 1 MiB. Run:
//   cmake -S . -B build -DBRINDLEMARK_BENCHMARKS=ON && cmake --build build -j
//   build/bench/brindlemark_benchmarks --benchmark_filter=Lsp
#include <benchmark/benchmark.h>

#include <string>

#include "lsp/language_server.h"

namespace {

const std::string kUri = "file:///bench/program.txt";

std::string json_text(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '\r')
            quoted += "\\r";
        else if (c == '\n')
            quoted += "\\n";
        else if (c == '"' || c == '\\')
            quoted += std::string("\\") + c;
        else
            quoted += c;
    }
    return quoted + "\"";
}

// 104 steps with a check that runs: a factorial, then subroutines of numbers and functions.
std::string program_of_104_steps() {
    std::string source = "; check: 5 RTN R/S => 120\r\n#reg 0 n\r\n=n 1\r\nloop:\r\n   @n *\r\nL0 loop\r\nSTOP\r\n";
    int steps = 7;
    for (int k = 0; steps + 9 <= 104; ++k, steps += 9)
        source += "part" + std::to_string(k) + ": $1.25 SIN COS + =n RTN ; a subroutine\r\n";
    while (steps++ < 104) source += "CX\r\n";
    return source;
}

// The program above followed by notes that make the source 1 MiB.
std::string source_of_one_mebibyte() {
    std::string source = program_of_104_steps();
    const std::string note = "; a note about the program, as long as a line of notes usually is\r\n";
    while (source.size() + note.size() <= (1u << 20)) source += note;
    return source;
}

std::string did_open(const std::string& text) {
    return R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" + kUri +
           R"(","languageId":"brindlemark","version":1,"text":)" + json_text(text) + "}}}";
}

// A change of one character on the line of the loop: "L0 loop" and "L1 loop" in turn.
std::string one_character_change(int version) {
    return R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" + kUri +
           R"(","version":)" + std::to_string(version) +
           R"(},"contentChanges":[{"range":{"start":{"line":5,"character":1},"end":{"line":5,"character":2}},"text":")" +
           (version % 2 ? "1" : "0") + R"("}]}})";
}

std::string whole_text_change(const std::string& text, int version) {
    return R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" + kUri +
           R"(","version":)" + std::to_string(version) + R"(},"contentChanges":[{"text":)" + json_text(text) + "}]}}";
}

void BM_LspDiagnosticsAfterAChange_104Steps(benchmark::State& state) {
    LanguageServer server("bench");
    server.handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})");
    server.handle(did_open(program_of_104_steps()));
    int version = 2;
    for (auto _ : state) benchmark::DoNotOptimize(server.handle(one_character_change(version++)));
}
BENCHMARK(BM_LspDiagnosticsAfterAChange_104Steps)->Unit(benchmark::kMicrosecond);

void BM_LspDiagnosticsAfterAChangeAndItsChecks_104Steps(benchmark::State& state) {
    LanguageServer server("bench");
    server.handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})");
    server.handle(did_open(program_of_104_steps()));
    while (server.checks_pending()) server.work_on_checks();
    int version = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(server.handle(one_character_change(version++)));
        while (server.checks_pending()) benchmark::DoNotOptimize(server.work_on_checks());
    }
}
BENCHMARK(BM_LspDiagnosticsAfterAChangeAndItsChecks_104Steps)->Unit(benchmark::kMicrosecond);

void BM_LspDiagnosticsAfterAChange_OneMebibyte(benchmark::State& state) {
    LanguageServer server("bench");
    server.handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})");
    server.handle(did_open(source_of_one_mebibyte()));
    int version = 2;
    for (auto _ : state) benchmark::DoNotOptimize(server.handle(one_character_change(version++)));
}
BENCHMARK(BM_LspDiagnosticsAfterAChange_OneMebibyte)->Unit(benchmark::kMillisecond);

// The client sends the whole text of 1 MiB with each change.
void BM_LspDiagnosticsAfterAWholeText_OneMebibyte(benchmark::State& state) {
    const std::string text = source_of_one_mebibyte();
    const std::string changes[2] = {whole_text_change(text, 2), whole_text_change(text + "CX\r\n", 3)};
    LanguageServer server("bench");
    server.handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})");
    server.handle(did_open(text));
    int turn = 0;
    for (auto _ : state) benchmark::DoNotOptimize(server.handle(changes[turn++ % 2]));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LspDiagnosticsAfterAWholeText_OneMebibyte)->Unit(benchmark::kMillisecond);

}  // namespace

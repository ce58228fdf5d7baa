// Every optimised program of the collection (examples/, tests/data/optimiser/
// and the structured programs of the compiler's tests) gives the same results
// as the original on the microcode-level simulator's driver
// (tools/reference/build_driver.sh), for the source's checks and for made-up
// inputs. Prints each difference and a summary; exits with 1 when one differs.
//   brindlemark_optimiser_reference --driver PATH
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#include "calculator/display.h"
#include "compiler/compile_driver.h"
#include "optimiser/optimise_compiled.h"
#include "optimiser/scratch.h"
#include "support/calculator_script.h"
#include "support/run_process.h"
#include "support/temporary_folder.h"
#include "tools/reference/proof_scripts.h"

namespace {

// A run on the simulator may take this many of its machine steps; the inputs
// it is given stop within kQuickSteps on the model.
constexpr std::uint64_t kSimulatorRunSteps = 200000000;
constexpr std::uint64_t kQuickSteps = 5000;

struct Collection {
    std::vector<std::pair<std::string, std::string>> programs;  // name, source
};

Collection collection() {
    Collection c;
    const std::filesystem::path root = BRINDLEMARK_SOURCE_DIR;
    for (const char* folder : {"examples", "tests/data/optimiser"})
        for (const auto& entry : std::filesystem::directory_iterator(root / folder))
            if (entry.path().extension() == ".txt")
                c.programs.emplace_back(entry.path().filename().string(), read_file(entry.path().string()));
    // The structured programs of the compiler's tests.
    const char* const snippets[] = {
        "REPEAT 1 - UNTIL(X=0)",
        "FOR 1 RCL 2 WHILE(X<>0) SUM 3 NEXT",
        "DO RCL 0 WHILE(X>=0) 1 - STO 0 LOOP",
        "IF(X=0)THEN 1 ELSE 2 ENDIF",
        "IF(X<0)THEN 1 ELSE 2 ELSE 3 ENDIF",
        "IF(X<>0)THEN IF(X>=0)THEN 1 ENDIF ENDIF",
        "IF(X=0)THEN ELSE ENDIF DO WHILE(X<0) LOOP",
    };
    for (const char* snippet : snippets) c.programs.emplace_back(snippet, std::string(snippet) + " STOP\n");
    std::sort(c.programs.begin(), c.programs.end());
    return c;
}

// The optimised programs compared with the originals; the number of differences
// and of programs that -O could not take as they are.
int compare_optimised_programs(const std::string& driver) {
    int programs = 0, runs = 0, differences = 0, before = 0, after = 0, model_differs = 0, refused = 0;
    for (const auto& [name, source] : collection().programs) {
        const CompileResult compiled = compile_source_text(source, CompileOptions{1, false});
        if (!compiled.ok()) {
            std::cout << name << ": does not compile: " << compiled.diagnostic->message() << "\n";
            ++refused;
            continue;
        }
        const OptimisedProgram optimised = optimise_compiled(compiled, source);
        if (!optimised.warnings.empty()) {
            std::cout << name << ": " << optimised.warnings.front() << "\n";
            ++refused;
        }
        before += optimised.steps_before;
        after += optimised.steps_after;
        if (optimised.steps_after == optimised.steps_before && optimised.rewrites.empty()) continue;
        std::vector<std::uint8_t> original, shorter;
        for (const Step& step : compiled.steps) original.push_back(step.code);
        for (const Step& step : optimised.compiled.steps) shorter.push_back(step.code);
        const LocationSet scratch = read_scratch_declaration(source).locations;
        ++programs;
        for (const ProofInput& whole : optimised.proof_inputs) {
            const auto input = quick_proof_input(original, whole, kQuickSteps);
            if (!input) continue;
            const auto a = proof_input_script(original, *input, nullptr, kSimulatorRunSteps);
            const auto b = proof_input_script(shorter, *input, &optimised.address_map, kSimulatorRunSteps);
            if (!a || !b) continue;
            // -O proves its rewrites on the model: where the model runs the original otherwise
            // than the simulator, the input says nothing about them.
            const std::string simulated = comparable_driver_output(run_driver_script(driver, *a));
            if (simulated != comparable_driver_output(run_calculator_script(*a))) {
                ++model_differs;
                continue;
            }
            ++runs;
            const std::string expected = comparable_driver_output(simulated, scratch);
            const std::string got = comparable_driver_output(run_driver_script(driver, *b), scratch);
            if (expected == got) continue;
            ++differences;
            std::cout << name << "\n" << *a << "\noriginal:\n" << expected << "optimised:\n" << got;
        }
    }
    std::cout << programs << " optimised programs compared on the simulator, " << runs << " runs, " << differences
              << " differences (" << model_differs << " inputs left out where the model runs the original otherwise); "
              << before << " steps before -O, " << after << " after\n";
    return differences + refused;
}

}  // namespace

int main(int argc, char** argv) {
    std::string driver;
    if (const char* from_environment = std::getenv("BRINDLEMARK_REFERENCE_DRIVER")) driver = from_environment;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--driver") == 0 && i + 1 < argc) {
            driver = argv[++i];
        } else {
            std::cerr << "usage: brindlemark_optimiser_reference --driver PATH\n";
            return 2;
        }
    }
    if (driver.empty()) {
        std::cerr << "brindlemark_optimiser_reference: give the reference driver with --driver or "
                     "BRINDLEMARK_REFERENCE_DRIVER\n";
        return 2;
    }
    return compare_optimised_programs(driver) == 0 ? 0 : 1;
}

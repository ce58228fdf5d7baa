#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/program.h"
#include "compiler/compile_driver.h"
#include "optimiser/applied_rewrite.h"
#include "optimiser/proof.h"

// -O: a compiled program made shorter, proved on the model to do the same.
struct OptimisedProgram {
    CompileResult compiled;  // the program to write: the optimised one, or the original after a difference
    int steps_before = 0;
    int steps_after = 0;
    std::vector<AppliedRewrite> rewrites;  // none after a fall back
    std::vector<std::string> warnings;
    // What keeps -O from writing a program at all: a line of the source and what is wrong there.
    struct Error {
        int line;
        std::string message;
    };
    std::vector<Error> errors;
    std::string addresses_kept;  // why every step stayed at its address, when they did
    std::string proof_bound;     // how far an unfinished proof went, when -O --unproven wrote the program
    // What the proof's inputs were drawn from, where the source declares them ("X 0..999 integer"):
    // the program written is proved for those inputs only.
    std::string inputs_declared;
    ProofOutcome proof;
    bool proved = false;  // compared on the model (a program longer than the calculator's memory cannot be)
    std::vector<ProofInput> proof_inputs;  // the checks' and the made-up ones
    // The address in the written program of each address of the original
    // (where a step is gone, that of the first one after it that stayed).
    std::vector<int> address_map;
};

// The proof runs the source's own checks and inputs made up for the program.
// A proof that cannot be finished (a run that goes on past its bound, a
// program too long for the calculator) leaves the program as it was unless
// unproven is asked for.
OptimisedProgram optimise_compiled(const CompileResult& compiled, std::string_view source, bool unproven = false);

// The program as -O rewrites it: its starts by hand marked (step 00, the
// labels, the declared entries), every step kept at its address where a
// person may type one. Problems with the declaration go to warnings.
Program program_to_optimise(const CompileResult& compiled, std::string_view source, std::vector<std::string>& warnings);

// The address in the optimised program of each address of the original where
// a step begins; where the step is gone, that of the first one after it that stayed.
std::vector<int> address_map(const Program& original, const Program& optimised);

// The registers -O may take for itself: R0 to R3 (for a loop's counter) and
// R7 to RE (for an address or a number kept), but those a check names, by its
// values or by the keys it types.
LocationSet registers_free_of_checks(std::string_view source);

// Where the program may be started by hand besides step 00.
std::vector<int> entry_addresses(const Program& program);

// "87 steps (-O: 96 → 87)", with what else the success line says about -O.
std::string optimisation_summary(const OptimisedProgram& optimised);

// A line for each rewrite, as an editor reads it:
// "prog.txt:6: a test that jumps over a GOTO is inverted: 11 F X<>0 15; 13 GOTO 03 → 11 F X=0 03 (2 steps fewer)".
std::string optimisation_explanation(const OptimisedProgram& optimised, const std::string& source_name);

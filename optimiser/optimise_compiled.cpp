#include "optimiser/optimise_compiled.h"

#include "analysis/entries.h"
#include "analysis/flow.h"
#include "calculator/checks.h"
#include "optimiser/optimiser.h"
#include "optimiser/scratch.h"

namespace {

constexpr int kGeneratedInputs = 24;
constexpr const char* kArrow = " \xE2\x86\x92 ";
constexpr const char* kWrittenUnoptimised = "; the program is written unoptimised (-O --unproven writes it)";

CompileResult with_program(const CompileResult& compiled, const LaidOut& laid_out) {
    CompileResult result = compiled;
    result.steps = laid_out.steps;
    result.labels = laid_out.labels;
    return result;
}

}  // namespace

// The address in the optimised program of each address of the original where
// a step begins; where the step is gone, that of the first one after it that
// stayed, as the labels there moved.
std::vector<int> address_map(const Program& original, const Program& optimised) {
    const LaidOut before = lay_out(original);
    const LaidOut after = lay_out(optimised);
    std::vector<int> map(static_cast<std::size_t>(original.length()) + 1, -1);
    int next = optimised.length();
    for (std::size_t i = original.instructions.size(); i-- > 0;) {
        const int position = optimised.position_of(original.instructions[i].id);
        if (position >= 0) next = after.addresses[static_cast<std::size_t>(position)];
        map[static_cast<std::size_t>(before.addresses[i])] = next;
    }
    map.back() = optimised.length();
    return map;
}

// Where the program may be started by hand besides step 00.
std::vector<int> entry_addresses(const Program& program) {
    const LaidOut laid_out = lay_out(program);
    std::vector<int> addresses;
    for (const int id : program.entry_ids)
        if (const int position = program.position_of(id); position >= 0)
            addresses.push_back(laid_out.addresses[static_cast<std::size_t>(position)]);
    return addresses;
}

LocationSet registers_free_of_checks(std::string_view source) {
    LocationSet free = 0;
    for (int r = 0; r <= 14; ++r)
        if (r <= 3 || r >= 7) free |= register_bit(r);
    for (const CheckLine& line : find_checks(source)) {
        for (const auto& [name, value] : line.check.values)
            if (const auto location = scratch_location(name)) free &= ~location_bit(*location);
        std::string bad_word;
        const auto keys = parse_keys(line.check.keys, bad_word);
        if (!keys) continue;
        for (const KeyPress& key : *keys)
            if (key.kind == KeyPress::Kind::code && key.code >= 0x70)
                return 0;  // K forms: any register
            else if (key.kind == KeyPress::Kind::code && key.code >= 0x40 && (key.code >> 4) != 5)
                free &= ~register_bit(key.code & 15);
    }
    return free;
}

namespace {

ProofOutcome prove(const Program& original, const Program& optimised, LocationSet scratch,
                   const std::vector<ProofInput>& inputs, std::uint64_t steps_per_run) {
    const std::vector<std::uint8_t> codes = program_codes(lay_out(original));
    const ProvedProgram candidate{program_codes(lay_out(optimised)), address_map(original, optimised)};
    return compare_on_model(codes, candidate, scratch, inputs, steps_per_run);
}

struct CheckInput {
    int line;
    ProofInput input;
};

// The keys of each well-formed check (their expected results are the test command's concern).
std::vector<CheckInput> check_inputs(std::string_view source) {
    std::vector<CheckInput> inputs;
    for (const CheckLine& line : find_checks(source)) {
        std::string bad_word;
        const auto keys = parse_keys(line.check.keys, bad_word);
        if (!line.error.empty() || !keys) continue;
        inputs.push_back({line.line, ProofInput{line.check.angle, {}, *keys}});
    }
    return inputs;
}

// A check that names a value declared scratch (R0=5) would hold the optimised
// program to nothing there, since the proof passes over scratch values: each
// such check is an error. (A key that recalls a scratch register is no such
// case: the proof sees the value it brings to X.)
void add_scratch_read_by_checks(const ScratchDeclaration& scratch, std::string_view source,
                                std::vector<OptimisedProgram::Error>& errors) {
    const auto declared = [&scratch](int location) -> const ScratchDeclaration::Declared* {
        for (const auto& d : scratch.declared)
            if (d.location == location) return &d;
        return nullptr;
    };
    for (const CheckLine& line : find_checks(source)) {
        if (!line.error.empty()) continue;
        for (const auto& [name, value] : line.check.values) {
            const auto location = scratch_location(name);
            if (const auto* d = location ? declared(*location) : nullptr) {
                errors.push_back({line.line, "this check reads " + d->word + ", which line " + std::to_string(d->line) +
                                                 " declares scratch: -O would be free to change it"});
                break;
            }
        }
    }
}

std::string two_digits(int address) {
    if (address >= 100) return "A" + std::to_string(address - 100);
    return (address < 10 ? "0" : "") + std::to_string(address);
}

bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Step 00, every label of the source and what the source declares are starts
// by hand. Addresses a person types keep every step where it is; so does code
// no path reaches where the source does not say where it starts, as its user
// may start it by an address.
void mark_entries(Program& program, const EntryDeclaration& declared, std::vector<std::string>& warnings) {
    for (const auto& problem : declared.problems)
        warnings.push_back("line " + std::to_string(problem.line) + ": " + problem.message);
    for (const PlacedLabel& label : program.labels)
        if (label.user && label.target.kind == Target::Kind::instruction) program.entry_ids.push_back(label.target.id);
    for (const auto& name : declared.labels) {
        bool found = false;
        for (const PlacedLabel& label : program.labels)
            if (label.user && same_name(label.name, name.name)) found = true;
        if (!found) warnings.push_back("line " + std::to_string(name.line) + ": '" + name.name + "' is no label");
    }
    std::string typed;
    int typed_count = 0;
    for (const auto& entry : declared.addresses) {
        if (entry.address == 0) continue;  // B/O: step 00 does not move
        const std::size_t before = program.entry_ids.size();
        program.add_entry_at(entry.address);
        if (program.entry_ids.size() == before) {
            warnings.push_back("line " + std::to_string(entry.line) + ": no step begins at " +
                               two_digits(entry.address));
            continue;
        }
        typed += (typed.empty() ? "" : ", ") + two_digits(entry.address);
        ++typed_count;
    }
    if (program.addresses_fixed()) return;
    if (!typed.empty()) {
        program.fixed_reason = typed_count == 1 ? "the entry " + typed + " is typed as an address"
                                                : "the entries " + typed + " are typed as addresses";
        return;
    }
    if (declared.declared) return;
    const FlowAnalysis flow = analyse_flow(program);
    if (!flow.exact) return;
    std::string unreached;
    const int count = static_cast<int>(program.instructions.size());
    for (int p = 0; p < count; ++p) {
        if (flow.reached[static_cast<std::size_t>(p)]) continue;
        int end = p;
        while (end + 1 < count && !flow.reached[static_cast<std::size_t>(end) + 1]) ++end;
        const int last =
            program.address_of_position(end) + program.instructions[static_cast<std::size_t>(end)].size() - 1;
        unreached += (unreached.empty() ? "" : ", ") + two_digits(program.address_of_position(p)) +
                     (last > program.address_of_position(p) ? "-" + two_digits(last) : "");
        program.entry_ids.push_back(program.instructions[static_cast<std::size_t>(p)].id);
        p = end;
    }
    if (!unreached.empty())
        program.fixed_reason = "no jump reaches " + unreached + ", and the source states no entries";
}

}  // namespace

Program program_to_optimise(const CompileResult& compiled, std::string_view source,
                            std::vector<std::string>& warnings) {
    Program program = read_program(compiled);
    mark_entries(program, read_entry_declaration(source), warnings);
    return program;
}

OptimisedProgram optimise_compiled(const CompileResult& compiled, std::string_view source, bool unproven) {
    OptimisedProgram out;
    out.compiled = compiled;
    out.steps_before = out.steps_after = static_cast<int>(compiled.steps.size());
    const ScratchDeclaration scratch = read_scratch_declaration(source);
    for (const auto& problem : scratch.problems)
        out.warnings.push_back("line " + std::to_string(problem.line) + ": " + problem.message);
    add_scratch_read_by_checks(scratch, source, out.errors);
    const InputDeclaration declared = read_input_declaration(source);
    for (const auto& problem : declared.problems) out.errors.push_back({problem.line, problem.message});
    const std::uint64_t steps_per_run = declared.declared() ? kDeclaredProofStepsPerRun : kProofStepsPerRun;

    Program original = program_to_optimise(compiled, source, out.warnings);
    std::vector<ProofInput> checks;
    for (const CheckInput& check : check_inputs(source)) {
        for (const KeyPress& key : check.input.keys) {
            if (key.kind != KeyPress::Kind::go_to) continue;
            // The address typed names a step of the listing -O writes: it must stay where it is.
            if (!original.addresses_fixed() && key.address != 0)
                out.errors.push_back(
                    {check.line, "the check types GOTO " + two_digits(key.address) +
                                     ", an address -O may move: declare it (; entry: " + two_digits(key.address) +
                                     "), which keeps every step where it is"});
            original.add_entry_at(key.address);
        }
        checks.push_back(check.input);
    }
    if (!out.errors.empty()) return out;
    out.addresses_kept = original.fixed_reason;
    const OptimiseOptions options{scratch.locations, registers_free_of_checks(source)};
    Optimised optimised = optimise_program(original, options);
    if (optimised.rewrites.empty()) return out;
    const LaidOut laid_out = lay_out(optimised.program);
    if (laid_out.steps.size() > compiled.steps.size()) return out;

    std::vector<ProofInput> inputs = checks;
    const std::vector<ProofInput> generated = generated_inputs(entry_addresses(original), kGeneratedInputs, declared);
    inputs.insert(inputs.end(), generated.begin(), generated.end());
    out.proof_inputs = inputs;
    if (compiled.steps.size() > static_cast<std::size_t>(kProgramSteps)) {
        const std::string why = "not proved on the model: the original does not fit into the calculator's " +
                                std::to_string(kProgramSteps) + " steps";
        if (!unproven) {
            out.warnings.push_back(why + kWrittenUnoptimised);
            return out;
        }
        out.warnings.push_back(why);
    } else {
        out.proof = prove(original, optimised.program, scratch.locations | optimised.claimed, inputs, steps_per_run);
        out.proved = true;
        if (!out.proof.same) {
            // The first rewrite after which the programs differ is the one to name.
            for (int limit = 1; limit <= static_cast<int>(optimised.rewrites.size()); ++limit) {
                OptimiseOptions up_to = options;
                up_to.rewrite_limit = limit;
                const Optimised partial = optimise_program(original, up_to);
                if (prove(original, partial.program, scratch.locations | partial.claimed, inputs, steps_per_run).same)
                    continue;
                const AppliedRewrite& culprit = partial.rewrites.back();
                out.warnings.push_back("the optimised program differs on the model (" + out.proof.difference +
                                       ") after \"" + culprit.name + "\" at line " + std::to_string(culprit.line) +
                                       "; the program is written unoptimised");
                return out;
            }
            out.warnings.push_back("the optimised program differs on the model (" + out.proof.difference +
                                   "); the program is written unoptimised");
            return out;
        }
        if (out.proof.runs_cut > 0) {
            const std::string bound = std::to_string(out.proof.steps_per_run) + " steps a run, " +
                                      std::to_string(out.proof.runs_cut) + " of " + std::to_string(out.proof.runs) +
                                      " inputs run on";
            if (!unproven) {
                out.warnings.push_back("not proved on the model: " + bound + " without stopping" + kWrittenUnoptimised);
                return out;
            }
            out.proof_bound = bound;
        }
        if (declared.declared()) out.inputs_declared = declared.text();
    }
    out.compiled = with_program(compiled, laid_out);
    out.steps_after = static_cast<int>(laid_out.steps.size());
    out.rewrites = std::move(optimised.rewrites);
    out.address_map = address_map(original, optimised.program);
    return out;
}

std::string optimisation_summary(const OptimisedProgram& optimised) {
    std::string text = std::to_string(optimised.steps_after) + " steps (-O: " + std::to_string(optimised.steps_before) +
                       kArrow + std::to_string(optimised.steps_after);
    if (!optimised.addresses_kept.empty()) text += "; every step kept at its address: " + optimised.addresses_kept;
    if (!optimised.inputs_declared.empty()) text += "; proved for the inputs declared: " + optimised.inputs_declared;
    if (!optimised.proof_bound.empty()) text += "; proved to " + optimised.proof_bound;
    return text + ")";
}

std::string optimisation_explanation(const OptimisedProgram& optimised, const std::string& source_name) {
    std::string text;
    for (const AppliedRewrite& rewrite : optimised.rewrites) {
        text += source_name + ":" + std::to_string(rewrite.line) + ": " + rewrite.name + ": " + rewrite.before_text +
                kArrow + rewrite.after_text;
        if (rewrite.steps_saved == 1) text += " (1 step fewer)";
        if (rewrite.steps_saved > 1) text += " (" + std::to_string(rewrite.steps_saved) + " steps fewer)";
        text += "\n";
    }
    return text;
}

// What the page calls: a program compiled from its source (a summary, rows of
// its listing on demand, its files), opening a file of any of the formats the
// command line imports, and a calculator to press keys on, run and step.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/diagnostic.h"
#include "analysis/flow.h"
#include "analysis/inputs.h"
#include "analysis/program.h"
#include "app/state_files.h"
#include "calculator/checks.h"
#include "calculator/display.h"
#include "calculator/machine.h"
#include "calculator/saved_state.h"
#include "compiler/compile_driver.h"
#include "compiler/listing.h"
#include "compiler/target_checks.h"
#include "exchange/c3_reader.h"
#include "exchange/c3_writer.h"
#include "exchange/calculator_models.h"
#include "exchange/code_converter.h"
#include "exchange/key_names.h"
#include "exchange/listing_reader.h"
#include "exchange/listing_writer.h"
#include "exchange/program_import.h"
#include "exchange/state_file.h"
#include "exchange/step_codes.h"
#include "optimiser/optimise_compiled.h"
#include "platform/integer_reading.h"
#include "platform/path_parts.h"
#include "platform/text_case.h"

using emscripten::val;

namespace {

val text(const std::string& s) { return val(s); }

std::vector<std::uint8_t> step_bytes(const std::vector<Step>& steps) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(steps.size());
    for (const Step& step : steps) bytes.push_back(step.code);
    return bytes;
}

// The calculator a program is for, as --target chooses it: the page's choice
// ("mk54"; empty for none), else the one the source names, else the MK-61.
CalculatorModel chosen_model(const std::string& source, const std::string& target) {
    if (const auto named = model_named(target)) return *named;
    return source_target(source).model.value_or(CalculatorModel::mk61);
}

// A source compiled once; the page asks for the rows it shows and the files it saves.
class WebProgram {
public:
    // target as the page's control gives it: "" for the one the source names, or
    // "mk61", "mk52", "mk54", "b3-34". The summary's "model" is the one chosen;
    // a key the model lacks is the error, register E on the smaller models a finding.
    val compile(const std::string& source, const std::string& target) {
        CompileResult compiled = compile_source_text(source, CompileOptions{1, false});
        val found = findings(source, compiled);
        model_ = chosen_model(source, target);
        std::optional<TargetFinding> refused;
        if (compiled.ok()) {
            const SourceTarget named = source_target(source);
            if (!model_named(target) && !named.unknown.empty()) {
                refused = TargetFinding{named.line, unknown_target_message(named.unknown), named.range};
            } else {
                TargetCheck on_target = check_for_target(compiled.steps, model_);
                for (const ProgramDiagnostic& warning : target_diagnostics(source, on_target)) {
                    const SourcePosition at = source_position(source, warning.range.offset);
                    found.call<void>("push", finding(at.line, at.column, "warning", warning.name, warning.message));
                }
                refused = std::move(on_target.error);
            }
        }
        val summary = refused ? compile_result(failed_at({{refused->line, refused->message}}))
                              : compile_result(std::move(compiled));
        summary.set("findings", found);
        summary.set("model", text(std::string(model_facts(model_).word)));
        return summary;
    }

    // The same with -O: the shorter program, proved on the model, and what -O says about it:
    // "summary" as the success line has it, "explanation" a line a rewrite, "warnings".
    val compile_optimised(const std::string& source, const std::string& target) {
        val summary = compile(source, target);
        if (!result_.ok()) return summary;
        const val found = summary["findings"];
        const OptimisedProgram optimised = optimise_compiled(result_, source);
        if (!optimised.errors.empty()) return optimisation_failed(optimised.errors, found);
        // Proved on the MK-61: a key the target lacks, or a jump past its 98 steps, is refused.
        std::optional<TargetFinding> refused = check_for_target(optimised.compiled.steps, model_).error;
        if (!refused) refused = optimised_jump_past_model(optimised.compiled.steps, model_);
        if (refused) return optimisation_failed({{refused->line, "-O: " + refused->message}}, found);
        summary = compile_result(optimised.compiled);
        summary.set("findings", found);
        summary.set("model", text(std::string(model_facts(model_).word)));
        val o = val::object();
        o.set("before", optimised.steps_before);
        o.set("after", optimised.steps_after);
        o.set("summary", text(optimisation_summary(optimised)));
        o.set("explanation", text(optimisation_explanation(optimised, "source")));
        val warnings = val::array();
        for (const std::string& warning : optimised.warnings) warnings.call<void>("push", text(warning));
        o.set("warnings", warnings);
        summary.set("optimised", o);
        return summary;
    }

    // Listing rows first to first + count - 1: step, code, Latin keys, the calculator's keys, line.
    val rows(int first, int count) const {
        val out = val::array();
        const int size = static_cast<int>(result_.steps.size());
        for (int i = first < 0 ? 0 : first; i < size && i < first + count; ++i) {
            const Step& step = result_.steps[static_cast<std::size_t>(i)];
            val row = val::object();
            row.set("step", i);
            row.set("code", text(step.code_text()));
            row.set("keys", text(step.keys));
            row.set("cyrillic", text(calculator_keys(step)));
            row.set("line", step.line);
            out.call<void>("push", row);
        }
        return out;
    }

    // A file of the program: "listing", "cyrillic-listing", "c3", "hex"; empty when there is none.
    std::string file(const std::string& kind) const {
        if (!result_.ok()) return {};
        // As compile writes it: for the MK-54 and B3-34 always in their own labels.
        if (kind == "listing" && !is_small_model(model_)) return listing_text(result_);
        if (kind == "listing" || kind == "cyrillic-listing") {
            std::vector<std::string> keys;
            for (const Step& step : result_.steps) keys.push_back(calculator_keys(step));
            return listing_text(result_, keys);
        }
        if (result_.steps.size() > kProgramSteps) return {};
        if (kind == "c3") return c3_file_text(program_characters(result_.steps));
        if (kind == "hex") return hex_dump_text(step_bytes(result_.steps));
        return {};
    }

    // The registers to set before B/O R/S ("R0", ...), for the printed listing.
    val inputs() const {
        val out = val::array();
        if (!result_.ok() || result_.steps.size() > kProgramSteps) return out;
        const Program program = read_program(result_);
        const LocationSet registers = registers_read_before_set(program, analyse_flow(program));
        for (int r = 0; r < kMemoryRegisters; ++r)
            if (registers & register_bit(r)) out.call<void>("push", text(location_name(kR0 + r)));
        return out;
    }

private:
    // A step's keys as the calculator labels them: the MK-54's and B3-34's own labels on those models.
    std::string calculator_keys(const Step& step) const {
        if (step.kind == StepKind::address) return step.keys;
        return is_small_model(model_) ? model_keys(step.code, model_) : cyrillic_keys(step.code);
    }

    // No program, and the first error as a compile error.
    static CompileResult failed_at(const std::vector<OptimisedProgram::Error>& errors) {
        CompileResult failed;
        const OptimisedProgram::Error& first = errors.front();
        failed.diagnostic = Diagnostic{first.message, first.message, first.line, first.line, false, {}};
        return failed;
    }

    static val finding(int line, int column, const std::string& severity, const std::string& name,
                       const std::string& message) {
        val item = val::object();
        item.set("line", line);
        item.set("column", column);
        item.set("severity", text(severity));
        item.set("name", text(name));
        item.set("message", text(message));
        return item;
    }

    // Where compile -O errs it writes nothing: the page has no program either, and shows each
    // error as compile prints it ("errors"; "error" is the first, as for a compile error).
    val optimisation_failed(const std::vector<OptimisedProgram::Error>& errors, const val& found) {
        val summary = compile_result(failed_at(errors));
        summary.set("findings", found);
        summary.set("model", text(std::string(model_facts(model_).word)));
        val all = val::array();
        for (const OptimisedProgram::Error& error : errors) {
            val item = val::object();
            item.set("line", error.line);
            item.set("message", text(error.message));
            all.call<void>("push", item);
        }
        summary.set("errors", all);
        return summary;
    }

    // What the program probably does wrong, as compile prints it: line, column,
    // severity, name and message of each.
    static val findings(const std::string& source, const CompileResult& compiled) {
        val out = val::array();
        for (const ProgramDiagnostic& found : analyse_program(source, compiled)) {
            const SourcePosition at = source_position(source, found.range.offset);
            out.call<void>("push", finding(static_cast<int>(at.line), static_cast<int>(at.column),
                                           std::string(severity_word(found.severity)), found.name, found.message));
        }
        return out;
    }

    // Keeps the program; its summary: whether it compiled, its step count, the
    // error, the codes the calculator holds and the source line of each.
    val compile_result(CompileResult result) {
        result_ = std::move(result);
        val summary = val::object();
        summary.set("ok", result_.ok());
        summary.set("steps", static_cast<int>(result_.steps.size()));
        if (!result_.ok()) {
            val error = val::object();
            error.set("line", static_cast<double>(result_.diagnostic->word_line));
            error.set("message", text(result_.diagnostic->message()));
            summary.set("error", error);
        }
        std::string codes;
        val lines = val::array();
        for (std::size_t i = 0; i < result_.steps.size() && i < kProgramSteps; ++i) {
            codes += hex_code(result_.steps[i].code);
            lines.call<void>("push", result_.steps[i].line);
        }
        summary.set("codes", text(codes));
        summary.set("lines", lines);
        return summary;
    }

    CompileResult result_;
    CalculatorModel model_ = CalculatorModel::mk61;
};

std::string bytes_of(const val& array) {
    const std::vector<std::uint8_t> bytes = emscripten::convertJSArrayToNumberVector<std::uint8_t>(array);
    return std::string(bytes.begin(), bytes.end());
}

val opened(const std::string& kind, const std::string& source) {
    val out = val::object();
    out.set("ok", true);
    out.set("kind", text(kind));
    out.set("source", text(source));
    return out;
}

val refused(const std::string& message) {
    val out = val::object();
    out.set("ok", false);
    out.set("message", text(message));
    return out;
}

// Through the importer that import uses: the listing's comments and labels,
// a C3 file's own step count.
val imported(const std::string& kind, const ImportedSource& source) {
    if (source.line)
        return refused("line " + std::to_string(*source.line) + ", column " + std::to_string(source.column) + ": " +
                       source.error);
    if (!source.error.empty()) return refused(source.error);
    return opened(kind, source.source);
}

val listing_import(const std::string& bytes) {
    return imported("listing", import_program(bytes, false, ImportFormat::automatic, kLineEnd));
}

// A file opened on the page, as bytes: a C3 file (by its name or its content),
// a published listing (.pmk, .mkl, .hex), or a text that is a source when it
// compiles and a listing when it reads as one.
val open_file(const val& array, const std::string& name) {
    const std::string bytes = bytes_of(array);
    const std::string extension = upper_case(extension_part(name));
    if (is_state_file(bytes)) {
        // A state is of its model, whatever the page's target: "target" names it as the control does.
        val state = imported("state", import_program(bytes, false, ImportFormat::automatic, kLineEnd));
        std::string error;
        if (const auto read = read_state_file(bytes, error))
            state.set("target", text(std::string(model_facts(read->model).word)));
        return state;
    }
    if (extension == "C3" || read_c3_program(bytes))
        return imported("c3", import_program(bytes, true, ImportFormat::c3, kLineEnd));
    if (extension == "PMK" || extension == "MKL" || extension == "HEX") return listing_import(bytes);
    if (compile_source_text(bytes, CompileOptions{1, false}).ok()) return opened("source", bytes);
    const val listing = listing_import(bytes);
    if (listing["ok"].as<bool>()) return listing;
    return opened("source", bytes);
}

// A source for step codes (hex), as the decompiler writes it; empty when they are none.
std::string decompile(const std::string& codes) {
    const Conversion conversion = convert_hex_codes(codes);
    return conversion.valid ? conversion.source : std::string();
}

// Step codes or a published listing pasted on the page.
val import_listing(const val& array) { return listing_import(bytes_of(array)); }

// The checks of a source, as "test" runs them: found all at once, run one at a time.
class Checks {
public:
    // Each check line: {line, state: "running" (to be run), "malformed" or "unrun", message}.
    // target as WebProgram::compile takes it: the checks run on that model.
    val find(const std::string& source, const std::string& target) {
        lines_ = find_checks(source);
        const CompileResult result = compile_source_text(source, CompileOptions{1, false});
        codes_ = step_bytes(result.steps);
        model_ = chosen_model(source, target);
        std::string unrunnable;
        if (!result.ok())
            unrunnable = "the program does not compile (line " + std::to_string(result.diagnostic->word_line) + ")";
        else if (codes_.size() > kProgramSteps)
            unrunnable = "the program has " + std::to_string(codes_.size()) + " steps, the calculator " +
                         std::to_string(kProgramSteps);
        val out = val::array();
        for (const CheckLine& found : lines_) {
            val check = val::object();
            check.set("line", found.line);
            check.set("state", text(!found.error.empty() ? "malformed" : unrunnable.empty() ? "running" : "unrun"));
            check.set("message", text(!found.error.empty() ? found.error : unrunnable));
            out.call<void>("push", check);
        }
        return out;
    }

    // {passed, message}: the failure text when it fails.
    val run(int index) const {
        val out = val::object();
        const auto failure = run_check(codes_, lines_.at(static_cast<std::size_t>(index)).check, kDefaultStepBudget,
                                       nullptr, 0, nullptr, model_);
        out.set("passed", !failure);
        out.set("message", text(failure.value_or("")));
        return out;
    }

private:
    std::vector<CheckLine> lines_;
    std::vector<std::uint8_t> codes_;
    CalculatorModel model_ = CalculatorModel::mk61;
};

class WebCalculator {
public:
    // A fresh calculator of the model a compile chose ("mk54"); an unknown word is the MK-61.
    void set_model(const std::string& word) {
        calculator_ = Calculator(model_named(word).value_or(CalculatorModel::mk61));
    }
    std::string model() const { return std::string(model_facts(calculator_.model()).word); }

    void load(const std::string& hex) {
        std::vector<std::uint8_t> codes;
        for (std::size_t i = 0; i + 1 < hex.size() && codes.size() < kProgramSteps; i += 2)
            codes.push_back(static_cast<std::uint8_t>(hex_digit_value(hex[i]) * 16 + hex_digit_value(hex[i + 1])));
        calculator_.load_program(codes.data(), static_cast<int>(codes.size()));
    }
    void set_angle(int mode) { calculator_.set_angle_mode(static_cast<AngleMode>(mode)); }
    void press_code(int code) { calculator_.press_code(static_cast<std::uint8_t>(code)); }
    void press_return() { calculator_.press_return(); }
    void press_goto(int counter) { calculator_.press_goto(counter); }
    void set_seed(double seed) { calculator_.set_random_seed(static_cast<std::uint64_t>(seed)); }
    // The calculator's time of the step run last, for the page's real pace.
    double last_step_seconds() const {
        return static_cast<double>(calculator_.last_step_macro_cycles()) * kSecondsPerMacroCycle;
    }

    // Runs up to budget steps: "stopped", "error", "running" (the budget ran out), "unsupported".
    std::string run(int budget) {
        switch (calculator_.run(static_cast<std::uint64_t>(budget))) {
            case StopReason::stopped: return "stopped";
            case StopReason::error: return "error";
            case StopReason::budget: return "running";
            case StopReason::unsupported: return "unsupported";
        }
        return "stopped";
    }

    // The whole calculator as text, and back: "" when restored, otherwise why
    // not (the calculator unchanged).
    std::string saved_state() const { return saved_state_text(calculator_); }
    std::string restore_state(const std::string& text) {
        return restore_saved_state(calculator_, text).value_or(std::string());
    }
    int angle() const { return static_cast<int>(calculator_.angle_mode()); }
    // The readable state file (.mks) of the calculator, the source named in it.
    std::string state_file(const std::string& source) const { return state_file_text(state_of(calculator_, source)); }
    // The program, values, counter and angle of a state file: "" when taken, otherwise why not
    // (the calculator unchanged).
    std::string open_state_file(const std::string& text) {
        std::string error;
        const auto state = read_state_file(text, error);
        if (!state) return error;
        if (state->model != calculator_.model())
            return "a state of the " + std::string(model_facts(state->model).name) +
                   ", and the page's calculator is the " + std::string(model_facts(calculator_.model()).name);
        calculator_ = calculator_from(*state);
        return {};
    }

    // Program mode: the code keyed goes into the step at the counter, which
    // moves on to the next step (after the model's last, step 00).
    void key_step(int code) {
        std::array<std::uint8_t, kProgramSteps> codes{};
        for (int i = 0; i < kProgramSteps; ++i) codes[static_cast<std::size_t>(i)] = calculator_.code_at(i);
        const int at = cell();
        codes[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(code);
        calculator_.load_program(codes.data(), kProgramSteps);
        calculator_.press_goto(at + 1 < steps() ? at + 1 : 0);
    }
    // The model's program memory: 105 steps, 98 on the MK-54 and B3-34.
    int steps() const { return model_facts(calculator_.model()).steps; }
    // The program memory, two hex digits a step.
    std::string memory() const {
        std::string hex;
        for (int i = 0; i < kProgramSteps; ++i) hex += hex_code(calculator_.code_at(i));
        return hex;
    }

    int counter() const { return calculator_.program_counter(); }
    // The step the counter names on this model (98 is step 00 on the MK-54).
    int cell() const { return calculator_.cell_at(calculator_.program_counter()); }
    int code_at(int cell) const { return calculator_.code_at(cell); }

    val state() const {
        val out = val::object();
        out.set("positions", text(display_positions(calculator_)));
        out.set("counter", calculator_.program_counter());
        out.set("cell", cell());
        out.set("message", text(calculator_.unsupported_message()));
        // Empty, or the bound within which the calculator's display may differ.
        out.set("doubt", text(display_in_doubt(calculator_) ? doubt_text(calculator_.x_doubt()) : std::string()));
        val stack = val::object();
        stack.set("X", text(number_display_text(calculator_.x())));
        stack.set("Y", text(number_display_text(calculator_.y())));
        stack.set("Z", text(number_display_text(calculator_.z())));
        stack.set("T", text(number_display_text(calculator_.t())));
        stack.set("X1", text(number_display_text(calculator_.last_x())));
        out.set("stack", stack);
        val registers = val::array();
        for (int r = 0; r < model_facts(calculator_.model()).registers; ++r)
            registers.call<void>("push", text(number_display_text(calculator_.register_value(r))));
        out.set("registers", registers);
        return out;
    }

private:
    Calculator calculator_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(brindlemark) {
    emscripten::function("openFile", &open_file);
    emscripten::function("importListing", &import_listing);
    emscripten::function("decompile", &decompile);
    emscripten::class_<WebProgram>("Program")
        .constructor<>()
        .function("compile", &WebProgram::compile)
        .function("compileOptimised", &WebProgram::compile_optimised)
        .function("rows", &WebProgram::rows)
        .function("file", &WebProgram::file)
        .function("inputs", &WebProgram::inputs);
    emscripten::class_<Checks>("Checks").constructor<>().function("find", &Checks::find).function("run", &Checks::run);
    emscripten::class_<WebCalculator>("Calculator")
        .constructor<>()
        .function("setModel", &WebCalculator::set_model)
        .function("model", &WebCalculator::model)
        .function("steps", &WebCalculator::steps)
        .function("load", &WebCalculator::load)
        .function("setAngle", &WebCalculator::set_angle)
        .function("pressCode", &WebCalculator::press_code)
        .function("pressReturn", &WebCalculator::press_return)
        .function("pressGoto", &WebCalculator::press_goto)
        .function("setSeed", &WebCalculator::set_seed)
        .function("lastStepSeconds", &WebCalculator::last_step_seconds)
        .function("run", &WebCalculator::run)
        .function("savedState", &WebCalculator::saved_state)
        .function("restoreState", &WebCalculator::restore_state)
        .function("angle", &WebCalculator::angle)
        .function("stateFile", &WebCalculator::state_file)
        .function("openStateFile", &WebCalculator::open_state_file)
        .function("keyStep", &WebCalculator::key_step)
        .function("memory", &WebCalculator::memory)
        .function("counter", &WebCalculator::counter)
        .function("cell", &WebCalculator::cell)
        .function("codeAt", &WebCalculator::code_at)
        .function("state", &WebCalculator::state);
}

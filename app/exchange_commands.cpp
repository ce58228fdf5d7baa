#include "app/exchange_commands.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include "analysis/diagnostic.h"
#include "app/eeprom_commands.h"
#include "app/exit_codes.h"
#include "app/output_paths.h"
#include "calculator/listing_times.h"
#include "compiler/compile_driver.h"
#include "compiler/listing.h"
#include "compiler/target_checks.h"
#include "exchange/c3_reader.h"
#include "exchange/c3_writer.h"
#include "exchange/code_converter.h"
#include "exchange/eeprom_layout.h"
#include "exchange/key_names.h"
#include "exchange/listing_reader.h"
#include "exchange/listing_writer.h"
#include "optimiser/optimise_compiled.h"
#include "platform/checked_stream.h"
#include "platform/file.h"
#include "platform/path_parts.h"
#include "platform/text_case.h"
#include "platform/text_lines.h"
#include "platform/utf8.h"

namespace {

constexpr const char* kStandardStream = "-";
constexpr int kExitFailed = 1;

// Standard input, read no further than max_bytes: an endless one (/dev/zero,
// a pipe never closed) ends the read there. False when it holds more.
bool read_standard_input(std::string& bytes, std::size_t max_bytes) {
    std::array<char, 65536> buffer;
    for (;;) {
        std::cin.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(std::cin.gcount());
        if (got == 0) return true;
        if (got > max_bytes - bytes.size()) return false;
        bytes.append(buffer.data(), got);
    }
}

// An input: a file, or standard input for "-". Nothing, with the message, when it cannot be read.
std::optional<std::string> read_input(const std::string& path, std::string& error) {
    std::string bytes;
    if (path == kStandardStream) {
        if (!read_standard_input(bytes, kMaxProgramFileBytes)) {
            error = "standard input holds more than a program could";
            return std::nullopt;
        }
        return bytes;
    }
    errno = 0;
    if (!read_whole_file(path, bytes)) {
        error = "cannot open '" + path + "': " + (errno != 0 ? std::strerror(errno) : "not a readable file");
        return std::nullopt;
    }
    return bytes;
}

// An output: standard output for "-", otherwise a file replaced whole (a
// failure leaves no half-written file). It never replaces one of the inputs.
bool write_output(const std::string& path, const std::string& bytes, const std::vector<std::string>& inputs,
                  std::ostream& out, std::string& error) {
    if (path == kStandardStream) {
        out << bytes;
        out.flush();
        if (!out) error = "cannot write standard output: " + stream_error(out).message();
        return static_cast<bool>(out);
    }
    for (const std::string& input : inputs)
        if (input == kStandardStream ? is_standard_input(path) : same_file(path, input)) {
            error = "'" + path + "' is an input: it would be replaced by the output";
            return false;
        }
    std::error_code cause;
    if (!replace_file_whole(path, bytes, cause)) {
        error = "cannot write '" + path + "': " + cause.message();
        return false;
    }
    return true;
}

// Where an output's name leads, its links followed, also to a name that does not exist yet.
std::filesystem::path output_target(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path path = fs::absolute(name, error);
    for (int links = 0; links < 40 && fs::is_symlink(path, error); ++links) {
        const fs::path target = fs::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : resolved;
}

// True when two outputs lead to one file, whether it exists yet or not;
// standard output is no file.
bool same_output(const std::string& a, const std::string& b) {
    if (a == kStandardStream || b == kStandardStream) return false;
    return same_file(a, b) || output_target(a) == output_target(b);
}

int fail(std::ostream& err, const std::string& message) {
    err << "brindlemark: " << message << "\n";
    return kExitFailed;
}

std::vector<std::uint8_t> step_bytes(const CompileResult& result) {
    std::vector<std::uint8_t> bytes;
    for (const Step& step : result.steps) bytes.push_back(step.code);
    return bytes;
}

// The keys of each step as the listing shows them; the smaller models' in their own labels.
std::vector<std::string> step_keys_text(const CompileResult& result, bool cyrillic, bool grid,
                                        CalculatorModel model = CalculatorModel::mk61) {
    std::vector<std::string> keys;
    for (const Step& step : result.steps) {
        std::string text = step.keys;
        if (step.kind == StepKind::address) {
            if (grid) text = address_text(step.code);
        } else if (is_small_model(model)) {
            text = model_keys(step.code, model);
        } else if (cyrillic) {
            text = cyrillic_keys(step.code);
        }
        while (grid && !text.empty() && text.back() == ' ') text.pop_back();
        keys.push_back(text);
    }
    return keys;
}

// Each step's time on a calculator, as the listing's time column shows it;
// an address step is part of its jump's time.
std::vector<std::string> step_time_texts(const CompileResult& result, CalculatorModel model) {
    const std::vector<std::uint8_t> codes = step_bytes(result);
    std::vector<std::string> times;
    for (std::size_t i = 0; i < result.steps.size(); ++i)
        times.push_back(result.steps[i].kind == StepKind::address || i >= codes.size()
                            ? std::string()
                            : step_time_range_text(listing_step_time(codes, static_cast<int>(i), model)));
    return times;
}

// What the compile writes in place of the listing, and the default name's extension.
std::string compiled_output(const CompileRequest& request, const CompileResult& result, CalculatorModel model) {
    if (request.format == CompiledFormat::hex) return hex_dump_text(step_bytes(result));
    if (request.format == CompiledFormat::pmk) return pmk_text(step_bytes(result));
    const bool cyrillic = request.keys == KeyLabels::cyrillic || is_small_model(model);
    const bool grid = request.layout == ListingLayout::grid;
    if (grid) return grid_text(step_keys_text(result, cyrillic, true, model));
    if (request.times) {
        const std::vector<std::string> keys = step_keys_text(result, cyrillic, false, model);
        return listing_text(result, cyrillic ? &keys : nullptr, step_time_texts(result, model));
    }
    if (cyrillic) return listing_text(result, step_keys_text(result, true, false, model));
    return listing_text(result);
}

// The source of a listing keeps what its author wrote; any other is written as
// the menu writes it. Both end their lines as this platform does.
int write_converted(const std::string& name, const ImportedSource& imported, const std::string& output,
                    const std::vector<std::string>& inputs, std::ostream& out, std::ostream& err) {
    if (!imported.error.empty()) return fail(err, name + ": " + imported.error);
    std::string error;
    if (!write_output(output, imported.source, inputs, out, error)) return fail(err, error);
    return kExitOk;
}

int write_converted(const std::string& name, const std::string& codes, const std::string& output,
                    const std::vector<std::string>& inputs, std::ostream& out, std::ostream& err,
                    std::optional<CalculatorModel> target) {
    ConversionStyle style;
    style.line_end = kPlatformLineEnd;
    return write_converted(name, convert_codes_to_source(codes, style, target), output, inputs, out, err);
}

// Blanks separate the codes, as run --codes takes them, so a blank is never the
// digit F here; the display's letters for the digits A to F are still read,
// the Cyrillic one (Г, the digit D) too. Nothing when a code is cut by a blank.
std::optional<std::string> joined_codes(std::string_view text) {
    std::string joined;
    std::size_t word_start = 0;
    const auto end_word = [&] { return (joined.size() - word_start) % 2 == 0; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!end_word()) return std::nullopt;
            word_start = joined.size();
        } else if (text.compare(i, 2, "\xD0\x93") == 0 || text.compare(i, 2, "\xD0\xB3") == 0) {
            joined += 'D';
            ++i;
        } else {
            joined += c;
        }
    }
    if (!end_word() && word_start > 0) return std::nullopt;
    return joined;
}

// The findings, with those of the target, one line each as compilers write
// them; true when one of them fails the compile.
bool report_findings(const CompileRequest& request, std::string_view source, const CompileResult& compiled,
                     const std::string& shown_name, std::ostream& err, const TargetCheck& on_target = {}) {
    bool failing = false;
    std::vector<ProgramDiagnostic> found = analyse_program(source, compiled);
    for (ProgramDiagnostic& finding : target_diagnostics(source, on_target)) found.push_back(std::move(finding));
    // In the order of the source, as compilers print them.
    std::stable_sort(found.begin(), found.end(), [](const ProgramDiagnostic& a, const ProgramDiagnostic& b) {
        return a.range.offset < b.range.offset;
    });
    for (const ProgramDiagnostic& finding : found) {
        if (std::find(request.no_warn.begin(), request.no_warn.end(), finding.name) != request.no_warn.end()) continue;
        const SourcePosition at = source_position(source, finding.range.offset);
        err << shown_name << ":" << at.line << ":" << at.column << ": " << severity_word(finding.severity) << ": "
            << finding.message << " [" << finding.name << "]\n";
        failing |= finding.severity == Severity::error ||
                   (finding.severity == Severity::warning && request.warnings_as_errors);
    }
    return failing;
}

}  // namespace

int compile_command(const CompileRequest& request, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto text = read_input(request.source, error);
    if (!text) return fail(err, error);
    const std::string shown_name = request.source == kStandardStream ? "<stdin>" : request.source;
    const CompileResult compiled = compile_source_text(*text, CompileOptions{1, false});
    if (!compiled.ok()) {
        err << shown_name << ":" << compiled.diagnostic->word_line << ": error: " << compiled.diagnostic->message()
            << "\n";
        report_findings(request, *text, compiled, shown_name, err);
        return kExitFailed;
    }
    const SourceTarget named = source_target(*text);
    if (!request.target && !named.unknown.empty()) {
        err << shown_name << ":" << named.line << ": error: " << unknown_target_message(named.unknown) << "\n";
        return kExitFailed;
    }
    // Only the MK-52 has an EEPROM: --eeprom makes it the target unless another is named.
    const CalculatorModel model =
        request.target ? *request.target
                       : named.model.value_or(request.eeprom ? CalculatorModel::mk52 : CalculatorModel::mk61);
    if (request.eeprom && model != CalculatorModel::mk52)
        return fail(err, shown_name + ": --eeprom is for the MK-52, the " + std::string(model_facts(model).name) +
                             " has no EEPROM: nothing written");
    const TargetCheck on_target = check_for_target(compiled.steps, model);
    if (on_target.error) {
        err << shown_name << ":" << on_target.error->line << ": error: " << on_target.error->message << "\n";
        return kExitFailed;
    }
    if (report_findings(request, *text, compiled, shown_name, err, on_target)) {
        err << shown_name << ": warnings treated as errors, nothing written\n";
        return kExitFailed;
    }
    // A C3 file holds the calculator's memory and no more: nothing is written then.
    if (request.c3_requested && compiled.steps.size() > static_cast<std::size_t>(kProgramSteps) && !request.optimise)
        return fail(err, shown_name + ": the program has " + std::to_string(compiled.steps.size()) +
                             " steps, a C3 file holds at most " + std::to_string(kProgramSteps) + ": nothing written");
    std::optional<OptimisedProgram> optimised;
    if (request.optimise) {
        optimised = optimise_compiled(compiled, *text, request.unproven);
        for (const OptimisedProgram::Error& failure : optimised->errors)
            err << shown_name << ":" << failure.line << ": error: " << failure.message << "\n";
        if (!optimised->errors.empty()) return kExitFailed;
    }
    const CompileResult& result = optimised ? optimised->compiled : compiled;
    // The shorter program is proved on the MK-61: it may use a key the target lacks, or
    // an address past the smaller models' 98 steps, where their memory wraps otherwise.
    if (const TargetCheck shorter = check_for_target(result.steps, model); optimised && shorter.error) {
        err << shown_name << ":" << shorter.error->line << ": error: -O: " << shorter.error->message << "\n";
        return kExitFailed;
    }
    if (const auto past = optimised ? optimised_jump_past_model(result.steps, model) : std::nullopt) {
        err << shown_name << ":" << past->line << ": error: -O: " << past->message << "\n";
        return kExitFailed;
    }
    std::optional<EepromAddress> eeprom_block;
    if (request.eeprom) {
        const std::string& start = *request.eeprom;
        if (start.empty() || start.size() > 9 || start.find_first_not_of("0123456789") != std::string::npos)
            return fail(err, shown_name + ": bad EEPROM start '" + start + "' (a unit, 0 to " +
                                 std::to_string(kEepromUnits - 1) + "): nothing written");
        const std::string problem = eeprom_block_error(std::stoll(start), static_cast<int>(result.steps.size()));
        if (!problem.empty()) return fail(err, shown_name + ": --eeprom: " + problem + ": nothing written");
        eeprom_block = EepromAddress{std::stoi(start), eeprom_block_bytes(static_cast<int>(result.steps.size()))};
    }
    const OutputPaths defaults = derive_output_paths(request.source == kStandardStream ? "stdin.txt" : request.source);
    std::string default_listing = defaults.listing_path;
    if (request.format != CompiledFormat::listing)
        default_listing = defaults.listing_path.substr(0, defaults.listing_path.size() - 3) +
                          (request.format == CompiledFormat::hex ? "hex" : "pmk");
    const std::string listing =
        request.listing.empty() ? (request.source == kStandardStream ? std::string(kStandardStream) : default_listing)
                                : request.listing;
    const std::size_t steps = result.steps.size();
    const std::string c3 = request.c3.empty() ? defaults.c3_path : request.c3;
    // Both outputs are known before either is written: one never takes the other's place.
    if (request.c3_requested && steps <= static_cast<std::size_t>(kProgramSteps) && same_output(c3, listing))
        return fail(err, "'" + c3 + "' is the listing as well: the C3 file would replace it");
    if (!write_output(listing, compiled_output(request, result, model), {request.source}, out, error))
        return fail(err, error);
    if (optimised && request.explain) err << optimisation_explanation(*optimised, shown_name);
    std::string summary =
        shown_name + ": " + (optimised ? optimisation_summary(*optimised) : std::to_string(steps) + " steps");
    if (request.c3_requested) {
        if (steps > static_cast<std::size_t>(kProgramSteps)) {
            return fail(err, shown_name + ": the program has " + std::to_string(steps) +
                                 " steps, a C3 file holds at most " + std::to_string(kProgramSteps) +
                                 ": no C3 file written");
        } else if (!write_output(c3, c3_file_text(program_characters(result.steps)), {request.source, listing}, out,
                                 error)) {
            return fail(err, error);
        }
    } else if (steps > static_cast<std::size_t>(kProgramSteps)) {
        summary += "; warning: the program exceeds the calculator's " + std::to_string(kProgramSteps) + " steps";
    }
    if (optimised)
        for (const std::string& warning : optimised->warnings) summary += "; warning: " + warning;
    err << summary << "\n";
    if (eeprom_block) {
        out << eeprom_procedure_text(*eeprom_block, static_cast<int>(steps));
        out.flush();
        if (!out) return fail(err, "cannot write standard output: " + stream_error(out).message());
    }
    return kExitOk;
}

// A C3 file, a key-name listing or a hex dump: the format from the content unless given.
int import_command(const ImportRequest& request, std::ostream& out, std::ostream& err) {
    const std::string& file = request.file;
    const std::string& output = request.output;
    std::string error;
    const auto bytes = read_input(file, error);
    if (!bytes) return fail(err, error);
    const bool named_c3 = upper_case(extension_part(file)) == "C3";
    const ImportedSource imported = import_program(*bytes, named_c3, request.format, kPlatformLineEnd, request.target);
    if (imported.line) {
        err << (file == kStandardStream ? "<stdin>" : file) << ":" << *imported.line << ":" << imported.column << ": "
            << imported.error << "\n";
        return kExitFailed;
    }
    return write_converted(file, imported, output, {file}, out, err);
}

int decompile_command(const DecompileRequest& request, std::ostream& out, std::ostream& err) {
    const bool from_input = request.codes == kStandardStream;
    const std::string name = from_input ? "<stdin>" : "decompile";
    std::string text = request.codes;
    if (from_input) {
        std::string error;
        const auto input = read_input(request.codes, error);
        if (!input) return fail(err, error);
        text = without_byte_order_mark(*input);
    }
    const auto codes = joined_codes(text);
    if (!codes) return fail(err, name + ": blanks separate the codes, two hex digits each");
    const std::vector<std::string> inputs =
        from_input ? std::vector<std::string>{kStandardStream} : std::vector<std::string>{};
    return write_converted(name, *codes, request.output, inputs, out, err, request.target);
}

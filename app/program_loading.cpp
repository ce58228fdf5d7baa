#include "app/program_loading.h"

#include <cerrno>
#include <cstring>

#include "analysis/diagnostic.h"
#include "compiler/target_checks.h"
#include "exchange/c3_reader.h"
#include "exchange/step_codes.h"
#include "platform/file.h"
#include "platform/path_parts.h"
#include "platform/text_case.h"

std::optional<LoadedProgram> load_program_codes(const std::string& text, std::string& error, CalculatorModel model) {
    std::string digits;
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') digits += c;
    if (digits.empty() || digits.size() % 2 != 0) {
        error = "the step codes must be pairs of hex digits";
        return std::nullopt;
    }
    LoadedProgram program;
    program.model = model;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = hex_digit_value(digits[i]), low = hex_digit_value(digits[i + 1]);
        if (high < 0 || low < 0) {
            error = "bad step code '" + digits.substr(i, 2) + "'";
            return std::nullopt;
        }
        program.codes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    const int steps = model_facts(model).steps;
    if (program.codes.size() > static_cast<std::size_t>(steps)) {
        error = "a program holds at most " + std::to_string(steps) + " steps" +
                (is_small_model(model) ? " on the " + std::string(model_facts(model).name) : "");
        return std::nullopt;
    }
    return program;
}

std::optional<LoadedProgram> load_program_file(const std::string& path, std::string& error,
                                               std::optional<CalculatorModel> target) {
    std::string bytes;
    if (!read_program_file(path, bytes, error)) return std::nullopt;
    return load_program_bytes(path, bytes, error, target);
}

bool read_program_file(const std::string& path, std::string& bytes, std::string& error) {
    errno = 0;
    if (read_whole_file(path, bytes)) return true;
    error = "cannot open '" + path + "': " + (errno != 0 ? std::strerror(errno) : "not a readable file");
    return false;
}

std::optional<LoadedProgram> load_program_bytes(const std::string& path, const std::string& bytes, std::string& error,
                                                std::optional<CalculatorModel> target, CalculatorModel unnamed) {
    if (upper_case(extension_part(path)) == "C3") {
        const auto codes = read_c3_program(bytes);
        if (!codes) {
            error = path + ": no program in this C3 file";
            return std::nullopt;
        }
        return load_program_codes(*codes, error, target.value_or(unnamed));
    }
    const SourceTarget named = source_target(bytes);
    if (!target && !named.unknown.empty()) {
        error = path + ":" + std::to_string(named.line) + ": error: " + unknown_target_message(named.unknown);
        return std::nullopt;
    }
    const CalculatorModel model = target ? *target : named.model.value_or(unnamed);
    const CompileResult result = compile_source_text(bytes);
    if (!result.ok()) {
        error = path + ":" + std::to_string(result.diagnostic->word_line) + ": error: " + result.diagnostic->message();
        return std::nullopt;
    }
    const TargetCheck check = check_for_target(result.steps, model);
    if (check.error) {
        error = path + ":" + std::to_string(check.error->line) + ": error: " + check.error->message;
        return std::nullopt;
    }
    if (result.steps.size() > kProgramSteps) {
        error = path + ": the program has " + std::to_string(result.steps.size()) + " steps, the calculator " +
                std::to_string(kProgramSteps);
        return std::nullopt;
    }
    LoadedProgram program;
    program.model = model;
    for (const ProgramDiagnostic& warning : target_diagnostics(bytes, check)) {
        const SourcePosition at = source_position(bytes, warning.range.offset);
        program.warnings.push_back(path + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                                   ": warning: " + warning.message + " [" + warning.name + "]");
    }
    for (const Step& step : result.steps) {
        program.codes.push_back(step.code);
        program.lines.push_back(step.line);
    }
    for (std::size_t i = 0; i < result.labels.size(); ++i)
        if (result.labels[i].name.empty() || result.labels[i].name[0] != 'l')
            program.labels.emplace_back(result.labels[i].address, result.labels[i].name);
    return program;
}

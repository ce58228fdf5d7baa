#include "app/run_command.h"

#include <limits>

#include "app/eeprom_file.h"
#include "app/exit_codes.h"
#include "app/program_loading.h"
#include "app/state_files.h"
#include "calculator/display.h"
#include "calculator/key_run.h"
#include "calculator/keys.h"
#include "exchange/step_codes.h"
#include "platform/file.h"

namespace {

std::string register_name(int r) { return std::string("R") + register_digit(r); }

// "R1=2.5", "a=-3": the register and the value; nothing for a bad setting.
// --set R=VALUE: the keys that type the value and store it, so that the
// register, X and the stack are what typing them would leave (eight digits,
// two of the exponent).
std::optional<std::vector<KeyPress>> setting_keys(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos) return std::nullopt;
    std::string name = text.substr(0, equals);
    if (name.size() > 1 && (name[0] == 'R' || name[0] == 'r')) name.erase(0, 1);
    if (!parse_register_word(name)) return std::nullopt;
    std::string bad;
    const auto value = parse_keys({text.substr(equals + 1)}, bad);
    if (!value || value->empty()) return std::nullopt;
    for (const KeyPress& key : *value)
        if (key.kind != KeyPress::Kind::code || key.code > Code::enter_exponent)
            return std::nullopt;  // a number, typed
    auto keys = *value;
    const auto store = parse_keys({"STO", name}, bad);
    keys.insert(keys.end(), store->begin(), store->end());
    return keys;
}

std::string format_register(const std::string& name, const Decimal& value, Doubt doubt) {
    return name + " = " + number_display_text(value) + (doubt.any() ? kDoubtMark : "");
}

std::string label_at(const LoadedProgram& program, int cell) {
    std::string names;
    for (const auto& [address, name] : program.labels)
        if (address == cell) names += (names.empty() ? "" : ",") + name;
    return names;
}

// One line a step: counter, code, keys (with the jump address), source line, label, X after it,
// the step's time on a calculator.
void trace_step(std::ostream& err, const Calculator& calculator, const LoadedProgram& program, int counter, int cell,
                std::uint8_t code) {
    char head[16];
    std::snprintf(head, sizeof head, "%02d  %02X  ", counter <= 99 ? counter : cell, code);
    std::string keys = step_keys(code);
    if (keys.empty()) keys = unnamed_code_word(code);
    if (step_code(code).address_follows()) {
        const std::uint8_t address = calculator.code_at(calculator.cell_at(Calculator::next_address(counter)));
        char text[8];
        std::snprintf(text, sizeof text, " %02X", address);
        keys += text;
    }
    keys.resize(keys.size() < 14 ? 14 : keys.size(), ' ');
    std::string where;
    if (static_cast<std::size_t>(cell) < program.lines.size())
        where = "line " + std::to_string(program.lines[static_cast<std::size_t>(cell)]);
    const std::string label = label_at(program, cell);
    if (!label.empty()) where += (where.empty() ? "" : " ") + label + ":";
    where.resize(where.size() < 18 ? 18 : where.size(), ' ');
    std::string x = "X = " + number_display_text(calculator.x());
    x.resize(x.size() < 18 ? 18 : x.size(), ' ');
    err << head << keys << where << x << step_seconds_text(calculator.last_step_macro_cycles()) << "\n";
}

void prepare(Calculator& calculator, const LoadedProgram& program, AngleMode angle) {
    calculator.load_program(program.codes.data(), static_cast<int>(program.codes.size()));
    calculator.set_angle_mode(angle);
}

int usage_error(std::ostream& err, const std::string& message) {
    err << "brindlemark run: " << message << "\nRun brindlemark run --help for its options and keys.\n";
    return kExitUsage;
}

int exit_code_of(KeysEnd end) {
    switch (end) {
        case KeysEnd::done: return kExitOk;
        case KeysEnd::budget: return kExitStepsExhausted;
        case KeysEnd::unsupported: return kExitUnsupportedCode;
    }
    return kExitOk;
}

void print_state(std::ostream& out, const Calculator& calculator) {
    out << format_register("X", calculator.x(), calculator.x_doubt()) << "\n"
        << format_register("Y", calculator.y(), calculator.y_doubt()) << "\n"
        << format_register("Z", calculator.z(), calculator.z_doubt()) << "\n"
        << format_register("T", calculator.t(), calculator.t_doubt()) << "\n"
        << format_register("X1", calculator.last_x(), calculator.last_x_doubt()) << "\n";
    for (int r = 0; r < model_facts(calculator.model()).registers; ++r)
        out << format_register(register_name(r), calculator.register_value(r), calculator.register_doubt(r)) << "\n";
}

// The checks of a state file, each from the state it keeps (its angle mode
// too); the failures counted, the passes added to passed.
int run_state_file_checks(const std::string& path, const std::string& text, const std::vector<CheckLine>& checks,
                          bool exact, std::ostream& err, int& passed) {
    std::string error;
    const auto state = read_state_file(text, error);
    if (!state) {
        err << "brindlemark: " << path << ": " << error << "\n";
        return 1;
    }
    int failed = 0;
    const Calculator start = calculator_from(*state);
    for (CheckLine found : checks) {
        found.check.exact = exact;
        std::optional<std::string> failure = found.error;
        if (found.error.empty()) {
            CheckRunner runner(start, found.check);
            runner.advance(std::numeric_limits<std::uint64_t>::max());
            failure = runner.failure();
        }
        if (failure) {
            err << path << ":" << found.line << ": " << *failure << "\n";
            ++failed;
        } else {
            ++passed;
        }
    }
    return failed;
}

}  // namespace

int run_command(const RunRequest& request, std::ostream& out, std::ostream& err) {
    std::vector<KeyPress> presses;
    for (const std::string& setting : request.settings) {
        const auto typed = setting_keys(setting);
        if (!typed) return usage_error(err, "bad register setting '" + setting + "' (for example R1=2.5 or a=-3)");
        presses.insert(presses.end(), typed->begin(), typed->end());
    }
    std::vector<std::string> key_words = request.words;
    std::string path;
    if (!request.codes) {
        if (key_words.empty()) return usage_error(err, "no program given");
        path = key_words.front();
        key_words.erase(key_words.begin());
    }
    // A state file goes on from where it was kept: R/S unless other keys are given.
    // Read once: the file may be a pipe.
    std::string error, bytes, read_error;
    const bool readable = !request.codes && read_program_file(path, bytes, read_error);
    std::optional<StateFile> state;
    if (readable && is_state_file(bytes)) {
        state = read_state_file(bytes, error);
        if (!state) {
            err << "brindlemark: " << path << ": " << error << "\n";
            return kExitRunFailed;
        }
    }
    if (key_words.empty()) key_words = state ? std::vector<std::string>{"R/S"} : std::vector<std::string>{"RTN", "R/S"};
    std::string bad_key;
    const auto keys = parse_keys(key_words, bad_key);
    if (!keys) return usage_error(err, "unknown key '" + bad_key + "'");
    presses.insert(presses.end(), keys->begin(), keys->end());
    // Only the MK-52 has an EEPROM: --eeprom makes it the model unless another is named.
    const CalculatorModel unnamed = request.eeprom.empty() ? CalculatorModel::mk61 : CalculatorModel::mk52;
    std::optional<LoadedProgram> program;
    if (state)
        program = LoadedProgram{state->codes, {}, {}, state->model, {}};
    else if (request.codes)
        program = load_program_codes(*request.codes, error, request.target.value_or(unnamed));
    else if (readable)
        program = load_program_bytes(path, bytes, error, request.target, unnamed);
    else
        error = read_error;
    if (!program) {
        err << "brindlemark: " << error << "\n";
        return kExitRunFailed;
    }
    for (const std::string& warning : program->warnings) err << warning << "\n";
    // Refused before the run, so that nothing (an EEPROM file) is written for a run that fails.
    if (!request.save_state.empty() && !request.codes && same_file(request.save_state, path)) {
        err << "brindlemark: '" << request.save_state << "' is an input: it would be replaced by the output\n";
        return kExitRunFailed;
    }
    std::optional<Eeprom> eeprom;
    if (!request.eeprom.empty()) {
        // A state of the MK-61 is one an earlier run with --eeprom kept, before it took the MK-52.
        const bool kept_before = state && program->model == CalculatorModel::mk61;
        if (program->model != CalculatorModel::mk52 && !kept_before)
            return usage_error(
                err, "--eeprom is the MK-52's; the " + std::string(model_facts(program->model).name) + " has none");
        if (!request.codes && same_file(request.eeprom, path))
            return usage_error(err, "'" + request.eeprom + "' is the program: the EEPROM file would replace it");
        if (!request.save_state.empty() && same_file(request.eeprom, request.save_state))
            return usage_error(err, "'" + request.eeprom + "' is the state file as well");
        const auto bytes = read_eeprom_file(request.eeprom, error);
        if (!bytes) {
            err << "brindlemark: " << error << "\n";
            return kExitRunFailed;
        }
        eeprom.emplace(*bytes);
        eeprom->set_switches(request.eeprom_switch, request.eeprom_mode);
    }
    Calculator calculator = state ? calculator_from(*state) : Calculator(program->model);
    if (eeprom)
        calculator.set_code_extension([&eeprom](std::uint8_t code, Calculator& running) -> std::string {
            if (code == kEepromAddressCode) return eeprom->take_address(running.x());
            if (code == kEepromExchangeCode) return eeprom->exchange(running);
            return {};
        });
    if (!state) prepare(calculator, *program, request.angle);
    calculator.set_random_seed(request.seed);
    if (request.trace)
        calculator.set_step_observer([&](int counter, int cell, std::uint8_t code) {
            trace_step(err, calculator, *program, counter, cell, code);
        });
    const KeysRun result = press_keys(calculator, presses, request.budget);
    // The display as the keys left it ends the list: a stop it shows already is not written twice.
    if (request.stops)
        for (std::size_t i = 0; i + (result.ends_at_stop ? 1 : 0) < result.stops.size(); ++i)
            out << result.stops[i].display << (result.stops[i].in_doubt ? kDoubtMark : "") << "\n";
    out << display_text(calculator) << (display_in_doubt(calculator) ? kDoubtMark : "") << "\n";
    if (request.state) print_state(out, calculator);
    if (request.time) out << "on the calculator: " << calculator_time_text(calculator.macro_cycles()) << "\n";
    if (calculator.flow_doubt().any())
        err << "brindlemark: a test, loop or indirect jump went by a value known only within "
            << doubt_text(calculator.flow_doubt()) << ": on the calculator the program may take another path\n";
    if (result.end != KeysEnd::done)
        err << "brindlemark: " << result.message
            << (result.end == KeysEnd::budget ? " (--max-steps sets the limit)" : "") << "\n";
    if (eeprom) {
        std::string write_error;
        if (!write_eeprom_file(request.eeprom, eeprom->bytes(), write_error)) {
            err << "brindlemark: " << write_error << "\n";
            return kExitRunFailed;
        }
    }
    if (!request.save_state.empty()) {
        const std::string source = state ? state->source : request.codes ? std::string() : path;
        std::error_code cause;
        if (!replace_file_whole(request.save_state, state_file_text(state_of(calculator, source)), cause)) {
            err << "brindlemark: cannot write '" << request.save_state << "': " << cause.message() << "\n";
            return kExitRunFailed;
        }
    }
    return exit_code_of(result.end);
}

int test_command(const TestRequest& request, std::ostream& out, std::ostream& err) {
    int passed = 0, failed = 0;
    for (const std::string& path : request.files) {
        // Read once: the file may be a pipe.
        std::string text, error;
        if (!read_program_file(path, text, error)) {
            err << "brindlemark: " << error << "\n";
            ++failed;
            continue;
        }
        std::vector<CheckLine> mistyped;
        const std::vector<CheckLine> checks = find_checks(text, &mistyped);
        for (const CheckLine& comment : mistyped)
            err << path << ":" << comment.line << ": warning: " << comment.error << "\n";
        if (checks.empty()) {
            err << "brindlemark: " << path << ": no checks, skipped\n";
            continue;
        }
        if (is_state_file(text)) {
            failed += run_state_file_checks(path, text, checks, request.exact, err, passed);
            continue;
        }
        const auto program = load_program_bytes(path, text, error, request.target);
        if (!program) {
            err << (error.starts_with(path) ? "" : "brindlemark: ") << error << "\n";
            ++failed;
            continue;
        }
        for (const std::string& warning : program->warnings) err << warning << "\n";
        for (CheckLine found : checks) {
            found.check.exact = request.exact;
            std::string note;
            std::uint64_t macro_cycles = 0;
            const auto failure = found.error.empty() ? run_check(program->codes, found.check, kDefaultStepBudget, &note,
                                                                 request.seed, &macro_cycles, program->model)
                                                     : std::optional<std::string>(found.error);
            if (request.time && found.error.empty())
                out << path << ":" << found.line << ": on the calculator: " << calculator_time_text(macro_cycles)
                    << "\n";
            if (failure) {
                err << path << ":" << found.line << ": " << *failure << "\n";
                ++failed;
            } else {
                if (!note.empty()) err << path << ":" << found.line << ": note: passed, " << note << "\n";
                ++passed;
            }
        }
    }
    out << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? kExitOk : kExitRunFailed;
}

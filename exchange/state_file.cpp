#include "exchange/state_file.h"

#include <charconv>
#include <cstdio>

#include "exchange/key_names.h"
#include "platform/integer_reading.h"

namespace {

constexpr std::string_view kFirstLine = "; brindlemark state";
constexpr const char* kStackNames[5] = {"X", "Y", "Z", "T", "X1"};
constexpr const char* kRegisterNames = "0123456789ABCDE";

std::string value_text(const KeptValue& value) {
    char text[32];
    std::snprintf(text, sizeof text, "%c %08X %d", value.negative ? '-' : '+', value.nibbles, value.exponent);
    return text;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

bool read_int(std::string_view text, int low, int high, int& out) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

// "+ 50000000 0": the sign, eight digits 0-9 or A-F, the exponent.
bool read_value(std::string_view text, KeptValue& value) {
    if (text.size() < 12 || (text[0] != '+' && text[0] != '-') || text[1] != ' ' || text[10] != ' ') return false;
    value.negative = text[0] == '-';
    value.nibbles = 0;
    for (std::size_t i = 2; i < 10; ++i) {
        const int digit = hex_digit_value(text[i]);
        if (digit < 0 || (text[i] >= 'a' && text[i] <= 'f')) return false;
        value.nibbles = value.nibbles * 16 + static_cast<std::uint32_t>(digit);
    }
    return read_int(text.substr(11), -500, 499, value.exponent);
}

// A counter value as the calculator shows it: 00 to 99, A0 to F9, then FA to FF.
std::string address_text(int address) {
    char text[24];
    if (address >= 160)
        std::snprintf(text, sizeof text, "F%X", address - 150);
    else
        std::snprintf(text, sizeof text, "%X%d", address / 10, address % 10);
    return text;
}

bool read_address(std::string_view text, int& address) {
    if (text.size() != 2 || (text[0] >= 'a' && text[0] <= 'f') || (text[1] >= 'a' && text[1] <= 'f')) return false;
    const int high = hex_digit_value(text[0]), low = hex_digit_value(text[1]);
    if (high < 0 || low < 0 || (low > 9 && high != 15)) return false;
    address = high * 10 + low;
    return true;
}

}  // namespace

bool is_state_file(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return bytes.starts_with(kFirstLine);
}

std::string state_file_text(const StateFile& state) {
    const ModelFacts& facts = model_facts(state.model);
    std::string out(kFirstLine);
    out += "\nmodel: " + std::string(facts.name) + "\n";
    if (!state.source.empty()) out += "source: " + state.source + "\n";
    out += "angle: " + state.angle + "\n";
    out += "start: " + address_text(state.start) + "\n";
    for (std::size_t i = 0; i < state.stack.size(); ++i)
        out += std::string(kStackNames[i]) + ": " + value_text(state.stack[i]) + "\n";
    for (std::size_t r = 0; r < state.registers.size(); ++r)
        out += std::string("R") + kRegisterNames[r] + ": " + value_text(state.registers[r]) + "\n";
    out += "program:\n";
    for (std::size_t i = 0; i < state.codes.size(); ++i) {
        const std::uint8_t code = state.codes[i];
        char head[48];
        std::snprintf(head, sizeof head, "%s. %X %X", address_text(static_cast<int>(i)).c_str(), code >> 4, code & 15);
        const std::string keys = model_keys(code, state.model);
        out += std::string(head) + (keys.empty() ? "" : "   " + keys) + "\n";
    }
    return out;
}

std::optional<StateFile> read_state_file(std::string_view text, std::string& error, int* error_line) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    StateFile state;
    int line_number = 0;
    const auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(line_number) + ": " + why;
        if (error_line) *error_line = line_number;
        return std::nullopt;
    };
    bool in_program = false, model_seen = false, angle_seen = false, start_seen = false;
    int values_seen = 0;  // bit per stack value, then per register
    std::vector<bool> register_seen;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string_view line =
            trimmed(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        at = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++line_number;
        if (line_number == 1) {
            if (line != kFirstLine)
                return fail("not a state file (it starts with \"" + std::string(kFirstLine) + "\")");
            continue;
        }
        if (line.empty() || line.starts_with(";")) continue;
        if (in_program) {
            // "00. 6 8   ИП 8": the keys are for the reader; the two digits are the step.
            int address = 0;
            if (line.size() < 7 || line[2] != '.' || line[3] != ' ' || line[5] != ' ' ||
                !read_address(line.substr(0, 2), address))
                return fail("a step is written \"NN. H L   KEYS\"");
            if (address != static_cast<int>(state.codes.size()))
                return fail("step " + std::string(line.substr(0, 2)) + " where step " +
                            address_text(static_cast<int>(state.codes.size())) + " was expected");
            const int high = hex_digit_value(line[4]), low = hex_digit_value(line[6]);
            if (high < 0 || low < 0 || (line.size() > 7 && line[7] != ' '))
                return fail("the step's code is two hex digits, \"6 8\"");
            if (static_cast<int>(state.codes.size()) >= model_facts(state.model).steps)
                return fail("more steps than the " + std::string(model_facts(state.model).name) + " holds");
            state.codes.push_back(static_cast<std::uint8_t>(high * 16 + low));
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return fail("expected \"name: value\"");
        const std::string_view name = trimmed(line.substr(0, colon)), value = trimmed(line.substr(colon + 1));
        if (name == "model") {
            const auto model = model_named(value);
            if (!model) return fail("unknown model '" + std::string(value) + "' (MK-61, MK-52, MK-54 or B3-34)");
            state.model = *model;
            model_seen = true;
            register_seen.assign(static_cast<std::size_t>(model_facts(state.model).registers), false);
            state.registers.assign(register_seen.size(), KeptValue{});
        } else if (name == "source") {
            state.source = std::string(value);
        } else if (name == "angle") {
            if (value != "radians" && value != "degrees" && value != "grads")
                return fail("the angle is radians, degrees or grads");
            state.angle = std::string(value);
            angle_seen = true;
        } else if (name == "start") {
            if (!read_address(value, state.start)) return fail("the start is an address such as 05 or A2");
            start_seen = true;
        } else if (name == "program") {
            if (!value.empty()) return fail("the steps follow \"program:\" one a line");
            in_program = true;
        } else {
            if (!model_seen) return fail("the model comes before the values");
            int index = -1;
            for (int i = 0; i < 5; ++i)
                if (name == kStackNames[i]) index = i;
            int r = -1;
            if (name.size() == 2 && name[0] == 'R')
                for (int i = 0; i < static_cast<int>(register_seen.size()); ++i)
                    if (name[1] == kRegisterNames[i]) r = i;
            if (index < 0 && r < 0) return fail("unknown name '" + std::string(name) + "'");
            KeptValue kept;
            if (!read_value(value, kept)) return fail("a value is written \"+ 50000000 0\" (sign, digits, exponent)");
            if (index >= 0) {
                state.stack[static_cast<std::size_t>(index)] = kept;
                values_seen |= 1 << index;
            } else {
                state.registers[static_cast<std::size_t>(r)] = kept;
                register_seen[static_cast<std::size_t>(r)] = true;
            }
        }
    }
    if (text.ends_with('\n') && line_number > 1) --line_number;  // the empty piece after the last line end
    if (!model_seen) return fail("no model");
    if (!angle_seen) return fail("no angle");
    if (!start_seen) return fail("no start");
    if (!in_program) return fail("no program");
    if (values_seen != 31) return fail("X, Y, Z, T and X1 are each given");
    for (std::size_t r = 0; r < register_seen.size(); ++r)
        if (!register_seen[r]) return fail(std::string("no value of R") + kRegisterNames[r]);
    // A file cut short loses the last steps: every step is written, so that is said.
    const ModelFacts& facts = model_facts(state.model);
    if (static_cast<int>(state.codes.size()) < facts.steps)
        return fail("the program ends before step " + address_text(static_cast<int>(state.codes.size())) +
                    "; a state file holds all " + std::to_string(facts.steps) + " steps of the " +
                    std::string(facts.name));
    return state;
}

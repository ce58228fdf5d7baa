#include "compiler/program_memory.h"

#include <string_view>

namespace {

std::string prefix_text(Prefix prefix) {
    if (prefix == Prefix::f) return "F ";
    if (prefix == Prefix::k) return "K ";
    return {};
}

std::string register_text(int register_digit) {
    if (register_digit < 0) return {};
    return std::string(1, ::register_digit(register_digit));
}

// The keys of an entry's step: its prefix key, its word and a blank, the register digit.
std::string entry_keys(Prefix prefix, int entry, int register_digit) {
    std::string keys = prefix_text(prefix);
    keys.append(instruction(entry).name).append(" ").append(register_text(register_digit));
    return keys;
}

// The keys that enter a code the language has no word for, where the calculator has them.
std::string keys_without_word(std::uint8_t code) {
    switch (code) {
        case Code::k_minus: return "K -";
        case Code::k_times: return "K *";
        case Code::k_divide: return "K /";
        case Code::k_one: return "K 1";
        case Code::k_two: return "K 2";
        default: return {};
    }
}

// A word the listing can show as it is: the code page 1252 X² is left to its synonym.
bool is_plain_ascii(std::string_view word) {
    for (const char c : word)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

// An address step's byte is the address's two decimal digits; past 99 the tens
// digit is A (only the units digit of a larger address is kept, as ever).
void set_address(Step& step, int address) {
    const std::string text = format_address(address);
    step.code = address_byte(address < 100 ? address : 100 + address % 10);
    step.dash = address >= 100;
    step.keys = text.substr(2);
}

std::string Step::code_text() const {
    std::string text = hex_code(code);
    if (dash) text[0] = '-';
    return text;
}

void append_step(Compilation& c, std::uint8_t code, std::string keys, StepKind kind) {
    if (c.step_counter() >= kProgramCapacity) {
        c.program_overflow = true;
        return;
    }
    c.program.push_back(Step{code, std::move(keys), c.statement_line(), kind});
    c.program.back().source = c.statement_range;
}

void emit_step(Compilation& c, const InstructionStep& step) {
    append_step(c, step.code, entry_keys(step.prefix, step.entry, step.register_digit));
}

std::string compiler_keys(std::uint8_t code) {
    if (code <= Code::nine) return std::string(1, static_cast<char>('0' + code));
    if (code == Code::point) return ".";
    if (code == Code::change_sign) return "/-/";
    if (code == Code::enter_exponent) return "EE";
    const int high = code >> 4;
    if (high == Code::store >> 4) return entry_keys(Prefix::none, sto_entry(), code & 15);
    if (high == Code::recall >> 4) return entry_keys(Prefix::none, rcl_entry(), code & 15);
    for (int index = 1; index <= instruction_count(); ++index) {
        const Instruction& entry = instruction(index);
        if (entry.group < kPlainKeys || entry.group > kJumps || !is_plain_ascii(entry.name)) continue;
        const InstructionForm form = instruction_form(index);
        if (form.direct_code == code) return entry_keys(form.prefix, index, -1);
    }
    if (std::string keys = keys_without_word(code); !keys.empty()) return keys;
    const std::string keys = step_keys(code);
    return keys.empty() ? unnamed_code_word(code) : keys;
}

void emit_address_step(Compilation& c, int address) {
    append_step(c, 0, "", StepKind::address);
    if (!c.program_overflow) set_address(c.program.back(), address);
}

std::string format_address(int address) {
    if (address < 100) {
        const char tens = static_cast<char>('0' + address / 10);
        const char units = static_cast<char>('0' + address % 10);
        return {tens, units, tens, ' ', units};
    }
    const char units = static_cast<char>('0' + address % 10);
    return {'-', units, '.', ' ', units};
}

void overwrite_address_step(Compilation& c, int step, int address) {
    if (step < 0 || step >= c.step_counter()) return;
    set_address(c.program[static_cast<std::size_t>(step)], address);
}

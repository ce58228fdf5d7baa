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
    std::string keys = prefix_text(step.prefix);
    keys.append(instruction(step.entry).name).append(" ").append(register_text(step.register_digit));
    append_step(c, step.code, std::move(keys));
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

#include "compiler/program_memory.h"

#include "compiler/instruction_table.h"
#include "platform/text_case.h"

namespace {

std::string prefix_text(int prefix) {
    if (prefix == kPrefixF) return "F ";
    if (prefix == kPrefixK) return "K ";
    return {};
}

std::string register_text(int register_value) {
    if (register_value < 0) return {};
    return std::string(1, "0123456789abcdef"[register_value % 16]);
}

}  // namespace

void append_step(Compilation& c, std::string code, std::string keys) {
    if (c.step_counter() >= kProgramCapacity) {
        c.program_overflow = true;
        return;
    }
    c.program.push_back(Step{std::move(code), std::move(keys)});
}

void emit_step(Compilation& c, int entry, int prefix, int register_value, const std::string& code_override) {
    if (entry <= 0) {
        const std::string address = format_address(-entry);
        append_step(c, address.substr(0, 2), address.substr(2));
        return;
    }
    const Instruction& item = instruction(entry);
    const std::string reg = register_text(register_value);
    std::string keys = prefix_text(prefix);
    keys.append(item.name).append(" ").append(reg);
    std::string code = code_override.empty() ? std::string(item.code) : code_override + upper_case(reg);
    append_step(c, std::move(code), std::move(keys));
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
    const std::string text = format_address(address);
    c.program[static_cast<std::size_t>(step)] = Step{text.substr(0, 2), text.substr(2)};
}

/*
 * Reads compiled steps into instructions that refer to each other by id, lets them be edited, and
 * lays them out as steps again. An id stays with its instruction while positions and addresses
 * shift with every insertion or removal, so jumps, labels and starts by hand need no renumbering.
 * Reading takes two passes, first the instructions and then their targets; laying out likewise
 * fixes all addresses before it writes any address step. Where a target cannot be named by
 * instruction, its byte is kept and fixed_reason says that nothing may move.
 */
#include "analysis/program.h"

#include "analysis/code_facts.h"
#include "compiler/instruction_table.h"
#include "compiler/program_memory.h"
#include "exchange/step_codes.h"

namespace {

// Automatic labels are lower case and begin with "l"; source labels never do.
bool is_user_label(const std::string& name) { return !name.empty() && name[0] != 'l'; }

// The address an address byte names: 00 to 99, A0 to A4; -1 for the bytes past them.
int address_of_byte(std::uint8_t byte) {
    // The high half counts tens, with 10 standing for A: 0x57 is accepted, while 0x5B and 0xA5
    // give -1.
    const int high = byte >> 4, low = byte & 15;
    if (low <= 9 && (high <= 9 || (high == 10 && low <= 4))) return step_of_byte(byte);
    return -1;
}

}  // namespace

// Searches by id, since removals leave gaps and insertions put new ids between old ones; an id is
// no index.
int Program::position_of(int id) const {
    for (std::size_t i = 0; i < instructions.size(); ++i)
        if (instructions[i].id == id) return static_cast<int>(i);
    return -1;
}

// An address step and a fixed byte have no position of their own and give -1.
int Program::position_of(const Target& target) const {
    if (target.kind == Target::Kind::end) return static_cast<int>(instructions.size());
    if (target.kind == Target::Kind::instruction) return position_of(target.id);
    return -1;
}

// Adds up the sizes before position, so two-step jumps count double. A position past the end gives
// the program's length.
int Program::address_of_position(int position) const {
    int address = 0;
    for (int i = 0; i < position && i < static_cast<int>(instructions.size()); ++i)
        address += instructions[static_cast<std::size_t>(i)].size();
    return address;
}

int Program::length() const { return address_of_position(static_cast<int>(instructions.size())); }

Target Program::target_at(int position) const {
    if (position >= static_cast<int>(instructions.size())) return Target{Target::Kind::end, -1, 0};
    return Target{Target::Kind::instruction, instructions[static_cast<std::size_t>(position)].id, 0};
}

// The position must be that of an existing instruction.
void Program::remove(int position) {
    const int id = instructions[static_cast<std::size_t>(position)].id;
    // Has to be taken before the erase, while position + 1 still means the next instruction. When
    // the last one is removed this is the end.
    const Target after = target_at(position + 1);
    instructions.erase(instructions.begin() + position);
    for (ProgramInstruction& instruction : instructions)
        if (instruction.has_operand && instruction.target.kind == Target::Kind::instruction &&
            instruction.target.id == id)
            instruction.target = after;
    for (PlacedLabel& label : labels)
        if (label.target.kind == Target::Kind::instruction && label.target.id == id) label.target = after;
    // A start cannot name the end, so it becomes -1, an id no instruction has, and stays in the
    // list.
    for (int& entry : entry_ids)
        if (entry == id) entry = after.kind == Target::Kind::instruction ? after.id : -1;
}

// An address that falls on a jump's address step, or past the program, starts no instruction and
// is ignored.
void Program::add_entry_at(int address) {
    for (std::size_t i = 0; i < instructions.size(); ++i)
        if (address_of_position(static_cast<int>(i)) == address) {
            entry_ids.push_back(instructions[i].id);
            return;
        }
}

int Program::references_to(int id) const {
    int count = 0;
    for (const ProgramInstruction& instruction : instructions)
        count += instruction.has_operand && instruction.target.kind == Target::Kind::instruction &&
                 instruction.target.id == id;
    return count;
}

void Program::recode(int position, std::uint8_t code) {
    ProgramInstruction& instruction = instructions[static_cast<std::size_t>(position)];
    // Must be read before has_operand is overwritten. A jump recoded as another jump keeps its
    // target; only a code that newly takes an address needs one.
    const bool had_operand = instruction.has_operand;
    instruction.code = code;
    instruction.step = instruction_step(code, instruction.line);
    instruction.has_operand = code_facts(code).address_follows;
    if (instruction.has_operand && !had_operand) {
        // Until the caller sets a target, the jump leads to the next instruction, or to the end,
        // so either outcome of it goes on as before.
        instruction.target = target_at(position + 1);
        instruction.operand = Step{};
    }
}

void Program::insert(int position, std::uint8_t code, int line) {
    ProgramInstruction instruction;
    instruction.id = next_id++;
    instruction.code = code;
    instruction.line = line;
    instruction.step = instruction_step(code, line);
    instruction.has_operand = code_facts(code).address_follows;
    // Taken before the insertion, so it names the instruction that will follow the new one. Jumps
    // to that instruction keep its id and therefore pass over the new one. Inserting at the
    // instruction count appends, with the end as target.
    instruction.target = target_at(position);
    instruction.synthetic = true;
    instructions.insert(instructions.begin() + position, instruction);
}

Step instruction_step(std::uint8_t code, int line) {
    return Step{code, compiler_keys(code), line, StepKind::instruction};
}

Program read_program(const CompileResult& compiled) {
    Program program;
    const std::vector<Step>& steps = compiled.steps;
    const int count = static_cast<int>(steps.size());
    // Maps each address to the instruction starting there. Address steps keep -1: with a jump at 0
    // and its address at 1, the entries are 0, -1 and then 1 for the next instruction. The extra
    // cell is for the end.
    std::vector<int> position_at_address(static_cast<std::size_t>(count) + 1, -1);
    for (int i = 0; i < count;) {
        ProgramInstruction instruction;
        instruction.id = program.next_id++;
        instruction.step = steps[static_cast<std::size_t>(i)];
        instruction.code = instruction.step.code;
        instruction.line = instruction.step.line;
        const CodeFacts& facts = code_facts(instruction.code);
        if (facts.flow == Flow::computed) program.fixed_reason = "indirect jumps";
        position_at_address[static_cast<std::size_t>(i)] = static_cast<int>(program.instructions.size());
        if (facts.address_follows) {
            // The jump is kept as a single step without an operand, so laying out gives back the
            // same steps.
            if (i + 1 >= count) {
                program.fixed_reason = "the last step is a jump without its address";
                program.instructions.push_back(instruction);
                break;
            }
            instruction.has_operand = true;
            instruction.operand = steps[static_cast<std::size_t>(i) + 1];
            i += 2;
        } else {
            i += 1;
        }
        program.instructions.push_back(instruction);
    }
    position_at_address[static_cast<std::size_t>(count)] = static_cast<int>(program.instructions.size());

    // An address names the instruction that starts there, or the end.
    const auto target_of_address = [&](int address, std::uint8_t byte) {
        if (address >= 0 && address <= count) {
            const int position = position_at_address[static_cast<std::size_t>(address)];
            if (position == static_cast<int>(program.instructions.size())) return Target{Target::Kind::end, -1, byte};
            if (position >= 0)
                return Target{Target::Kind::instruction, program.instructions[static_cast<std::size_t>(position)].id,
                              byte};
            program.fixed_reason = "a jump into an address step";
        } else {
            program.fixed_reason = "a jump past the program's end";
        }
        return Target{Target::Kind::fixed, -1, byte};
    };
    // Needs the finished address map, because a jump may lead forward to an instruction read after
    // it.
    for (ProgramInstruction& instruction : program.instructions) {
        if (!instruction.has_operand) continue;
        const std::uint8_t byte = instruction.operand.code;
        instruction.target = target_of_address(address_of_byte(byte), byte);
        instruction.fixed_operand_step = instruction.target.kind == Target::Kind::fixed;
    }
    for (const Label& label : compiled.labels) {
        PlacedLabel placed{label.name, target_of_address(label.address, 0), is_user_label(label.name)};
        // A label has no address byte, so the field holds the plain address here, and lay_out
        // reads it back as such.
        if (placed.target.kind == Target::Kind::fixed) placed.target.byte = static_cast<std::uint8_t>(label.address);
        program.labels.push_back(placed);
        // A label no jump names is there to be started at by hand.
        if (placed.user && placed.target.kind == Target::Kind::instruction &&
            program.references_to(placed.target.id) == 0)
            program.entry_ids.push_back(placed.target.id);
    }

    // A program that fills the memory runs on from its last step into step 00:
    // once it is shorter, a jump must say so.
    if (count == kProgramSteps && !program.addresses_fixed() && !program.instructions.empty()) {
        const Flow last = code_facts(program.instructions.back().code).flow;
        // Only a last step that can run on needs the added jump. It takes two steps, so the
        // program is now longer than the memory until steps are removed.
        if (last != Flow::go_to && last != Flow::ret && last != Flow::hang) {
            ProgramInstruction wrap;
            wrap.id = program.next_id++;
            wrap.code = Code::go_to;
            wrap.line = program.instructions.back().line;
            wrap.step = instruction_step(Code::go_to, wrap.line);
            wrap.has_operand = true;
            wrap.target = Target{Target::Kind::instruction, program.instructions.front().id, 0};
            wrap.synthetic = true;
            program.instructions.push_back(wrap);
        }
    }
    return program;
}

LaidOut lay_out(const Program& program) {
    LaidOut out;
    int address = 0;
    for (const ProgramInstruction& instruction : program.instructions) {
        out.addresses.push_back(address);
        address += instruction.size();
    }
    // Used once the loop above is done, when address holds the program's length and so the address
    // of the end. An id that is no longer found also gives the end, and an operand target is one
    // step past its instruction.
    const auto address_of = [&](const Target& target) {
        if (target.kind == Target::Kind::fixed) return static_cast<int>(target.byte);
        if (target.kind == Target::Kind::end) return address;
        const int position = program.position_of(target.id);
        if (position < 0) return address;
        return out.addresses[static_cast<std::size_t>(position)] + (target.kind == Target::Kind::operand ? 1 : 0);
    };
    for (const ProgramInstruction& instruction : program.instructions) {
        out.steps.push_back(instruction.step);
        if (!instruction.has_operand) continue;
        // Writes the compiled address step back unchanged, as its byte could not be tied to an
        // instruction.
        if (instruction.fixed_operand_step || instruction.target.kind == Target::Kind::fixed) {
            out.steps.push_back(instruction.operand);
            continue;
        }
        Step operand{0, {}, instruction.line, StepKind::address};
        set_address(operand, address_of(instruction.target));
        // An address step that names the same byte keeps the form it was written in.
        if (instruction.operand.kind == StepKind::address && instruction.operand.code == operand.code)
            operand = instruction.operand;
        else if (instruction.operand.kind == StepKind::address)
            operand.line = instruction.operand.line;
        out.steps.push_back(operand);
    }
    for (const PlacedLabel& label : program.labels)
        out.labels.push_back(Label{label.name, label.target.kind == Target::Kind::fixed
                                                   ? static_cast<int>(label.target.byte)
                                                   : address_of(label.target)});
    return out;
}

// Address steps are included, so an index into the result is a step address.
std::vector<std::uint8_t> program_codes(const LaidOut& laid_out) {
    std::vector<std::uint8_t> codes;
    for (const Step& step : laid_out.steps) codes.push_back(step.code);
    return codes;
}

#include "compiler/instruction_table.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<Instruction, 106> kTable{{
    {"", -1},  // index 0 is "not found"
    // Directives.
    {"#REG", kDirectives},
    {"#BASE", kDirectives},
    {"#C3", kDirectives},
    // Plain keys: the step.
    {"0", kPlainKeys, 0x00},
    {"1", kPlainKeys, 0x01},
    {"2", kPlainKeys, 0x02},
    {"3", kPlainKeys, 0x03},
    {"4", kPlainKeys, 0x04},
    {"5", kPlainKeys, 0x05},
    {"6", kPlainKeys, 0x06},
    {"7", kPlainKeys, 0x07},
    {"8", kPlainKeys, 0x08},
    {"9", kPlainKeys, 0x09},
    {"CX", kPlainKeys, 0x0D},
    {"-", kPlainKeys, 0x11},
    {"/", kPlainKeys, 0x13},
    {"+", kPlainKeys, 0x10},
    {"*", kPlainKeys, 0x12},
    {"ENTER", kPlainKeys, 0x0E},
    {".", kPlainKeys, 0x0A},
    {"/-/", kPlainKeys, 0x0B},
    {"CHS", kPlainKeys, 0x0B},
    {"EE", kPlainKeys, 0x0C},
    {"R/S", kPlainKeys, 0x50},
    {"STOP", kPlainKeys, 0x50},
    {"INPUT", kPlainKeys, 0x50},
    {"RTN", kPlainKeys, 0x52},
    {"X<>Y", kPlainKeys, 0x14},
    // F functions.
    {"SIN", kFunctionKeys, 0x1C},
    {"COS", kFunctionKeys, 0x1D},
    {"TAN", kFunctionKeys, 0x1E},
    {"TG", kFunctionKeys, 0x1E},
    {"SQR", kFunctionKeys, 0x21},
    {"SQRT", kFunctionKeys, 0x21},
    {"1/X", kFunctionKeys, 0x23},
    {"ARCSIN", kFunctionKeys, 0x19},
    {"ARCCOS", kFunctionKeys, 0x1A},
    {"ARCTAN", kFunctionKeys, 0x1B},
    {"ARCTG", kFunctionKeys, 0x1B},
    {"PI", kFunctionKeys, 0x20},
    {"X\xB2", kFunctionKeys, 0x22},  // X and the code page 1252 superscript two
    {"X^2", kFunctionKeys, 0x22},
    {"EXP", kFunctionKeys, 0x16},
    {"E^X", kFunctionKeys, 0x16},
    {"LOG", kFunctionKeys, 0x17},
    {"LN", kFunctionKeys, 0x18},
    {"X^Y", kFunctionKeys, 0x24},
    {"LASTX", kFunctionKeys, 0x0F},
    {"10^X", kFunctionKeys, 0x15},
    {"ROT", kFunctionKeys, 0x25},
    // K functions.
    {"INT", kExtraKeys, 0x34},
    {"[X]", kExtraKeys, 0x34},
    {"FRAC", kExtraKeys, 0x35},
    {"{X}", kExtraKeys, 0x35},
    {"MAX", kExtraKeys, 0x36},
    {"ABS", kExtraKeys, 0x31},
    {"|X|", kExtraKeys, 0x31},
    {"SGN", kExtraKeys, 0x32},
    {">HM", kExtraKeys, 0x33},
    {"HM>", kExtraKeys, 0x26},
    {">HMS", kExtraKeys, 0x30},
    {"HMS>", kExtraKeys, 0x2A},
    {"RND", kExtraKeys, 0x3B},
    {"NOP", kExtraKeys, 0x54},
    {"AND", kExtraKeys, 0x37},
    {"OR", kExtraKeys, 0x38},
    {"XOR", kExtraKeys, 0x39},
    {"NOT", kExtraKeys, 0x3A},
    // Loops: the loop step.
    {"L0", kLoops, 0x5D},
    {"L1", kLoops, 0x5B},
    {"L2", kLoops, 0x58},
    {"L3", kLoops, 0x5A},
    // Jumps: the direct step, the high digit of the K form through a register.
    {"X<0", kJumps, 0x5C, 0xC},
    {"X=0", kJumps, 0x5E, 0xE},
    {"X>=0", kJumps, 0x59, 0x9},
    {"X<>0", kJumps, 0x57, 0x7},
    {"GOTO", kJumps, Code::go_to, 0x8},
    {"GOSUB", kJumps, Code::go_sub, 0xA},
    {"IF(X>=0)GOTO", kJumps, 0x5C, 0xC},
    {"IF(X<>0)GOTO", kJumps, 0x5E, 0xE},
    {"IF(X<0)GOTO", kJumps, 0x59, 0x9},
    {"IF(X=0)GOTO", kJumps, 0x57, 0x7},
    // Registers: the direct step of register 0, the high digit of the K form.
    {"RCL", kRegisters, Code::recall, 0xD},
    {"STO", kRegisters, Code::store, 0xB},
    // Structured statements: what each compiles as.
    {"FOR", kStructures, 0, -1, {StatementKind::for_loop}},
    {"NEXT", kStructures, 0, -1, {StatementKind::next}},
    {"DO", kStructures, 0, -1, {StatementKind::do_loop}},
    {"LOOP", kStructures, 0, -1, {StatementKind::loop}},
    {"REPEAT", kStructures, 0, -1, {StatementKind::repeat}},
    {"UNTIL(X<0)", kStructures, 0, -1, {StatementKind::until, Test::x_less_than_zero}},
    {"UNTIL(X=0)", kStructures, 0, -1, {StatementKind::until, Test::x_equals_zero}},
    {"UNTIL(X>=0)", kStructures, 0, -1, {StatementKind::until, Test::x_at_least_zero}},
    {"UNTIL(X<>0)", kStructures, 0, -1, {StatementKind::until, Test::x_not_zero}},
    {"WHILE(X<0)", kStructures, 0, -1, {StatementKind::while_exit, Test::x_less_than_zero}},
    {"WHILE(X=0)", kStructures, 0, -1, {StatementKind::while_exit, Test::x_equals_zero}},
    {"WHILE(X>=0)", kStructures, 0, -1, {StatementKind::while_exit, Test::x_at_least_zero}},
    {"WHILE(X<>0)", kStructures, 0, -1, {StatementKind::while_exit, Test::x_not_zero}},
    {"IF(X<0)THEN", kStructures, 0, -1, {StatementKind::if_then, Test::x_less_than_zero}},
    {"IF(X=0)THEN", kStructures, 0, -1, {StatementKind::if_then, Test::x_equals_zero}},
    {"IF(X>=0)THEN", kStructures, 0, -1, {StatementKind::if_then, Test::x_at_least_zero}},
    {"IF(X<>0)THEN", kStructures, 0, -1, {StatementKind::if_then, Test::x_not_zero}},
    {"ENDIF", kStructures, 0, -1, {StatementKind::end_if}},
    {"ELSE", kStructures, 0, -1, {StatementKind::else_branch}},
    {"SUM", kStructures, 0, -1, {StatementKind::sum}},
    {"MUL", kStructures, 0, -1, {StatementKind::mul}},
}};

constexpr int kLastIndex = static_cast<int>(kTable.size()) - 1;

constexpr std::array<int, 8> compute_group_starts() {
    std::array<int, 8> starts{};
    for (int index = kLastIndex; index >= 1; --index)
        starts[static_cast<std::size_t>(kTable[static_cast<std::size_t>(index)].group)] = index;
    return starts;
}

constexpr std::array<int, 8> kGroupStarts = compute_group_starts();
static_assert(kGroupStarts == std::array<int, 8>{1, 4, 29, 51, 69, 73, 83, 85});

constexpr int find_entry(std::string_view name) {
    for (int index = 1; index <= kLastIndex; ++index)
        if (kTable[static_cast<std::size_t>(index)].name == name) return index;
    return 0;
}

constexpr int kGoto = find_entry("GOTO");
constexpr int kRcl = find_entry("RCL");
constexpr int kSto = find_entry("STO");
constexpr int kPlus = find_entry("+");
constexpr int kTimes = find_entry("*");
constexpr int kTests[] = {find_entry("X<0"), find_entry("X=0"), find_entry("X>=0"), find_entry("X<>0")};
constexpr int kLoopEntries[] = {find_entry("L0"), find_entry("L1"), find_entry("L2"), find_entry("L3")};
// IF(X>=0)GOTO is F X<0 and so on: each jumps where the calculator's test fails.
constexpr std::pair<int, int> kIfGotoTests[] = {
    {find_entry("IF(X>=0)GOTO"), kTests[0]},
    {find_entry("IF(X<>0)GOTO"), kTests[1]},
    {find_entry("IF(X<0)GOTO"), kTests[2]},
    {find_entry("IF(X=0)GOTO"), kTests[3]},
};
static_assert(kTable[static_cast<std::size_t>(kIfGotoTests[0].first)].code ==
              kTable[static_cast<std::size_t>(kIfGotoTests[0].second)].code);

// The operand that follows a group's words.
OperandKind operand_of(int group) {
    switch (group) {
        case kDirectives: return OperandKind::directive;
        case kLoops: return OperandKind::address;
        case kJumps: return OperandKind::jump_target;
        case kRegisters: return OperandKind::register_operand;
        case kStructures: return OperandKind::statement;
        default: return OperandKind::none;
    }
}

// The prefix key is the step's own, from the step codes.
InstructionForm form_of(const Instruction& entry) {
    const OperandKind operand = operand_of(entry.group);
    if (operand == OperandKind::directive || operand == OperandKind::statement) return {Prefix::none, operand, 0, -1};
    return {step_code(entry.code).prefix, operand, entry.code, entry.indirect_digit};
}

std::array<InstructionForm, kTable.size()> forms_of_all() {
    std::array<InstructionForm, kTable.size()> forms{};
    for (std::size_t index = 1; index < kTable.size(); ++index) forms[index] = form_of(kTable[index]);
    return forms;
}

}  // namespace

int load_instruction_table() { return instruction_count(); }

int instruction_count() { return kLastIndex; }

const Instruction& instruction(int index) {
    return kTable[static_cast<std::size_t>(index >= 1 && index <= kLastIndex ? index : 0)];
}

InstructionForm instruction_form(int index) {
    static const std::array<InstructionForm, kTable.size()> kForms = forms_of_all();
    return kForms[static_cast<std::size_t>(index >= 1 && index <= kLastIndex ? index : 0)];
}

StatementForm statement_form(int index) { return instruction(index).statement; }

int find_instruction(std::string_view word) { return find_entry(word); }

int goto_entry() { return kGoto; }
int rcl_entry() { return kRcl; }
int sto_entry() { return kSto; }
int plus_entry() { return kPlus; }
int times_entry() { return kTimes; }
int test_entry(Test test) { return kTests[static_cast<int>(test)]; }
int loop_entry(int counter_register) { return kLoopEntries[counter_register & 3]; }

int if_goto_test_entry(int index) {
    for (const auto& [if_goto, test] : kIfGotoTests)
        if (if_goto == index) return test;
    return 0;
}

#include "compiler/instruction_table.h"

#include <array>

namespace {

constexpr std::array<Instruction, 106> kTable{{
    {"", "", -1},  // index 0 is "not found"
    // Directives.
    {"#REG", "0", kDirectives}, {"#BASE", "1", kDirectives}, {"#C3", "2", kDirectives},
    // Plain keys: the code is the step.
    {"0", "00", kPlainKeys}, {"1", "01", kPlainKeys}, {"2", "02", kPlainKeys},
    {"3", "03", kPlainKeys}, {"4", "04", kPlainKeys}, {"5", "05", kPlainKeys},
    {"6", "06", kPlainKeys}, {"7", "07", kPlainKeys}, {"8", "08", kPlainKeys},
    {"9", "09", kPlainKeys}, {"CX", "0D", kPlainKeys}, {"-", "11", kPlainKeys},
    {"/", "13", kPlainKeys}, {"+", "10", kPlainKeys}, {"*", "12", kPlainKeys},
    {"ENTER", "0E", kPlainKeys}, {".", "0A", kPlainKeys}, {"/-/", "0B", kPlainKeys},
    {"CHS", "0B", kPlainKeys}, {"EE", "0C", kPlainKeys}, {"R/S", "50", kPlainKeys},
    {"STOP", "50", kPlainKeys}, {"INPUT", "50", kPlainKeys}, {"RTN", "52", kPlainKeys},
    {"X<>Y", "14", kPlainKeys},
    // F functions.
    {"SIN", "1C", kFunctionKeys}, {"COS", "1D", kFunctionKeys}, {"TAN", "1E", kFunctionKeys},
    {"TG", "1E", kFunctionKeys}, {"SQR", "21", kFunctionKeys}, {"SQRT", "21", kFunctionKeys},
    {"1/X", "23", kFunctionKeys}, {"ARCSIN", "19", kFunctionKeys}, {"ARCCOS", "1A", kFunctionKeys},
    {"ARCTAN", "1B", kFunctionKeys}, {"ARCTG", "1B", kFunctionKeys}, {"PI", "20", kFunctionKeys},
    {"X\xB2", "22", kFunctionKeys},  // X and the code page 1252 superscript two
    {"X^2", "22", kFunctionKeys}, {"EXP", "16", kFunctionKeys}, {"E^X", "16", kFunctionKeys},
    {"LOG", "17", kFunctionKeys}, {"LN", "18", kFunctionKeys}, {"X^Y", "24", kFunctionKeys},
    {"LASTX", "0F", kFunctionKeys}, {"10^X", "15", kFunctionKeys}, {"ROT", "25", kFunctionKeys},
    // K functions.
    {"INT", "34", kExtraKeys}, {"[X]", "34", kExtraKeys}, {"FRAC", "35", kExtraKeys},
    {"{X}", "35", kExtraKeys}, {"MAX", "36", kExtraKeys}, {"ABS", "31", kExtraKeys},
    {"|X|", "31", kExtraKeys}, {"SGN", "32", kExtraKeys}, {">HM", "33", kExtraKeys},
    {"HM>", "26", kExtraKeys}, {">HMS", "30", kExtraKeys}, {"HMS>", "2A", kExtraKeys},
    {"RND", "3B", kExtraKeys}, {"NOP", "54", kExtraKeys}, {"AND", "37", kExtraKeys},
    {"OR", "38", kExtraKeys}, {"XOR", "39", kExtraKeys}, {"NOT", "3A", kExtraKeys},
    // Loops: the code of the loop step.
    {"L0", "5D", kLoops}, {"L1", "5B", kLoops}, {"L2", "58", kLoops}, {"L3", "5A", kLoops},
    // Jumps: prefix kind of the direct form, its code, the first digit of the indirect form.
    {"X<0", "05CC", kJumps}, {"X=0", "05EE", kJumps}, {"X>=0", "0599", kJumps},
    {"X<>0", "0577", kJumps}, {"GOTO", "2518", kJumps}, {"GOSUB", "253A", kJumps},
    {"IF(X>=0)GOTO", "05CC", kJumps}, {"IF(X<>0)GOTO", "05EE", kJumps},
    {"IF(X<0)GOTO", "0599", kJumps}, {"IF(X=0)GOTO", "0577", kJumps},
    // Registers: first digit of the direct and of the indirect step.
    {"RCL", "6D", kRegisters}, {"STO", "4B", kRegisters},
    // Structured statements: kind, then the test number or the group 1 offset.
    {"FOR", "00", kStructures}, {"NEXT", "01", kStructures}, {"DO", "02", kStructures},
    {"LOOP", "03", kStructures}, {"REPEAT", "04", kStructures},
    {"UNTIL(X<0)", "050", kStructures}, {"UNTIL(X=0)", "051", kStructures},
    {"UNTIL(X>=0)", "052", kStructures}, {"UNTIL(X<>0)", "053", kStructures},
    {"WHILE(X<0)", "060", kStructures}, {"WHILE(X=0)", "061", kStructures},
    {"WHILE(X>=0)", "062", kStructures}, {"WHILE(X<>0)", "063", kStructures},
    {"IF(X<0)THEN", "070", kStructures}, {"IF(X=0)THEN", "071", kStructures},
    {"IF(X>=0)THEN", "072", kStructures}, {"IF(X<>0)THEN", "073", kStructures},
    {"ENDIF", "08", kStructures}, {"ELSE", "09", kStructures},
    {"SUM", "1013", kStructures}, {"MUL", "1014", kStructures},
}};

constexpr int kLastIndex = static_cast<int>(kTable.size()) - 1;

constexpr std::array<int, 8> compute_group_starts() {
    std::array<int, 8> starts{};
    for (int index = kLastIndex; index >= 1; --index) starts[static_cast<std::size_t>(kTable[static_cast<std::size_t>(index)].group)] = index;
    return starts;
}

constexpr std::array<int, 8> kGroupStarts = compute_group_starts();
static_assert(kGroupStarts == std::array<int, 8>{1, 4, 29, 51, 69, 73, 83, 85});

}  // namespace

int load_instruction_table() { return instruction_count(); }

int instruction_count() { return kLastIndex; }

const Instruction& instruction(int index) {
    return kTable[static_cast<std::size_t>(index >= 1 && index <= kLastIndex ? index : 0)];
}

int group_start(int group) {
    return group >= 0 && group < static_cast<int>(kGroupStarts.size())
               ? kGroupStarts[static_cast<std::size_t>(group)]
               : 0;
}

int find_instruction(std::string_view word) {
    for (int index = 1; index <= kLastIndex; ++index)
        if (kTable[static_cast<std::size_t>(index)].name == word) return index;
    return 0;
}

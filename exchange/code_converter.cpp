#include "exchange/code_converter.h"

#include <array>
#include <cstdio>

#include "platform/file.h"
#include "platform/text_case.h"
#include "platform/text_lines.h"

namespace {

// Address digits go up to 15 x 10 + 15.
constexpr int kAddressCount = 166;

constexpr std::string_view kHexDigits = "0123456789ABCDEF";
// How the calculator's display shows the digits 10 to 15.
constexpr std::string_view kDisplayDigits = "0123456789-LCRE ";

int digit_value(char ch) {
    auto position = kHexDigits.find(ch);
    if (position == std::string_view::npos) position = kDisplayDigits.find(ch);
    return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

struct Code {
    int high;
    int low;
};

// GOTO, GOSUB, the four tests and the four loops take the next step as their address.
bool is_jump(const Code& code) {
    if (code.high != 5) return false;
    switch (code.low) {
        case 1: case 3: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14: return true;
        default: return false;
    }
}

// The counter register of a loop instruction: L0 to L3 are 5D, 5B, 58, 5A.
int loop_register(const Code& code) {
    if (code.high != 5) return -1;
    switch (code.low) {
        case 13: return 0;
        case 11: return 1;
        case 8: return 2;
        case 10: return 3;
        default: return -1;
    }
}

int address_of(const Code& code) { return code.high * 10 + code.low; }

constexpr std::array<std::array<const char*, 16>, 4> kPlainTexts{{
    {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "/-/", "EE", "CX", "ENTER", "LASTX"},
    {"+", "-", "*", "/", "X<>Y", "10^X", "EXP", "LOG", "LN", "ARCSIN", "ARCCOS", "ARCTAN", "SIN", "COS", "TAN", "?1F"},
    {"PI", "SQR", "X^2", "1/X", "X^Y", "ROT", "HM>", "?27", "?28", "?29", "HMS>", "?2B", "?2C", "?2D", "?2E", "?2F"},
    {">HMS", "ABS", "SGN", ">HM", "INT", "FRAC", "MAX", "AND", "OR", "XOR", "NOT", "RND", "?3C", "?3D", "?3E", "?3F"},
}};

constexpr std::array<const char*, 16> kJumpMnemonics{
    "STOP", "GOTO", "RTN", "GOSUB", "NOP", "?55", "?56", "X<>0",
    "L2", "X>=0", "L3", "L1", "X<0", "L0", "X=0", "?5F"};

// The register instructions by high digit 4 and 6 to E: the text before the register, and whether it is indirect.
struct RegisterForm {
    const char* before;
    bool indirect;
};
constexpr std::array<RegisterForm, 16> kRegisterForms{{
    {}, {}, {}, {}, {"=", false}, {}, {"@", false}, {"X<>0 ", true}, {"GOTO ", true},
    {"X>=0 ", true}, {"GOSUB ", true}, {"=", true}, {"X<0 ", true}, {"@", true}, {"X=0 ", true}, {},
}};

std::string register_name(int r) { return "MyReg" + std::to_string(r); }

std::string instruction_text(const Code& code, const std::array<int, kAddressCount>& labels, const Code* address) {
    if (code.high <= 3) return kPlainTexts[static_cast<std::size_t>(code.high)][static_cast<std::size_t>(code.low)];
    if (code.high == 5) {
        std::string mnemonic = kJumpMnemonics[static_cast<std::size_t>(code.low)];
        if (address == nullptr) return mnemonic;
        mnemonic.resize(5, ' ');
        return mnemonic + " Label" + std::to_string(labels[static_cast<std::size_t>(address_of(*address))]);
    }
    if (code.high == 15) return std::string("?F") + kHexDigits[static_cast<std::size_t>(code.low)];
    const RegisterForm& form = kRegisterForms[static_cast<std::size_t>(code.high)];
    const std::string name = register_name(code.low);
    return form.before + (form.indirect ? "(" + name + ")" : name);
}

// "F" rather than "15": the compiler reads the word 15 as no register at all.
std::string register_declaration(int r) {
    return "#reg " + (r == 15 ? std::string("F") : std::to_string(r)) + " " + register_name(r);
}

}  // namespace

Conversion convert_hex_codes(std::string_view codes) {
    Conversion conversion;
    const std::size_t step_count = codes.size() / 2;
    if (codes.size() % 2 != 0 || step_count == 0 || step_count > kConverterSteps) return conversion;

    std::vector<Code> steps(step_count);
    for (std::size_t s = 0; s < step_count; ++s) {
        steps[s] = Code{digit_value(codes[2 * s]), digit_value(codes[2 * s + 1])};
        if (steps[s].high < 0 || steps[s].low < 0) return conversion;
    }

    // First pass: the registers used and a number for every jump target.
    std::array<bool, 16> register_used{};
    std::array<int, kAddressCount> labels{};
    for (std::size_t i = 0; i < step_count; ++i) {
        const Code& code = steps[i];
        if (code.high == 4 || (code.high >= 6 && code.high <= 14)) register_used[static_cast<std::size_t>(code.low)] = true;
        if (const int r = loop_register(code); r >= 0) register_used[static_cast<std::size_t>(r)] = true;
        if (!is_jump(code)) continue;
        if (++i >= step_count) return conversion;
        int& label = labels[static_cast<std::size_t>(address_of(steps[i]))];
        if (label == 0) label = ++conversion.label_count;
    }

    // Second pass: the source text.
    for (int r = 0; r < 16; ++r) {
        if (!register_used[static_cast<std::size_t>(r)]) continue;
        conversion.registers.push_back(r);
        append_text_line(conversion.source, register_declaration(r));
    }
    for (std::size_t p = 0; p < step_count; ++p) {
        if (const int label = labels[p]; label != 0) append_text_line(conversion.source, "Label" + std::to_string(label) + ":");
        const Code& code = steps[p];
        const Code* address = is_jump(code) ? &steps[++p] : nullptr;
        append_text_line(conversion.source, "    " + instruction_text(code, labels, address));
    }
    conversion.valid = true;
    return conversion;
}

int convert_codes_to_source(const std::string& destination, Session& session) {
    StatusLines& status = session.status;
    UserInterface& ui = session.ui;
    const bool interactive = session.interactive();
    if (interactive) ui.clear_console();
    status[0] = upper_case(status[0]);
    if (status[0].size() % 2 != 0) {
        status[1] = "Error : the lenght of the code string must be even!";
        return kExitBadCodeLength;
    }
    if (status[0].empty()) {
        status[1] = "Zero program step found...";
        return kExitBadCodeLength;
    }
    if (interactive) ui.print_line("Running first pass...");
    const Conversion conversion = convert_hex_codes(status[0]);
    if (!conversion.valid) {
        status[1] = "Error in program codes...";
        return kExitBadCode;
    }
    if (interactive) {
        ui.print_line("Running second pass...");
        ui.print_text("Using registers ");
        for (const int r : conversion.registers) {
            char field[8];
            std::snprintf(field, sizeof field, "%3d", r);
            ui.print_text(field);
        }
        ui.print_line("");
        ui.print_line("Using " + std::to_string(conversion.label_count) + " labels.");
    }
    if (!write_whole_file(destination, conversion.source)) {
        status[1] = "Can't create file !";
        return kExitCantCreateText;
    }
    status[1] = "Program Text file saved!";
    return 0;
}

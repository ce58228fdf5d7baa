#include "exchange/key_names.h"

#include <array>
#include <unordered_map>
#include <vector>

#include "exchange/step_codes.h"
#include "platform/utf8.h"

namespace {

// ---- Reading ---------------------------------------------------------------

struct NameEntry {
    std::string_view name;  // as people write it; folded when the table is built
    std::uint8_t code;
    KeyNameKind kind = KeyNameKind::key;
    bool one_word = false;  // only when written as one word
};

constexpr KeyNameKind kJump = KeyNameKind::jump;
constexpr KeyNameKind kRegister = KeyNameKind::register_instruction;

// The keys' names beside the step codes' own words (those are added when the
// table is built, as one-word names).
constexpr NameEntry kNames[] = {
    // Digits, entry and the stack.
    {"O", 0x00},
    {",", 0x0A},
    {"+/-", 0x0B},
    {"CHS", 0x0B},
    {"ВП", 0x0C},
    {"EEX", 0x0C},
    {"Сx", 0x0D},
    {"В↑", 0x0E},
    {"↑", 0x0E},
    {"B^", 0x0E},
    {"ENT", 0x0E},
    {"F Вx", 0x0F},
    {"F LASTX", 0x0F},
    {"F ANS", 0x0F},
    {"↔", 0x14},
    {"XY", 0x14},
    {"X↔Y", 0x14},
    {"<->", 0x14},
    // Arithmetic.
    {"×", 0x12},
    {"X", 0x12},
    {"÷", 0x13},
    {":", 0x13},
    // F functions.
    {"F 10^x", 0x15},
    {"F 10x", 0x15},
    {"F e^x", 0x16},
    {"F ex", 0x16},
    {"F EXP", 0x16},
    {"F lg", 0x17},
    {"F LOG", 0x17},
    {"F ln", 0x18},
    {"F sin⁻¹", 0x19},
    {"F sin-1", 0x19},
    {"F arcsin", 0x19},
    {"F asin", 0x19},
    {"F cos⁻¹", 0x1A},
    {"F cos-1", 0x1A},
    {"F arccos", 0x1A},
    {"F acos", 0x1A},
    {"F tg⁻¹", 0x1B},
    {"F tg-1", 0x1B},
    {"F arctg", 0x1B},
    {"F atan", 0x1B},
    {"F arctan", 0x1B},
    {"F sin", 0x1C},
    {"F cos", 0x1D},
    {"F tg", 0x1E},
    {"F tan", 0x1E},
    {"F π", 0x20},
    {"F пи", 0x20},
    {"F PI", 0x20},
    {"F √", 0x21},
    {"F SQRT", 0x21},
    {"F SQR", 0x21},
    {"F x²", 0x22},
    {"F x^2", 0x22},
    {"F 1/x", 0x23},
    {"F x^y", 0x24},
    {"F xy", 0x24},
    {"F ⟳", 0x25},
    {"F O", 0x25},
    {"F ROT", 0x25},
    {"F R", 0x25},
    // K functions.
    {"К °→", 0x26},
    {"К °'→", 0x26},
    {"К °′→", 0x26},
    {"K M->D", 0x26},
    {"K HM>", 0x26},
    {"К -", 0x27},
    {"К ×", 0x28},
    {"K *", 0x28},
    {"К ÷", 0x29},
    {"K /", 0x29},
    {"К °'\"→", 0x2A},
    {"К °′″→", 0x2A},
    {"K HMS>", 0x2A},
    {"К →°'\"", 0x30},
    {"К →°′″", 0x30},
    {"K >HMS", 0x30},
    {"К |x|", 0x31},
    {"K ABS", 0x31},
    {"К ЗН", 0x32},
    {"K SGN", 0x32},
    {"К →°'", 0x33},
    {"К →°′", 0x33},
    {"K >HM", 0x33},
    {"К [x]", 0x34},
    {"K INT", 0x34},
    {"К {x}", 0x35},
    {"K FRAC", 0x35},
    {"К max", 0x36},
    {"К ∧", 0x37},
    {"K AND", 0x37},
    {"К ∨", 0x38},
    {"K OR", 0x38},
    {"К ⊕", 0x39},
    {"K XOR", 0x39},
    {"К ИНВ", 0x3A},
    {"K NOT", 0x3A},
    {"К СЧ", 0x3B},
    {"K RND", 0x3B},
    // Stops and returns.
    {"С/П", 0x50},
    {"R/S", 0x50},
    {"В/О", 0x52},
    {"К НОП", 0x54},
    {"K NOP", 0x54},
    {"К 1", 0x55},
    {"К 2", 0x56},
    // The MK-52's EEPROM keys, taken to be these two codes.
    {"А↑", 0x55},
    {"A↑", 0x55},
    {"↑↓", 0x56},
    // Jumps, tests and loops: their address follows.
    {"БП", 0x51, kJump},
    {"GTO", 0x51, kJump},
    {"ПП", 0x53, kJump},
    {"GSB", 0x53, kJump},
    {"F x≠0", 0x57, kJump},
    {"F x<>0", 0x57, kJump},
    {"F x!=0", 0x57, kJump},
    {"F L2", 0x58, kJump},
    {"F x≥0", 0x59, kJump},
    {"F x>=0", 0x59, kJump},
    {"F L3", 0x5A, kJump},
    {"F L1", 0x5B, kJump},
    {"F x<0", 0x5C, kJump},
    {"F L0", 0x5D, kJump},
    {"F x=0", 0x5E, kJump},
    // Register instructions: a register follows.
    {"П", 0x40, kRegister},
    {"X→П", 0x40, kRegister},
    {"хП", 0x40, kRegister},
    {"M", 0x40, kRegister},
    {"ИП", 0x60, kRegister},
    {"П→X", 0x60, kRegister},
    {"Пх", 0x60, kRegister},
    {"RM", 0x60, kRegister},
    {"MR", 0x60, kRegister},
    {"К П", 0xB0, kRegister},
    {"К X→П", 0xB0, kRegister},
    {"К хП", 0xB0, kRegister},
    {"K M", 0xB0, kRegister},
    {"К ИП", 0xD0, kRegister},
    {"К П→X", 0xD0, kRegister},
    {"К Пх", 0xD0, kRegister},
    {"K RM", 0xD0, kRegister},
    {"К БП", 0x80, kRegister},
    {"K GTO", 0x80, kRegister},
    {"К ПП", 0xA0, kRegister},
    {"K GSB", 0xA0, kRegister},
    {"К x≠0", 0x70, kRegister},
    {"К x≥0", 0x90, kRegister},
    // Written as one word only: joined from words apart they would be other keys (× 2, 1 ÷ ×).
    {"TG", 0x1E, KeyNameKind::key, true},
    {"SQRT", 0x21, KeyNameKind::key, true},
    {"ARCTG", 0x1B, KeyNameKind::key, true},
    {"LG", 0x17, KeyNameKind::key, true},
    {"X²", 0x22, KeyNameKind::key, true},
    {"E^X", 0x16, KeyNameKind::key, true},
    {"[X]", 0x34, KeyNameKind::key, true},
    {"{X}", 0x35, KeyNameKind::key, true},
    {"|X|", 0x31, KeyNameKind::key, true},
    {"INPUT", 0x50, KeyNameKind::key, true},
    {"X≠0", 0x57, kJump, true},
    {"X≥0", 0x59, kJump, true},
};

struct Table {
    std::unordered_map<std::string, NameEntry> names;
};

void add(Table& table, std::string_view name, std::uint8_t code, KeyNameKind kind, bool one_word) {
    table.names.emplace(folded_key_name(name), NameEntry{{}, code, kind, one_word});
}

// Each step code's own words, as the source and the listing write them:
// "SIN" alone, "F SIN", "K GOTO" before a register.
void add_step_code_words(Table& table) {
    for (int code = 0; code < 256; ++code) {
        const StepCode& step = step_code(static_cast<std::uint8_t>(code));
        if (!step.named || (step.register_digit > 0)) continue;
        const std::string prefix = step.prefix == Prefix::f ? "F " : step.prefix == Prefix::k ? "K " : "";
        const KeyNameKind kind = step.register_digit == 0 ? kRegister
                                 : step.address_follows() ? kJump
                                                          : KeyNameKind::key;
        const auto byte = static_cast<std::uint8_t>(code);
        add(table, prefix + std::string(step.mnemonic), byte, kind, false);
        if (!prefix.empty() && kind != kRegister) add(table, step.mnemonic, byte, kind, true);
    }
}

const Table& table() {
    static const Table built = [] {
        Table table;
        for (const NameEntry& entry : kNames) add(table, entry.name, entry.code, entry.kind, entry.one_word);
        add_step_code_words(table);
        return table;
    }();
    return built;
}

}  // namespace

char32_t folded_key_character(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= 0x0430 && c <= 0x044F) c -= 0x20;  // Cyrillic small to capital
    switch (c) {
        case U'А': return 'A';
        case U'В': return 'B';
        case U'Е': return 'E';
        case U'К': return 'K';
        case U'М': return 'M';
        case U'Н': return 'H';
        case U'О': return 'O';
        case U'Р': return 'P';
        case U'С': return 'C';
        case U'Т': return 'T';
        case U'Х': return 'X';
        case U'×':
        case U'∙':
        case U'·': return '*';
        case U'÷': return '/';
        case U'−':
        case U'–': return '-';
        case U'²': return '2';
        default: return c;
    }
}

std::string folded_key_name(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Character character = next_utf8_character(text, i);
        i += character.length;
        if (character.code == ' ' || character.code == '\t') continue;
        append_utf8(folded, folded_key_character(character.code));
    }
    return folded;
}

std::optional<KeyName> find_key_name(std::string_view folded, bool written_apart) {
    const auto& names = table().names;
    const auto found = names.find(std::string(folded));
    if (found == names.end() || (written_apart && found->second.one_word)) return std::nullopt;
    return KeyName{found->second.code, found->second.kind};
}

std::optional<std::uint8_t> register_key(std::string_view folded) {
    if (folded.size() < 2) return std::nullopt;
    // The register is the last character, one byte or the two of Д.
    std::size_t cut = folded.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(folded[cut]) & 0xC0) == 0x80) --cut;
    const auto r = key_register(folded.substr(cut));
    const auto instruction = find_key_name(folded.substr(0, cut));
    if (!r || !instruction || instruction->kind != kRegister) return std::nullopt;
    return static_cast<std::uint8_t>(instruction->code + *r);
}

std::optional<int> key_register(std::string_view folded) {
    if (folded.size() == 1 && folded[0] >= '0' && folded[0] <= '9') return folded[0] - '0';
    if (folded.size() == 1 && folded[0] >= 'A' && folded[0] <= 'F') return folded[0] - 'A' + 10;
    if (folded == "Д") return 13;
    return std::nullopt;
}

std::optional<std::uint8_t> key_address(std::string_view word) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (word.size() == 1 && digit(word[0])) return static_cast<std::uint8_t>(word[0] - '0');
    if (word.size() != 2) return std::nullopt;
    if ((word[0] == '-' || word[0] == '.' || word[0] == 'A') && word[1] >= '0' && word[1] <= '4')
        return address_byte(100 + (word[1] - '0'));
    if (digit(word[0]) && digit(word[1])) return address_byte((word[0] - '0') * 10 + (word[1] - '0'));
    return std::nullopt;
}

// ---- Writing ---------------------------------------------------------------

namespace {

// The B3-34's keys that the MK-54 and MK-61 label otherwise; its store and
// recall keys are П and ИП.
std::optional<std::string> b3_34_keys(std::uint8_t code) {
    switch (code) {
        case 0x0E: return "↑";
        case 0x14: return "XY";
        case 0x19: return "F arcsin";
        case 0x1A: return "F arccos";
        case 0x1B: return "F arctg";
        default: return std::nullopt;
    }
}

}  // namespace

std::string model_keys(std::uint8_t code, CalculatorModel model) {
    std::string keys = cyrillic_keys(code);
    if (!is_small_model(model)) return keys;
    if (model == CalculatorModel::b3_34) return b3_34_keys(code).value_or(keys);
    const StepCode& step = step_code(code);
    if (step.operand != StepOperand::register_direct && step.operand != StepOperand::register_indirect) return keys;
    const bool k = keys.starts_with("К ");
    const std::string rest = keys.substr(k ? std::string("К ").size() : 0);
    std::string label;
    if (rest.starts_with("ИП "))
        label = "П→x" + rest.substr(std::string("ИП").size());
    else if (rest.starts_with("П "))
        label = "x→П" + rest.substr(std::string("П").size());
    else
        return keys;
    return (k ? "К " : "") + label;
}

std::string cyrillic_keys(std::uint8_t code) {
    const StepCode& step = step_code(code);
    if (step.label.empty()) return unnamed_code_word(code);
    if (step.register_digit < 0) return std::string(step.label);
    return std::string(step.label) + " " + register_digit(step.register_digit);
}

#include "compiler/compile_driver.h"

#include "compiler/instruction_table.h"
#include "compiler/labels.h"
#include "compiler/listing.h"
#include "compiler/number_literal.h"
#include "compiler/operands.h"
#include "compiler/program_memory.h"
#include "compiler/register_names.h"
#include "compiler/structures.h"
#include "exchange/c3_writer.h"
#include "platform/file.h"
#include "platform/integer_reading.h"
#include "platform/path_parts.h"

namespace {

enum Directive { kRegDirective = 1, kBaseDirective = 2, kC3Directive = 3 };

int fail(Compilation& c, const std::string& message) {
    c.status()[2] = message;
    return kStatementFailed;
}

// The operand of an instruction, which must be there.
bool read_operand(Compilation& c, std::string& operand) {
    operand = c.tokenizer.next_token();
    if (operand.empty()) fail(c, kUnexpectedEnd);
    return !operand.empty();
}

int compile_directive(Compilation& c, int index) {
    if (index == kRegDirective) return define_register_name(c);
    std::string operand;
    if (!read_operand(c, operand)) return kStatementFailed;
    if (index == kBaseDirective) c.line_base = read_integer32(operand);
    // A batch caller decides about the C3 file with its command file alone.
    else if (c.session.interactive()) c.c3_output_mode = read_integer32(operand);
    return kStatementOk;
}

int compile_loop_instruction(Compilation& c, int index, const std::string& word) {
    std::string operand;
    if (!read_operand(c, operand)) return kStatementFailed;
    const int address = parse_address(c, operand);
    if (address >= kIndirect) return fail(c, "   unavailable indirect addressing " + word + " " + operand);
    if (address < 0) return address;
    emit_step(c, index, kPrefixF, kNoRegister, "");
    emit_step(c, -address, kNoPrefix, kNoRegister, "");
    return kStatementOk;
}

int compile_jump(Compilation& c, int index, const std::string& word) {
    // IF(test)GOTO jumps when the test holds: the calculator's opposite test, six entries back.
    if (word.starts_with("IF")) index -= kReciprocalTestDistance;
    std::string operand;
    if (!read_operand(c, operand)) return kStatementFailed;
    const int address = parse_address(c, operand);
    const std::string_view code = instruction(index).code;
    if (address >= kIndirect) {
        emit_step(c, index, kPrefixK, address, std::string(1, code[3]));
        return kStatementOk;
    }
    if (address < 0) return address;
    const int prefix = code[0] - '0';
    emit_step(c, index, prefix, kNoRegister, std::string(code.substr(1, 2)));
    emit_step(c, -address, kNoPrefix, kNoRegister, "");
    return kStatementOk;
}

int compile_register_access(Compilation& c, int index) {
    std::string operand;
    if (!read_operand(c, operand)) return kStatementFailed;
    const int r = parse_register(c, operand);
    const std::string_view code = instruction(index).code;
    if (r >= kIndirect) {
        emit_step(c, index, kPrefixK, r, std::string(1, code[1]));
        return kStatementOk;
    }
    if (r < 0) return r;
    emit_step(c, index, kNoPrefix, r, std::string(1, code[0]));
    return kStatementOk;
}

int compile_instruction(Compilation& c, const std::string& word) {
    const int index = find_instruction(word);
    if (index == 0) return fail(c, "   unknown instruction " + word);
    switch (instruction(index).group) {
        case kDirectives: return compile_directive(c, index);
        case kPlainKeys: emit_step(c, index, kNoPrefix, kNoRegister, ""); return kStatementOk;
        case kFunctionKeys: emit_step(c, index, kPrefixF, kNoRegister, ""); return kStatementOk;
        case kExtraKeys: emit_step(c, index, kPrefixK, kNoRegister, ""); return kStatementOk;
        case kLoops: return compile_loop_instruction(c, index, word);
        case kJumps: return compile_jump(c, index, word);
        case kRegisters: return compile_register_access(c, index);
        case kStructures: return compile_structure(c, index);
        default: return fail(c, "   unknown instruction " + word);
    }
}

// The end of the source: a label used and never defined, then a structure
// left open, whose message wins when both apply.
int check_end_of_source(Compilation& c) {
    int result = kStatementOk;
    if (const auto name = first_unresolved_reference(c)) {
        c.status()[1] = "Error: unresolved reference " + *name;
        result = kStatementFailed;
    }
    if (const auto open = pop_structure(c)) {
        c.status()[1] = "End of file: " + structure_word(open->tag) + " (from step " +
                        std::to_string(open->step) + ") Structure Not closed!";
        result = kStatementFailed;
    }
    return result;
}

bool names_same_file(const std::string& path, const std::string& a, const std::string& b) {
    return same_file(path, a) || same_file(path, b);
}

// The C3 file after a successful compile; false when it could not be written.
bool write_requested_c3(Compilation& c, const std::string& source_path, const std::string& listing_path,
                        const std::string& c3_path) {
    std::string path;
    if (c.c3_output_mode == 1) {
        path = c.session.ui.open_file_dialog("Select Calc 3000 output file...", "C3 (*.C3)|*.C3|All files (*.*)|*.*");
        if (path.empty()) return true;
    } else if (c.c3_output_mode == 2) {
        path = c3_path;
    } else {
        return true;
    }
    // Never let the C3 file take the place of the source or of the new listing.
    if (names_same_file(path, source_path, listing_path)) return false;
    return write_c3_file(path, program_characters(c));
}

std::int32_t compile_error_exit_code(const Compilation& c) {
    const auto line = static_cast<std::uint32_t>(line_number(c));
    return static_cast<std::int32_t>(line * 256u + 10u);
}

// One word: a number, a label definition or an instruction; 0 or the statement's error.
int compile_word(Compilation& c, const std::string& word) {
    int result;
    if (word.front() == '$') result = compile_number(c, word);
    else if (word.back() == ':') result = define_label(c, word);
    else result = compile_instruction(c, word);
    if (c.program_overflow) result = fail(c, "   program exceeds 512 steps !");
    return result;
}

}  // namespace

std::int64_t line_number(const Compilation& c) {
    return static_cast<std::int64_t>(c.tokenizer.line_counter()) + c.line_base;
}

std::string program_characters(const Compilation& c) {
    std::string characters;
    for (const Step& step : c.program) characters += step.code;
    return characters;
}

int compile_source(Compilation& c) {
    int result = kStatementOk;
    while (result == kStatementOk) {
        const std::string word = c.tokenizer.next_token();
        if (!word.empty()) result = compile_word(c, word);
        if (c.tokenizer.at_end()) break;
    }
    if (result != kStatementOk) {
        c.status()[1] = "ERROR at line " + std::to_string(line_number(c));
        return result;
    }
    return check_end_of_source(c);
}

int compile_program(const std::string& source_path, const std::string& listing_path,
                    const std::string& c3_path, Session& session) {
    StatusLines& status = session.status;
    if (session.interactive()) {
        session.ui.clear_console();
        session.ui.print_line(" Opening source file " + file_part(source_path) + "...");
    }
    std::string source;
    if (!read_whole_file(source_path, source)) {
        status[1] = "Can't open source file!";
        return kExitCantOpenSource;
    }
    if (session.interactive()) session.ui.print_line(" Creating compiled file " + file_part(listing_path) + "...");
    // The listing must never overwrite the source it is made from.
    std::unique_ptr<File> listing;
    if (!same_file(listing_path, source_path)) listing = File::open(listing_path, FileMode::update);
    if (!listing) {
        status[1] = "Can't create output file!";
        return kExitCantCreateListing;
    }

    Compilation c(source, session);
    if (!session.interactive() && !c3_path.empty()) c.c3_output_mode = 2;
    const int result = compile_source(c);
    if (result != kStatementOk) {
        // Nothing was written: the listing is left empty.
        listing->rewind();
        listing->cut_here();
        listing->close();
        if (!session.interactive())
            session.ui.message_box("Compilation", status[1] + " " + status[2] + " " + status[3]);
        return compile_error_exit_code(c);
    }

    const bool listing_written = write_listing(*listing, c) && listing->cut_here() && listing->close();
    if (!listing_written) {
        status[1] = "Can't write output file!";
        return kExitCantCreateListing;
    }
    status[1] = "Compilation successfull!";
    status[2] = std::to_string(c.step_counter()) + " steps used.";
    if (c.step_counter() > kCalculatorSteps) {
        status[3] = "WARNING program exceeds 105 steps !";
        return kExitOk;
    }
    if (!write_requested_c3(c, source_path, listing_path, c3_path)) {
        status[3] = "WARNING can't create C3 file !";
        return kExitCantWriteC3;
    }
    return kExitOk;
}

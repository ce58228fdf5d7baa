#include "app/batch.h"

#include "app/c3_import.h"
#include "app/code_conversion.h"
#include "app/commands.h"
#include "app/compile_command.h"
#include "app/exit_codes.h"
#include "app/settings.h"
#include "platform/byte_reader.h"
#include "platform/exit_status.h"
#include "platform/file.h"
#include "platform/text_case.h"
#include "platform/text_lines.h"
#include "platform/utf8.h"

bool load_batch_command(const std::string& path, BatchCommand& command) {
    FourLines lines;
    bool more_lines = false;
    if (!load_four_lines(path, lines, &more_lines)) return false;
    command = BatchCommand{lines[0], lines[1], lines[2], lines[3], path, more_lines};
    return true;
}

int batch_compile(Session& session, const BatchCommand& command) {
    if (command.source_path.empty()) return kExitUnknownCommand;
    return compile_program(command.source_path, command.listing_path, command.fourth_line, session,
                           {command.file_path});
}

int batch_import_from_c3(Session& session, const BatchCommand& command) {
    const C3Reading c3 = read_c3_file(command.fourth_line, session);
    if (c3.exit_code != kExitOk) return c3.exit_code;
    return write_source_from_codes(command.source_path, c3.codes, session, {command.fourth_line, command.file_path});
}

int batch_convert_codes(Session& session, const BatchCommand& command) {
    return write_source_from_codes(command.source_path, command.fourth_line, session, {command.file_path});
}

std::string overlong_command_file_line(const std::string& path) {
    // Read again only as far as a program file may go: the reason is for a person, not the limit.
    std::string bytes;
    if (!read_whole_file(path, bytes, kMaxProgramFileBytes) || bytes.size() <= kMaxSettingsFileBytes) return {};
    ByteReader reader(without_byte_order_mark(bytes));
    for (int line = 1; line <= 4 && !reader.at_end(); ++line)
        if (read_text_line(reader).size() > kMaxSettingsFileBytes)
            return "line " + std::to_string(line) + " is longer than a command file may be (" +
                   std::to_string(kMaxSettingsFileBytes >> 10) + " KiB)";
    return {};
}

int run_batch(Session& session, const BatchCommand& command) {
    // Compared whole: "2 " and "02" are no command. Menu choices other than
    // these end here too, without running anything.
    ignore_broken_pipe();
    const Command* found = find_command(upper_case(command.number));
    if (found == nullptr || found->batch_action == nullptr) return kExitUnknownCommand;
    return found->batch_action(session, command);
}

#include "app/batch.h"

#include "compiler/compile_driver.h"
#include "exchange/c3_reader.h"
#include "exchange/code_converter.h"
#include "platform/text_case.h"

int run_batch(Session& session, const Settings& command) {
    // Compared whole: "2 " and "02" are no command. Menu choices other than
    // these end here too, without running anything.
    const std::string number = upper_case(command.editor_path);
    if (number == "2") {
        if (command.source_path.empty()) return kExitUnknownCommand;
        return compile_program(command.source_path, command.listing_path, command.c3_path, session);
    }
    if (number == "7") {
        if (const int failed = read_c3_file(command.c3_path, session); failed != 0) return failed;
        return convert_codes_to_source(command.source_path, session);
    }
    if (number == "8") {
        session.status[0] = command.c3_path;
        return convert_codes_to_source(command.source_path, session);
    }
    return kExitUnknownCommand;
}

#include "app/compile_command.h"

#include <memory>

#include "app/exit_codes.h"
#include "compiler/compile_driver.h"
#include "compiler/listing.h"
#include "exchange/c3_writer.h"
#include "platform/file.h"
#include "platform/path_parts.h"

namespace {

bool names_same_file(const std::string& path, const std::string& a, const std::string& b) {
    return same_file(path, a) || same_file(path, b);
}

// The C3 file after a successful compile; false when it could not be written.
bool write_requested_c3(Session& session, int c3_mode, const CompileResult& result, const std::string& source_path,
                        const std::string& listing_path, const std::string& c3_path) {
    std::string path;
    if (c3_mode == 1) {
        path = session.ui.open_file_dialog("Select Calc 3000 output file...", "C3 (*.C3)|*.C3|All files (*.*)|*.*");
        if (path.empty()) return true;
    } else if (c3_mode == 2) {
        path = c3_path;
    } else {
        return true;
    }
    // Never let the C3 file take the place of the source or of the new listing.
    if (names_same_file(path, source_path, listing_path)) return false;
    return write_c3_file(path, program_characters(result.steps));
}

// The compile's messages become the Status lines; slot 0 only when a structure was closed.
void show_messages(Session& session, const CompileResult& result) {
    if (!result.messages[0].empty()) session.status[0] = result.messages[0];
    for (std::size_t slot = 1; slot < result.messages.size(); ++slot)
        if (!result.messages[slot].empty()) session.status[slot] = result.messages[slot];
}

bool write_listing(File& listing, const CompileResult& result) {
    return listing.rewind() && listing.write(listing_text(result));
}

}  // namespace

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

    const CompileResult result = compile_source_text(source, CompileOptions{1, session.interactive()});
    show_messages(session, result);
    if (!result.ok()) {
        // Nothing was written: the listing is left empty.
        listing->rewind();
        listing->cut_here();
        listing->close();
        if (!session.interactive())
            session.ui.message_box("Compilation", status[1] + " " + status[2] + " " + status[3]);
        return compile_error_exit_code(result.diagnostic->line);
    }

    const bool listing_written = write_listing(*listing, result) && listing->cut_here() && listing->close();
    if (!listing_written) {
        status[1] = "Can't write output file!";
        return kExitCantCreateListing;
    }
    const int steps = static_cast<int>(result.steps.size());
    status[1] = "Compilation successfull!";
    status[2] = std::to_string(steps) + " steps used.";
    if (steps > kCalculatorSteps) {
        status[3] = "WARNING program exceeds 105 steps !";
        return kExitOk;
    }
    // A batch caller decides about the C3 file with its command file alone.
    const int c3_mode = session.interactive() ? result.c3_request : (c3_path.empty() ? 0 : 2);
    if (!write_requested_c3(session, c3_mode, result, source_path, listing_path, c3_path)) {
        status[3] = "WARNING can't create C3 file !";
        return kExitCantWriteC3;
    }
    return kExitOk;
}

// Any bytes as a source file: the compile never breaks program memory, and its
// listing is complete after a success and empty after an error; the analysis
// of what it compiled stays inside the source.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/diagnostic.h"
#include "app/compile_command.h"
#include "compiler/compilation.h"
#include "compiler/compile_driver.h"
#include "compiler/listing.h"
#include "fuzz_check.h"
#include "platform/file.h"
#include "platform/utf8.h"
#include "scratch_folder.h"
#include "support/null_user_interface.h"

namespace {

int step_rows(const std::string& listing) {
    int rows = 0;
    for (std::size_t at = 0; (at = listing.find("\r\n  ", at)) != std::string::npos; at += 2)
        if (listing.compare(at + 7, 5, "  |  ") == 0 && listing.compare(at + 14, 4, "  | ") == 0) ++rows;
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), size);
    NullUserInterface ui;

    // The text the core compiles: a byte order mark passed over.
    Compilation c(without_byte_order_mark(source), CompileOptions{1, false});
    const int result = compile_source(c);
    FUZZ_CHECK(c.step_counter() <= kProgramCapacity);
    // Only an address past 99 is written with the dash.
    for (const Step& step : c.program)
        FUZZ_CHECK(!step.dash || (step.kind == StepKind::address && (step.code >> 4) == 0xA));
    FUZZ_CHECK(result == 0 || !c.status()[1].empty());
    // The core's result says the same as the compilation it wraps.
    const CompileResult core = compile_source_text(source, CompileOptions{1, false});
    FUZZ_CHECK(core.ok() == (result == 0));
    FUZZ_CHECK(core.steps.size() == c.program.size());
    for (std::size_t i = 0; i < core.steps.size(); ++i) {
        FUZZ_CHECK(core.steps[i].code == c.program[i].code);
        // Lines count as #base says, so any value may appear: the two must agree.
        FUZZ_CHECK(core.steps[i].line == c.program[i].line);
    }

    // The findings point into the source, with a name --no-warn knows; a fix replaces words of it.
    for (const ProgramDiagnostic& finding : analyse_program(source, core)) {
        FUZZ_CHECK(finding.range.end() <= source.size());
        FUZZ_CHECK(std::find(diagnostic_names().begin(), diagnostic_names().end(), finding.name) !=
                   diagnostic_names().end());
        FUZZ_CHECK(!finding.fix || finding.fix->range.end() <= source.size());
    }

    const std::string source_path = scratch_file("prog.txt"), listing_path = scratch_file("prog.LST");
    FUZZ_CHECK(write_whole_file(source_path, source));
    FUZZ_CHECK(write_whole_file(listing_path, "an older, longer listing that must go"));
    Session on_disk{RunMode::batch, {}, ui};
    const int exit_code = compile_program(source_path, listing_path, "", on_disk);
    std::string listing;
    FUZZ_CHECK(read_whole_file(listing_path, listing));
    if (result == 0) {
        FUZZ_CHECK(exit_code == 0);
        FUZZ_CHECK(listing == listing_text(c));
        FUZZ_CHECK(step_rows(listing) == c.step_counter());
    } else {
        FUZZ_CHECK((exit_code & 0xFF) == 10);
        FUZZ_CHECK(listing.empty());
    }
    return 0;
}

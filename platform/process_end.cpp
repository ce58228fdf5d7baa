#include "platform/process_end.h"

#include <cstdio>
#include <cstdlib>

#include "platform/console.h"
#include "platform/file.h"

void end_process(int exit_code) {
    close_all_open_files();
    close_console();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(exit_code);
}

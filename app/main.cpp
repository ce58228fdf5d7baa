#include "app/startup.h"
#include "platform/command_line.h"
#include "platform/process_end.h"

int main(int argc, char** argv) { end_process(run_brindlemark_safely(program_arguments(argc, argv))); }

#include <signal.h>

#include "platform/exit_status.h"

bool exit_code_reaches_caller_whole() { return false; }

void ignore_broken_pipe() { ::signal(SIGPIPE, SIG_IGN); }

#include "platform/exit_status.h"

bool exit_code_reaches_caller_whole() { return true; }

// Windows raises no signal on a closed pipe: a failed write is all it does.
void ignore_broken_pipe() {}

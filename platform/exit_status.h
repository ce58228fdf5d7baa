#pragma once

// Whether the caller of this process sees its whole 32-bit exit code (Windows)
// or only the low 8 bits (POSIX).
bool exit_code_reaches_caller_whole();

// A batch run's exit code must not depend on whether anybody reads its
// standard error: a closed pipe is then no reason to die.
void ignore_broken_pipe();

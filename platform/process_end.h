#pragma once

// Closes every open file, writing out what is buffered, gives the terminal back,
// and ends the process with the exit code (the caller on POSIX sees its low 8 bits).
[[noreturn]] void end_process(int exit_code);

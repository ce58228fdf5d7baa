#pragma once

#include <cstdint>

// Every exit code the program ends with.
enum ExitCode : int {
    kExitOk = 0,
    // Batch mode (the command file).
    kExitCantReadCommandFile = 1,
    kExitUnknownCommand = 2,
    kExitCantOpenC3 = 3,
    kExitNoProgram = 4,
    kExitBadCodeLength = 5,
    kExitBadCode = 6,
    kExitCantCreateText = 7,
    kExitCantOpenSource = 8,
    kExitCantCreateListing = 9,
    kExitCompileError = 10,  // plus 256 times the line
    kExitCantWriteC3 = 11,
    // The run and test commands.
    kExitRunFailed = 1,        // the program could not be read or compiled; a check failed
    kExitUsage = 2,            // a bad option, key word or register
    kExitStepsExhausted = 3,   // still running after the step budget
    kExitUnsupportedCode = 4,  // the program reached a code whose effect is not known
    // Interactive mode.
    kExitNoCurrentFolder = 12,  // the current folder has been deleted: nowhere to keep the settings
    kExitFatalError = 70,       // an unexpected failure (memory exhausted); the terminal is given back first
};

// 10 + 256 x line, as a 32-bit value.
inline std::int32_t compile_error_exit_code(std::int64_t line) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(line) * 256u + kExitCompileError);
}

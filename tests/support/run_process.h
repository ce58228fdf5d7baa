#pragma once

#include <string>
#include <vector>

// What a finished run of a program left behind.
struct ProcessResult {
    int exit_code = -1;  // the low 8 bits the system passes on; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Where the program's standard error goes.
enum class ErrorOutput { captured, closed_pipe };

// A descriptor of the caller's that the program gets under a number of its own.
struct InheritedDescriptor {
    int number;  // in the program: 1 takes the place of standard output
    int open_descriptor;
};

// Runs program with the arguments in working_directory, standard input read
// from input_path, and waits for it to end. A closed pipe as standard error is
// one whose reader has gone, so that writing to it raises SIGPIPE. Standard
// output is captured, or, with an output_path, goes there (and out stays empty).
// The inherited descriptors are set up last.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& working_directory, ErrorOutput error_output = ErrorOutput::captured,
                          const std::string& input_path = "/dev/null", const std::string& output_path = "",
                          const std::vector<InheritedDescriptor>& inherited = {});

// The same with standard input /dev/null and standard output a pipe (not a
// file any path names), read to its end.
ProcessResult run_process_into_pipe(const std::string& program, const std::vector<std::string>& arguments,
                                    const std::string& working_directory);

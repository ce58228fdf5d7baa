#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/run_process.h"
#include "support/temporary_folder.h"

extern char** environ;

ProcessResult run_process(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& working_directory, ErrorOutput error_output, const std::string& input_path,
                          const std::string& output_path, const std::vector<InheritedDescriptor>& inherited) {
    TemporaryFolder capture;
    const std::string out_path = capture.file("out"), err_path = capture.file("err");
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input_path.c_str(), O_RDONLY, 0);
    if (output_path.empty())
        posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    else
        posix_spawn_file_actions_addopen(&actions, 1, output_path.c_str(), O_WRONLY, 0);
    int broken_pipe[2] = {-1, -1};
    if (error_output == ErrorOutput::closed_pipe && ::pipe(broken_pipe) == 0) {
        ::close(broken_pipe[0]);
        posix_spawn_file_actions_adddup2(&actions, broken_pipe[1], 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    for (const InheritedDescriptor& descriptor : inherited)
        posix_spawn_file_actions_adddup2(&actions, descriptor.open_descriptor, descriptor.number);
    posix_spawn_file_actions_addchdir_np(&actions, working_directory.c_str());
    pid_t child = 0;
    ProcessResult result;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (broken_pipe[1] >= 0) ::close(broken_pipe[1]);
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    return result;
}

ProcessResult run_process_into_pipe(const std::string& program, const std::vector<std::string>& arguments,
                                    const std::string& working_directory) {
    TemporaryFolder capture;
    const std::string err_path = capture.file("err");
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ProcessResult result;
    int out[2];
    if (::pipe(out) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, working_directory.c_str());
    pid_t child = 0;
    const bool started = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char buffer[4096];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        result.out.append(buffer, static_cast<std::size_t>(got));
    ::close(out[0]);
    if (started) {
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    }
    result.err = read_file(err_path);
    return result;
}

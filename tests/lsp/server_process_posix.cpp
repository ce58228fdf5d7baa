#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "lsp/server_process.h"

extern char** environ;

namespace {

// Long enough for a slow machine under the sanitizers, where fifty checks that
// use up their steps take tens of seconds; a server that says nothing for this
// long is taken to hang.
constexpr int kPatienceMilliseconds = 180000;

}  // namespace

ServerProcess::ServerProcess(const std::string& program, const std::vector<std::string>& arguments) {
    ::signal(SIGPIPE, SIG_IGN);  // a server that has ended fails the test, not the test program
    int input[2], output[2];
    if (::pipe(input) != 0 || ::pipe(output) != 0) return;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    if (posix_spawn(&child_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) child_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    to_server_ = input[1];
    from_server_ = output[0];
}

ServerProcess::~ServerProcess() {
    if (to_server_ >= 0) ::close(to_server_);
    if (from_server_ >= 0) ::close(from_server_);
    if (child_ > 0) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
}

void ServerProcess::send_bytes(const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(to_server_, bytes.data() + written, bytes.size() - written);
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

void ServerProcess::send(const nlohmann::json& message) {
    const std::string body = message.dump();
    send_bytes("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
}

bool ServerProcess::read_more() {
    pollfd ready{from_server_, POLLIN, 0};
    if (::poll(&ready, 1, kPatienceMilliseconds) <= 0) return false;
    char chunk[65536];
    const ssize_t n = ::read(from_server_, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
}

std::optional<nlohmann::json> ServerProcess::receive() {
    for (;;) {
        const auto header_end = buffer_.find("\r\n\r\n");
        if (header_end != std::string::npos) {
            const std::string header = buffer_.substr(0, header_end);
            const std::string field = "Content-Length: ";
            if (!header.starts_with(field)) return std::nullopt;
            const std::size_t length = std::stoul(header.substr(field.size()));
            if (buffer_.size() >= header_end + 4 + length) {
                const std::string body = buffer_.substr(header_end + 4, length);
                buffer_.erase(0, header_end + 4 + length);
                return nlohmann::json::parse(body);
            }
        }
        if (!read_more()) return std::nullopt;
    }
}

std::optional<nlohmann::json> ServerProcess::receive_until(const std::function<bool(const nlohmann::json&)>& wanted) {
    while (auto message = receive()) {
        if (wanted(*message)) return message;
        skipped.push_back(std::move(*message));
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ServerProcess::response_to(int id) {
    return receive_until([id](const nlohmann::json& m) { return m.contains("id") && m["id"] == id; });
}

std::optional<nlohmann::json> ServerProcess::notification(const std::string& method) {
    return receive_until([&method](const nlohmann::json& m) { return m.value("method", "") == method; });
}

void ServerProcess::close_input() {
    if (to_server_ >= 0) ::close(to_server_);
    to_server_ = -1;
}

int ServerProcess::wait_for_exit() {
    if (child_ <= 0) return -1;
    int status = 0;
    for (int waited = 0; waited < kPatienceMilliseconds; waited += 10) {
        const pid_t done = ::waitpid(child_, &status, WNOHANG);
        if (done == child_) {
            child_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        ::usleep(10000);
    }
    return -1;
}

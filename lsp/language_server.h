#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/check_diagnostics.h"
#include "lsp/message_framing.h"

// A language server for Brindlemark sources (LSP 3.17): one message in, the
// messages to send back out. No input ends it but the exit notification.
class LanguageServer {
public:
    explicit LanguageServer(std::string version, CheckSteps check_steps = {});
    ~LanguageServer();
    LanguageServer(const LanguageServer&) = delete;
    LanguageServer& operator=(const LanguageServer&) = delete;

    // The bodies to send in reply to one message body, in order.
    std::vector<std::string> handle(std::string_view body);
    // The reply to a message the framing could not take.
    std::string refuse(FrameStatus status) const;

    // Checks wait to be run. handle answers at once and publishes what the
    // compile found; the checks a change needs run after, a slice of steps at
    // each call of work_on_checks, and a document's diagnostics are published
    // again when its checks have all ended. A change of the program drops its
    // checks' runs: they start again on the new one.
    bool checks_pending() const;
    std::vector<std::string> work_on_checks();

    bool exit_requested() const;
    // 0 when shutdown came before exit, 1 otherwise, as the protocol has it.
    int exit_code() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The largest message body taken: a document of the largest source, written as JSON.
inline constexpr std::size_t kMaxMessageBytes = 64u << 20;

// Serves one client over the streams until it says exit or the input ends; the
// exit code. Messages are read on a thread of their own, so that checks run
// whenever no message waits.
int serve_language_server(std::istream& in, std::ostream& out, const std::string& version);

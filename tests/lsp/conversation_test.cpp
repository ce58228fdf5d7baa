// The built program's language server, started as an editor starts it and
// spoken to over its standard input and output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/server_process.h"

namespace {

using nlohmann::json;

const std::string kUri = "file:///work/factorial.txt";

json request(int id, const std::string& method, json params) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
}

json notification(const std::string& method, json params) {
    return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

json position(int line, int character) { return {{"line", line}, {"character", character}}; }

json range(int line, int start, int end) { return {{"start", position(line, start)}, {"end", position(line, end)}}; }

json at(int line, int character) {
    return {{"textDocument", {{"uri", kUri}}}, {"position", position(line, character)}};
}

json change(int version, json changed_range, const std::string& text) {
    return {{"textDocument", {{"uri", kUri}, {"version", version}}},
            {"contentChanges", json::array({{{"range", std::move(changed_range)}, {"text", text}}})}};
}

json initialize_params() { return {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", json::object()}}; }

// The diagnostics the server publishes next for the document.
json next_diagnostics(ServerProcess& server) {
    const auto published = server.notification("textDocument/publishDiagnostics");
    if (!published) return "no diagnostics published";
    EXPECT_EQ((*published)["params"]["uri"], kUri);
    return (*published)["params"]["diagnostics"];
}

TEST(LanguageServerConversation, AnEditingSessionFromStartToExit) {
    ServerProcess server(BRINDLEMARK_EXECUTABLE, {"lsp"});
    server.send(request(1, "initialize", initialize_params()));
    const auto initialized = server.response_to(1);
    ASSERT_TRUE(initialized);
    const json& capabilities = (*initialized)["result"]["capabilities"];
    EXPECT_EQ(capabilities["hoverProvider"], true);
    EXPECT_EQ(capabilities["positionEncoding"], "utf-16");
    server.send(notification("initialized", json::object()));

    // A jump to a label that is not there: the error is at the word that names it.
    const std::string source = "#reg 0 n\n=n 1\nloop:\n   @n *\nL0 lop\nSTOP\n";
    server.send(notification(
        "textDocument/didOpen",
        {{"textDocument", {{"uri", kUri}, {"languageId", "brindlemark"}, {"version", 1}, {"text", source}}}}));
    const json opened = next_diagnostics(server);
    ASSERT_EQ(opened.size(), 1u) << opened;
    EXPECT_EQ(opened[0]["range"], range(4, 3, 6));
    EXPECT_EQ(opened[0]["message"], "unresolved reference LOP");
    EXPECT_EQ(opened[0]["severity"], 1);

    server.send(notification("textDocument/didChange", change(2, range(4, 3, 6), "loop")));
    EXPECT_EQ(next_diagnostics(server), json::array());

    server.send(request(2, "textDocument/hover", at(4, 1)));
    const auto hover = server.response_to(2);
    ASSERT_TRUE(hover);
    EXPECT_EQ((*hover)["result"]["contents"]["value"],
              "**L0** · 2 steps\n\n```\n004  5D  F L0        F L0\n005  02  0 2         02\n```");
    EXPECT_EQ((*hover)["result"]["range"], range(4, 0, 2));

    server.send(request(3, "textDocument/definition", at(4, 5)));
    const auto definition = server.response_to(3);
    ASSERT_TRUE(definition);
    EXPECT_EQ((*definition)["result"], json::array({{{"uri", kUri}, {"range", range(2, 0, 4)}}}));

    json rename = at(4, 5);
    rename["newName"] = "again";
    server.send(request(4, "textDocument/rename", rename));
    const auto renamed = server.response_to(4);
    ASSERT_TRUE(renamed);
    EXPECT_EQ((*renamed)["result"]["changes"][kUri], json::array({{{"range", range(2, 0, 4)}, {"newText", "again"}},
                                                                  {{"range", range(4, 3, 7)}, {"newText", "again"}}}));

    // After "=": the registers, the named one first.
    server.send(request(5, "textDocument/completion", at(1, 1)));
    const auto completion = server.response_to(5);
    ASSERT_TRUE(completion);
    const json& items = (*completion)["result"]["items"];
    ASSERT_GE(items.size(), 16u);
    EXPECT_EQ(items[0]["label"], "N");
    EXPECT_EQ(items[0]["detail"], "register 0");
    EXPECT_EQ(items[15]["label"], "E");

    // A check that the program does not keep: 5! is 120.
    // What the compile finds comes at once, the check's result when it has run.
    server.send(notification("textDocument/didChange", change(3, range(0, 0, 0), "; check: 5 RTN R/S => 121\n")));
    EXPECT_EQ(next_diagnostics(server), json::array());
    const json checked = next_diagnostics(server);
    ASSERT_EQ(checked.size(), 1u) << checked;
    EXPECT_EQ(checked[0]["range"], range(0, 0, 25));
    EXPECT_EQ(checked[0]["message"], "check failed: expected 121, got 120.");

    server.send(request(6, "shutdown", nullptr));
    const auto shutdown = server.response_to(6);
    ASSERT_TRUE(shutdown);
    EXPECT_TRUE((*shutdown)["result"].is_null());
    server.send(notification("exit", nullptr));
    EXPECT_EQ(server.wait_for_exit(), 0);
    EXPECT_TRUE(server.skipped.empty()) << server.skipped.front();
}

// What compile prints of a program that compiles, with the kind as the diagnostic's code.
TEST(LanguageServerConversation, TheAnalysisFindingsComeWithTheirNames) {
    ServerProcess server(BRINDLEMARK_EXECUTABLE, {"lsp"});
    server.send(request(1, "initialize", initialize_params()));
    ASSERT_TRUE(server.response_to(1));
    server.send(notification("initialized", json::object()));
    const std::string source = "GOTO 150\n9 =0 @(0) @0 STOP\n";
    server.send(notification(
        "textDocument/didOpen",
        {{"textDocument", {{"uri", kUri}, {"languageId", "brindlemark"}, {"version", 1}, {"text", source}}}}));
    const json opened = next_diagnostics(server);
    ASSERT_EQ(opened.size(), 2u) << opened;
    EXPECT_EQ(opened[0]["range"], range(0, 5, 8));
    EXPECT_EQ(opened[0]["code"], "address-past-end");
    EXPECT_EQ(opened[0]["severity"], 2);
    EXPECT_EQ(opened[0]["message"],
              "the address 150 is past the last step, 104: it becomes -0, which goes to step 100");
    EXPECT_EQ(opened[1]["code"], "pointer-auto-incremented");
    EXPECT_EQ(opened[1]["severity"], 3);
    // "; ok:" leaves the kind out on its line.
    server.send(notification("textDocument/didChange", change(2, range(0, 8, 8), " ; ok: address-past-end")));
    const json silenced = next_diagnostics(server);
    ASSERT_EQ(silenced.size(), 1u) << silenced;
    EXPECT_EQ(silenced[0]["code"], "pointer-auto-incremented");
    server.send(request(2, "shutdown", nullptr));
    ASSERT_TRUE(server.response_to(2));
    server.send(notification("exit", nullptr));
}

TEST(LanguageServerConversation, BadInputGetsTheProtocolsErrorAndTheServerGoesOn) {
    ServerProcess server(BRINDLEMARK_EXECUTABLE, {"lsp", "--stdio"});
    const auto error_of = [](const std::optional<json>& reply) {
        return reply && reply->contains("error") ? (*reply)["error"]["code"].get<int>() : 0;
    };
    const auto unnamed_error = [&server, &error_of] {
        return error_of(server.receive_until([](const json& m) { return m.contains("id") && m["id"].is_null(); }));
    };

    server.send(request(1, "textDocument/hover", at(0, 0)));
    EXPECT_EQ(error_of(server.response_to(1)), -32002);  // not initialized yet
    server.send(request(2, "initialize", initialize_params()));
    ASSERT_TRUE(server.response_to(2));

    server.send_bytes("Content-Length: 9\r\n\r\n{not json");
    EXPECT_EQ(unnamed_error(), -32700);
    server.send_bytes("Content-Type: text/plain\r\n\r\n");
    EXPECT_EQ(unnamed_error(), -32700);
    server.send_bytes("Content-Length: 2\r\n\r\n[]");
    EXPECT_EQ(unnamed_error(), -32600);
    // Nested deeper than any message: refused, not followed down.
    const std::string deep = std::string(150'000, '[');
    server.send_bytes("Content-Length: " + std::to_string(deep.size()) + "\r\n\r\n" + deep);
    EXPECT_EQ(unnamed_error(), -32700);
    // Lengths never taken for another: each is said, and the message after the body is read.
    for (const std::string& length :
         {std::string(1100, '0') + "2", std::string("18446744073709551616"), std::string("9223372036854775808")}) {
        server.send_bytes("Content-Length: " + length + "\r\n\r\n{}");
        EXPECT_EQ(unnamed_error(), -32700) << length;
    }
    server.send(request(30, "initialize", initialize_params()));
    EXPECT_EQ(error_of(server.response_to(30)), -32600);  // answered: the server is still in step
    server.send(request(3, "textDocument/frobnicate", json::object()));
    EXPECT_EQ(error_of(server.response_to(3)), -32601);
    server.send(request(4, "textDocument/hover", {{"textDocument", {{"uri", kUri}}}, {"position", "here"}}));
    EXPECT_EQ(error_of(server.response_to(4)), -32602);

    // A notification has no reply: its error goes to the client's log.
    server.send(notification("textDocument/didChange", change(7, range(0, 0, 0), "SIN")));
    const auto logged = server.notification("window/logMessage");
    ASSERT_TRUE(logged);
    EXPECT_EQ((*logged)["params"]["type"], 1);
    EXPECT_NE((*logged)["params"]["message"].get<std::string>().find("not open"), std::string::npos);

    // More than a program file may hold: refused, said so, and then requests on it fail.
    const std::string huge = "; " + std::string((8u << 20) + 1, 'x');
    server.send(notification(
        "textDocument/didOpen",
        {{"textDocument", {{"uri", kUri}, {"languageId", "brindlemark"}, {"version", 1}, {"text", huge}}}}));
    const json refused = next_diagnostics(server);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0]["message"], "the document holds more than a program could (8 MiB at most): not compiled");
    server.send(request(5, "textDocument/hover", at(0, 0)));
    EXPECT_EQ(error_of(server.response_to(5)), -32803);

    // Cut down to a program, the document is read again.
    server.send(notification("textDocument/didChange", {{"textDocument", {{"uri", kUri}, {"version", 2}}},
                                                        {"contentChanges", json::array({{{"text", "SIN COS"}}})}}));
    EXPECT_EQ(next_diagnostics(server), json::array());
    server.send(request(6, "textDocument/hover", at(0, 5)));
    const auto hover = server.response_to(6);
    ASSERT_TRUE(hover);
    EXPECT_EQ((*hover)["result"]["range"], range(0, 4, 7));

    // A client that goes without shutdown: the exit code says so.
    server.send(notification("exit", nullptr));
    EXPECT_EQ(server.wait_for_exit(), 1);
    EXPECT_TRUE(server.skipped.empty()) << server.skipped.front();
}

// Fifty checks of a program that never stops: a request sent after the
// document is answered before they have run, and they end within the steps a
// document's checks have together.
TEST(LanguageServerConversation, ChecksThatNeverStopHoldNoAnswerBack) {
    ServerProcess server(BRINDLEMARK_EXECUTABLE, {"lsp"});
    server.send(request(1, "initialize", initialize_params()));
    ASSERT_TRUE(server.response_to(1));
    std::string source;
    for (int k = 0; k < 50; ++k) source += "; check: RTN R/S => " + std::to_string(k) + "\n";
    source += "spin: GOTO spin\n";
    server.send(notification(
        "textDocument/didOpen",
        {{"textDocument", {{"uri", kUri}, {"languageId", "brindlemark"}, {"version", 1}, {"text", source}}}}));
    server.send(request(2, "textDocument/hover", at(50, 7)));
    // In the order they come: the compile's diagnostics, the answer, then the checks' diagnostics.
    std::vector<std::string> order;
    json checked;
    while (order.size() < 3) {
        const auto message = server.receive();
        ASSERT_TRUE(message) << "after " << order.size() << " messages";
        if (message->contains("id") && (*message)["id"] == 2) {
            order.push_back("answer");
        } else if (message->value("method", "") == "textDocument/publishDiagnostics") {
            order.push_back("diagnostics");
            checked = (*message)["params"]["diagnostics"];
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"diagnostics", "answer", "diagnostics"}));
    ASSERT_EQ(checked.size(), 50u) << checked;
    EXPECT_EQ(checked[0]["message"], "check failed: the program is still running after 10000000 steps");
    EXPECT_EQ(checked[2]["message"], "check failed: the program is still running after 10000000 steps");
    EXPECT_EQ(checked[3]["severity"], 2);
    EXPECT_EQ(checked[49]["message"],
              "check not run to its end: the checks of this program ran out of the steps they have together");
    server.send(request(3, "shutdown", nullptr));
    ASSERT_TRUE(server.response_to(3));
    server.send(notification("exit", nullptr));
    EXPECT_EQ(server.wait_for_exit(), 0);
}

TEST(LanguageServerConversation, AfterShutdownOnlyExitIsTakenAndTheEndOfInputEndsTheServer) {
    ServerProcess server(BRINDLEMARK_EXECUTABLE, {"lsp"});
    server.send(request(1, "initialize", initialize_params()));
    ASSERT_TRUE(server.response_to(1));
    server.send(request(2, "shutdown", nullptr));
    ASSERT_TRUE(server.response_to(2));
    server.send(request(3, "textDocument/hover", at(0, 0)));
    const auto late = server.response_to(3);
    ASSERT_TRUE(late);
    EXPECT_EQ((*late)["error"]["code"], -32600);  // after shutdown only exit is taken
    server.close_input();
    EXPECT_EQ(server.wait_for_exit(), 0);
}

}  // namespace

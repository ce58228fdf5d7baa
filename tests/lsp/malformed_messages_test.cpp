/*
 * Sends JSON-RPC messages with wrong types, missing members or extreme nesting to a LanguageServer
 * in memory, and checks the error codes and that the server's state stays as it was. The helpers
 * build requests and notifications as strings, and handle() returns the replies as strings, which
 * are parsed again here. A notification gets no reply to look at, so its effect on the document is
 * seen through the hover text at its start. The server has to be initialized before it takes other
 * requests, which sets the order of the calls in each test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lsp/language_server.h"

namespace {

using nlohmann::json;

const std::string kUri = "file:///p.txt";

std::string request(int id, const std::string& method, const json& params) {
    return json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump();
}

// Has no id, which is what makes a JSON-RPC message a notification.
std::string notification(const std::string& method, const json& params) {
    return json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump();
}

// The error code of the reply with that id, 0 for a result.
int error_code_of(const std::vector<std::string>& replies, int id) {
    for (const std::string& reply : replies) {
        const json parsed = json::parse(reply);
        // contains() goes first because operator[] on a const json must not be used with a key
        // that is absent. Messages without an id are passed over.
        if (parsed.contains("id") && parsed["id"] == id)
            return parsed.contains("error") ? parsed["error"]["code"].get<int>() : 0;
    }
    // No reply has that id. The value differs from 0 and from the codes the tests expect, so a
    // missing reply fails the comparison.
    return -1;
}

json position(int line, int character) { return {{"line", line}, {"character", character}}; }

// The word the server says a hover at the start of the document is about.
std::string hovered(LanguageServer& server) {
    const auto replies = server.handle(
        request(99, "textDocument/hover", {{"textDocument", {{"uri", kUri}}}, {"position", position(0, 0)}}));
    const json reply = json::parse(replies.at(0));
    // A null result, which means no hover, becomes the empty string.
    return reply["result"].is_null() ? "" : reply["result"]["contents"]["value"].get<std::string>();
}

TEST(MalformedMessages, AMalformedInitializeChangesNothingAndTheRightOneIsTaken) {
    // The wrong type stands at a different depth in each case, down to contentFormat; the last two
    // are not objects at all.
    const std::vector<json> malformed{
        {{"capabilities", 5}},
        {{"capabilities", {{"general", "x"}}}},
        {{"capabilities", {{"general", {{"positionEncodings", "utf-8"}}}}}},
        {{"capabilities", {{"textDocument", {{"hover", {{"contentFormat", 1}}}}}}}},
        {{"capabilities", {{"textDocument", 7}}}},
        json::array(),
        "text",
    };
    for (const json& params : malformed) {
        // A new server for each case, since the last step below leaves it initialized.
        LanguageServer server("test");
        // -32602 is the JSON-RPC code for invalid parameters, and -32002 below is the protocol's
        // code for a server that is not initialized.
        EXPECT_EQ(error_code_of(server.handle(request(1, "initialize", params)), 1), -32602) << params;
        // Not initialized: requests are refused as before any initialize.
        EXPECT_EQ(error_code_of(server.handle(request(2, "shutdown", nullptr)), 2), -32002) << params;
        // Members left out or null are taken as not given.
        const json right = {{"capabilities", {{"general", nullptr}, {"textDocument", {{"hover", nullptr}}}}}};
        EXPECT_EQ(error_code_of(server.handle(request(3, "initialize", right)), 3), 0) << params;
    }
}

TEST(MalformedMessages, MalformedParametersAreInvalidForEveryMethodAndChangeNoText) {
    LanguageServer server("test");
    server.handle(request(1, "initialize", json::object()));
    server.handle(notification(
        "textDocument/didOpen",
        {{"textDocument", {{"uri", kUri}, {"languageId", "brindlemark"}, {"version", 1}, {"text", "SIN COS"}}}}));
    const std::string before = hovered(server);
    // If the hover were empty from the start, the comparisons with before would prove little.
    ASSERT_NE(before, "");
    const json document = {{"uri", kUri}};
    const json at = {{"textDocument", document}, {"position", position(0, 1)}};
    struct Case {
        std::string method;
        json params;
    };
    // Each case spoils one thing, such as a line given as a string, a negative line or a range
    // without its end. The last one sends well-formed parameters, but as a string that holds their
    // JSON.
    const std::vector<Case> requests{
        {"textDocument/hover", {{"textDocument", document}, {"position", {{"line", "0"}, {"character", 0}}}}},
        {"textDocument/hover", {{"textDocument", 3}, {"position", position(0, 0)}}},
        {"textDocument/definition", {{"textDocument", {{"uri", 5}}}, {"position", position(0, 0)}}},
        {"textDocument/references", {{"textDocument", document}, {"position", position(0, 1)}, {"context", 4}}},
        {"textDocument/references",
         {{"textDocument", document}, {"position", position(0, 1)}, {"context", {{"includeDeclaration", "yes"}}}}},
        {"textDocument/prepareRename", {{"textDocument", document}, {"position", position(-1, 0)}}},
        {"textDocument/rename", {{"textDocument", document}, {"position", position(0, 1)}, {"newName", 7}}},
        {"textDocument/completion", {{"textDocument", document}}},
        {"textDocument/inlayHint", {{"textDocument", document}, {"range", {{"start", position(0, 0)}}}}},
        {"textDocument/documentSymbol", json::array()},
        {"textDocument/hover", at.dump()},
    };
    for (std::size_t i = 0; i < requests.size(); ++i) {
        // Each request has its own id, from 10 up, so that a reply can be matched to its case.
        const int id = 10 + static_cast<int>(i);
        EXPECT_EQ(error_code_of(server.handle(request(id, requests[i].method, requests[i].params)), id), -32602)
            << requests[i].method << " " << requests[i].params;
    }

    // A change list whose second change is malformed makes not even the first.
    const json first = {{"range", {{"start", position(0, 0)}, {"end", position(0, 3)}}}, {"text", "TG"}};
    const json version_2 = {{"uri", kUri}, {"version", 2}};
    const json cut_range = {{"range", {{"start", position(0, 0)}}}, {"text", ""}};
    // first is well formed and would replace SIN by TG. It stands in each list, so a server that
    // made the changes one by one before checking them all would show a new hover. The third case
    // lacks only the version.
    const std::vector<json> changes{
        {{"textDocument", version_2}, {"contentChanges", json::array({first, {{"text", 4}}})}},
        {{"textDocument", version_2}, {"contentChanges", json::array({first, cut_range})}},
        {{"textDocument", {{"uri", kUri}}}, {"contentChanges", json::array({first})}},
        {{"textDocument", version_2}, {"contentChanges", json::array({first, 5})}},
    };
    for (const json& params : changes) {
        server.handle(notification("textDocument/didChange", params));
        EXPECT_EQ(hovered(server), before) << params;
    }
    // The control for the loop above: the same change, sent alone and still as version 2, does
    // alter the hover. Without it, unchanged text could also mean that first never has an effect.
    server.handle(notification("textDocument/didChange",
                               {{"textDocument", version_2}, {"contentChanges", json::array({first})}}));
    EXPECT_NE(hovered(server), before);
}

// Arrays or objects a hundred and fifty thousand deep: refused before they are read, and the server goes on.
TEST(MalformedMessages, DeepNestingIsAParseError) {
    LanguageServer server("test");
    // The first and last bodies are never closed, while the second and third are balanced, so
    // depth alone has to be enough for a refusal.
    const std::vector<std::string> bodies{
        std::string(150'000, '['),
        std::string(150'000, '[') + std::string(150'000, ']'),
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":)" + std::string(150'000, '[') +
            std::string(150'000, ']') + "}",
        R"({"a":)" + std::string(100'000, '{') + "}",
    };
    // One server takes all the bodies and then the requests below, which shows that it still works
    // after each refusal.
    for (const std::string& body : bodies) {
        const auto replies = server.handle(body);
        ASSERT_EQ(replies.size(), 1u);
        const json reply = json::parse(replies[0]);
        EXPECT_EQ(reply["error"]["code"], -32700);
        // Null even for the body that carries id 1, since the message is refused before its id is
        // read.
        EXPECT_TRUE(reply["id"].is_null());
    }
    // Brackets inside strings are text, and nesting a protocol uses is taken.
    const std::string brackets = std::string(1000, '[');
    EXPECT_EQ(
        error_code_of(server.handle(request(2, "initialize", {{"capabilities", {{"experimental", brackets}}}})), 2), 0);
    // Ends as 101 objects inside each other, the empty one and a hundred around it. The shutdown
    // that carries them succeeds only because the request before it has initialized the server.
    json deep = json::object();
    for (int level = 0; level < 100; ++level) deep = json{{"x", deep}};
    EXPECT_EQ(error_code_of(server.handle(request(3, "shutdown", deep)), 3), 0);
}

}  // namespace

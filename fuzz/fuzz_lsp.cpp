// Any bytes at the language server, as a message or as a document it is then
// asked about all over: it keeps answering, every reply is JSON, and every
// range it gives lies inside the document.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "lsp/language_server.h"

namespace {

using nlohmann::json;

std::string body(const json& message) { return message.dump(-1, ' ', false, json::error_handler_t::replace); }

// The UTF-16 length of each line of the text, lines ended by LF, CR LF or CR.
std::vector<std::size_t> line_lengths(const std::string& text) {
    std::vector<std::size_t> lengths{0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\r' || b == '\n') {
            if (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lengths.push_back(0);
        } else if ((b & 0xC0) != 0x80) {
            lengths.back() += b >= 0xF0 ? 2 : 1;
        }
    }
    return lengths;
}

void check_positions(const json& value, const std::vector<std::size_t>& lengths) {
    if (value.is_object()) {
        if (value.contains("line") && value.contains("character") && value["line"].is_number()) {
            const auto line = value["line"].get<std::size_t>();
            FUZZ_CHECK(line < lengths.size());
            FUZZ_CHECK(value["character"].get<std::size_t>() <= lengths[line]);
        }
        for (const auto& [key, member] : value.items()) check_positions(member, lengths);
    } else if (value.is_array()) {
        for (const json& member : value) check_positions(member, lengths);
    }
}

std::vector<json> replies(LanguageServer& server, const std::string& message) {
    std::vector<json> parsed;
    for (const std::string& reply : server.handle(message)) {
        parsed.push_back(json::parse(reply, nullptr, false));
        FUZZ_CHECK(!parsed.back().is_discarded());
    }
    return parsed;
}

json request(int id, const std::string& method, json params) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // Checks that loop run out of steps soon: the fuzzer is after the server, not the programs.
    LanguageServer server("fuzz", CheckSteps{20'000, 100'000, 5'000});
    replies(server, body(request(1, "initialize", {{"capabilities", json::object()}})));
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    if (data[0] & 1) {
        replies(server, bytes);
        // Still there, and still answering.
        const auto shutdown = replies(server, body(request(2, "shutdown", nullptr)));
        FUZZ_CHECK(!shutdown.empty() && shutdown.back()["id"] == 2);
        return 0;
    }

    // The document as the client would send it: its bytes made valid UTF-8 on the way.
    const json text = json::parse(body(json(bytes)));
    const std::string uri = "file:///fuzz.txt";
    const std::vector<std::size_t> lengths = line_lengths(text.get<std::string>());
    for (const json& reply :
         replies(server, body({{"jsonrpc", "2.0"},
                               {"method", "textDocument/didOpen"},
                               {"params",
                                {{"textDocument",
                                  {{"uri", uri}, {"languageId", "brindlemark"}, {"version", 1}, {"text", text}}}}}})))
        check_positions(reply, lengths);
    // The checks, a slice at a time, as the server runs them between messages.
    for (int slice = 0; server.checks_pending(); ++slice) {
        FUZZ_CHECK(slice < 1000);
        for (const std::string& reply : server.work_on_checks()) {
            const json parsed = json::parse(reply, nullptr, false);
            FUZZ_CHECK(!parsed.is_discarded());
            check_positions(parsed, lengths);
        }
    }

    const std::size_t lines = lengths.size();
    int id = 10;
    // A few places the input names; the long lists of completion at the first only.
    for (std::size_t k = 0; k < 4 && k < bytes.size(); ++k) {
        const auto b = static_cast<unsigned char>(bytes[k]);
        const json at{{"textDocument", {{"uri", uri}}},
                      {"position", {{"line", b % (lines + 1)}, {"character", b / 4}}}};
        json rename = at;
        rename["newName"] = "X1";
        json references = at;
        references["context"] = {{"includeDeclaration", true}};
        std::vector<std::pair<std::string, json>> asked{
            {"textDocument/hover", at},
            {"textDocument/definition", at},
            {"textDocument/references", references},
            {"textDocument/prepareRename", at},
            {"textDocument/rename", rename},
        };
        if (k == 0) asked.emplace_back("textDocument/completion", at);
        for (const auto& [method, params] : asked)
            for (const json& reply : replies(server, body(request(++id, method, params)))) {
                FUZZ_CHECK(reply.contains("result") || reply.contains("error"));
                check_positions(reply, lengths);
            }
    }
    const json everywhere{
        {"textDocument", {{"uri", uri}}},
        {"range", {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", lines}, {"character", 0}}}}}};
    for (const json& reply : replies(server, body(request(++id, "textDocument/inlayHint", everywhere))))
        check_positions(reply, lengths);
    for (const json& reply :
         replies(server, body(request(++id, "textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}}))))
        check_positions(reply, lengths);
    return 0;
}

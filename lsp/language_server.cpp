#include "lsp/language_server.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "lsp/check_diagnostics.h"
#include "lsp/completion.h"
#include "lsp/diagnostics.h"
#include "lsp/hover.h"
#include "lsp/incoming_messages.h"
#include "lsp/names.h"
#include "lsp/outline.h"
#include "lsp/source_analysis.h"
#include "lsp/text_document.h"
#include "platform/file.h"

using json = nlohmann::json;

namespace {

// The protocol's error codes.
enum ErrorCode {
    kParseError = -32700,
    kInvalidRequest = -32600,
    kMethodNotFound = -32601,
    kInvalidParams = -32602,
    kInternalError = -32603,
    kServerNotInitialized = -32002,
    kRequestFailed = -32803,
};

enum MessageType { kErrorMessage = 1, kWarningMessage = 2 };

// A request that cannot be answered, and why.
struct RequestError : std::runtime_error {
    RequestError(int code, const std::string& message) : std::runtime_error(message), code(code) {}
    int code;
};

// Far deeper than any message of the protocol; a deeper one would be copied
// and destroyed by recursion as deep as it is.
constexpr int kMaxNesting = 512;

// False when arrays and objects nest deeper than the limit (strings passed over).
bool nests_within(std::string_view body, int limit) {
    int depth = 0;
    bool in_string = false, escaped = false;
    for (const char c : body) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

std::string text_of(const json& message) { return message.dump(-1, ' ', false, json::error_handler_t::replace); }

json response(const json& id, json result) { return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}}; }

json error_response(const json& id, int code, const std::string& message) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

json notification(const std::string& method, json params) {
    return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

const json& member(const json& object, const char* name) {
    if (!object.is_object() || !object.contains(name))
        throw RequestError(kInvalidParams, std::string("missing '") + name + "'");
    return object[name];
}

std::string string_member(const json& object, const char* name) {
    const json& value = member(object, name);
    if (!value.is_string()) throw RequestError(kInvalidParams, std::string("'") + name + "' is not a string");
    return value.get<std::string>();
}

std::size_t count_member(const json& object, const char* name) {
    const json& value = member(object, name);
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0)
        throw RequestError(kInvalidParams, std::string("'") + name + "' is not a count");
    return value.get<std::size_t>();
}

// A member that may be left out (or be null); when given, of the kind wanted.
const json& optional_member(const json& object, const char* name, json::value_t kind, const json& absent) {
    if (!object.is_object() || !object.contains(name) || object[name].is_null()) return absent;
    const json& value = object[name];
    if (value.type() != kind)
        throw RequestError(kInvalidParams, std::string("'") + name + "' is not " +
                                               (kind == json::value_t::array ? "a list" : "an object"));
    return value;
}

TextPosition position_member(const json& object, const char* name) {
    const json& position = member(object, name);
    return TextPosition{count_member(position, "line"), count_member(position, "character")};
}

}  // namespace

// A document the client has open, and what is known of its current text.
struct OpenDocument {
    TextDocument text;  // the rest follows from it
    SourceAnalysis analysis{};
    CheckResults checks{};
    bool too_large = false;
};

struct LanguageServer::State {
    std::string version;
    CheckSteps check_steps;
    bool initialized = false;
    bool shutdown = false;
    bool exit_requested = false;
    PositionEncoding encoding = PositionEncoding::utf16;
    bool markdown = true;
    std::map<std::string, OpenDocument> documents;
    std::string last_checked;  // the document whose checks had the last slice
    std::vector<std::string> outgoing;

    void send(const json& message) { outgoing.push_back(text_of(message)); }
    void log_error(const std::string& message) {
        send(notification("window/logMessage", {{"type", kErrorMessage}, {"message", message}}));
    }

    json range_json(const OpenDocument& document, const SourceRange& range) const {
        const TextPosition start = document.text.position_of(range.offset, encoding);
        const TextPosition end = document.text.position_of(range.end(), encoding);
        return {{"start", {{"line", start.line}, {"character", start.character}}},
                {"end", {{"line", end.line}, {"character", end.character}}}};
    }

    // The document a request is about, which must be open and small enough to have been read.
    OpenDocument& document_of(const json& params) {
        const std::string uri = string_member(member(params, "textDocument"), "uri");
        const auto found = documents.find(uri);
        if (found == documents.end()) throw RequestError(kInvalidParams, "the document is not open: " + uri);
        if (found->second.too_large)
            throw RequestError(kRequestFailed, "the document holds more than a program could: not read");
        return found->second;
    }

    std::size_t offset_of(const OpenDocument& document, const json& params) const {
        return document.text.offset_of(position_member(params, "position"), encoding);
    }

    // Every change of the text: read it again at once; the checks it needs run later, between messages.
    void analyse(OpenDocument& document) {
        document.too_large = document.text.text().size() > kMaxProgramFileBytes;
        document.analysis = document.too_large ? SourceAnalysis{} : analyse_source(document.text.text());
        if (document.too_large)
            document.checks.pending.clear();
        else
            plan_checks(document.analysis, document.text, check_steps, document.checks);
    }

    // What the program itself gets said about it, as soon as it has changed.
    std::vector<SourceDiagnostic> program_diagnostics(const OpenDocument& document) const {
        return compile_diagnostics(document.analysis, document.text);
    }

    void publish_diagnostics(const std::string& uri, const OpenDocument& document) {
        json diagnostics = json::array();
        if (document.too_large) {
            diagnostics.push_back(
                {{"range", range_json(document, SourceRange{})},
                 {"severity", static_cast<int>(DiagnosticSeverity::error)},
                 {"source", "brindlemark"},
                 {"message", "the document holds more than a program could (" +
                                 std::to_string(kMaxProgramFileBytes >> 20) + " MiB at most): not compiled"}});
        } else {
            // The checks' findings so far: those of this program that have ended.
            std::vector<SourceDiagnostic> all = program_diagnostics(document);
            for (SourceDiagnostic& found : check_diagnostics(document.analysis, document.text, document.checks))
                all.push_back(std::move(found));
            for (const SourceDiagnostic& found : all) {
                json diagnostic = {{"range", range_json(document, found.range)},
                                   {"severity", static_cast<int>(found.severity)},
                                   {"source", "brindlemark"},
                                   {"message", found.message}};
                if (found.unnecessary) diagnostic["tags"] = json::array({1});
                if (!found.code.empty()) diagnostic["code"] = found.code;
                diagnostics.push_back(std::move(diagnostic));
            }
        }
        send(notification("textDocument/publishDiagnostics",
                          {{"uri", uri}, {"version", document.text.version()}, {"diagnostics", diagnostics}}));
    }

    // Requests.
    json initialize(const json& params);
    json hover(const json& params);
    json definition(const json& params);
    json references(const json& params);
    json prepare_rename(const json& params);
    json rename(const json& params);
    json completion(const json& params);
    json inlay_hints(const json& params);
    json document_symbols(const json& params);

    // Notifications.
    void did_open(const json& params);
    void did_change(const json& params);
    void did_save(const json& params);
    void did_close(const json& params);

    json request(const std::string& method, const json& params);
    void notify(const std::string& method, const json& params);
    void handle_message(const json& message);
};

json LanguageServer::State::initialize(const json& params) {
    if (initialized) throw RequestError(kInvalidRequest, "initialize comes once");
    if (!params.is_object()) throw RequestError(kInvalidParams, "the parameters of initialize are not an object");
    // Everything is read before anything is taken: malformed parameters leave the server as it was.
    static const json no_object = json::object(), no_list = json::array();
    const json& capabilities = optional_member(params, "capabilities", json::value_t::object, no_object);
    const json& general = optional_member(capabilities, "general", json::value_t::object, no_object);
    const json& encodings = optional_member(general, "positionEncodings", json::value_t::array, no_list);
    const json& text_document = optional_member(capabilities, "textDocument", json::value_t::object, no_object);
    const json& hover = optional_member(text_document, "hover", json::value_t::object, no_object);
    const json& formats = optional_member(hover, "contentFormat", json::value_t::array, no_list);
    initialized = true;
    for (const json& offered : encodings)
        if (offered == "utf-8") encoding = PositionEncoding::utf8;
    if (hover.contains("contentFormat"))
        markdown = std::find(formats.begin(), formats.end(), "markdown") != formats.end();
    return {{"capabilities",
             {{"positionEncoding", encoding == PositionEncoding::utf8 ? "utf-8" : "utf-16"},
              {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
              {"hoverProvider", true},
              {"definitionProvider", true},
              {"referencesProvider", true},
              {"renameProvider", {{"prepareProvider", true}}},
              {"completionProvider", {{"triggerCharacters", json::array({"=", "@"})}}},
              {"inlayHintProvider", true},
              {"documentSymbolProvider", true}}},
            {"serverInfo", {{"name", "brindlemark"}, {"version", version}}}};
}

json LanguageServer::State::hover(const json& params) {
    const OpenDocument& document = document_of(params);
    const auto found = hover_at(document.analysis, document.text, offset_of(document, params));
    if (!found) return nullptr;
    return {{"contents", {{"kind", markdown ? "markdown" : "plaintext"}, {"value", found->markdown}}},
            {"range", range_json(document, found->range)}};
}

json LanguageServer::State::definition(const json& params) {
    const OpenDocument& document = document_of(params);
    const std::string uri = params["textDocument"]["uri"];
    json locations = json::array();
    for (const SourceRange& range : definitions_at(document.analysis, offset_of(document, params)))
        locations.push_back({{"uri", uri}, {"range", range_json(document, range)}});
    return locations;
}

json LanguageServer::State::references(const json& params) {
    const OpenDocument& document = document_of(params);
    const std::string uri = params["textDocument"]["uri"];
    static const json no_context = json::object();
    const json& context = optional_member(params, "context", json::value_t::object, no_context);
    const bool with_definitions = context.value("includeDeclaration", false);
    json locations = json::array();
    for (const SourceRange& range : references_at(document.analysis, offset_of(document, params), with_definitions))
        locations.push_back({{"uri", uri}, {"range", range_json(document, range)}});
    return locations;
}

json LanguageServer::State::prepare_rename(const json& params) {
    const OpenDocument& document = document_of(params);
    const NameOccurrence* name = name_at(document.analysis, offset_of(document, params));
    if (!name) return nullptr;
    return {{"range", range_json(document, name->range)},
            {"placeholder", document.text.text().substr(name->range.offset, name->range.length)}};
}

json LanguageServer::State::rename(const json& params) {
    const OpenDocument& document = document_of(params);
    const std::string uri = params["textDocument"]["uri"];
    const RenamePlan plan =
        plan_rename(document.analysis, document.text, offset_of(document, params), string_member(params, "newName"));
    if (!plan.refusal.empty()) throw RequestError(kRequestFailed, plan.refusal);
    json edits = json::array();
    for (const SourceRange& range : plan.ranges)
        edits.push_back({{"range", range_json(document, range)}, {"newText", params["newName"]}});
    return {{"changes", {{uri, edits}}}};
}

json LanguageServer::State::completion(const json& params) {
    const OpenDocument& document = document_of(params);
    const Completions found = completions_at(document.analysis, document.text, offset_of(document, params));
    const json replaced = range_json(document, found.replaced);
    json items = json::array();
    for (const CompletionItem& item : found.items)
        items.push_back({{"label", item.label},
                         {"kind", static_cast<int>(item.kind)},
                         {"detail", item.detail},
                         {"textEdit", {{"range", replaced}, {"newText", item.label}}}});
    return {{"isIncomplete", false}, {"items", items}};
}

json LanguageServer::State::inlay_hints(const json& params) {
    const OpenDocument& document = document_of(params);
    const json& range = member(params, "range");
    const std::size_t first = position_member(range, "start").line, last = position_member(range, "end").line;
    json hints = json::array();
    for (const AddressHint& hint : address_hints(document.analysis, document.text, first, last)) {
        const TextPosition at = document.text.position_of(hint.offset, encoding);
        hints.push_back({{"position", {{"line", at.line}, {"character", at.character}}},
                         {"label", hint.label},
                         {"paddingRight", true}});
    }
    return hints;
}

json LanguageServer::State::document_symbols(const json& params) {
    const OpenDocument& document = document_of(params);
    json symbols = json::array();
    for (const OutlineSymbol& symbol : outline_symbols(document.analysis)) {
        const json range = range_json(document, symbol.range);
        symbols.push_back({{"name", symbol.name},
                           {"detail", symbol.detail},
                           {"kind", static_cast<int>(symbol.kind)},
                           {"range", range},
                           {"selectionRange", range}});
    }
    return symbols;
}

void LanguageServer::State::did_open(const json& params) {
    const json& item = member(params, "textDocument");
    const std::string uri = string_member(item, "uri");
    const json& version = member(item, "version");
    OpenDocument document{
        TextDocument(string_member(item, "text"), version.is_number_integer() ? version.get<std::int64_t>() : 0)};
    analyse(document);
    publish_diagnostics(uri, documents.insert_or_assign(uri, std::move(document)).first->second);
}

void LanguageServer::State::did_change(const json& params) {
    const json& identifier = member(params, "textDocument");
    const std::string uri = string_member(identifier, "uri");
    const auto found = documents.find(uri);
    if (found == documents.end())
        throw RequestError(kInvalidParams, "a change for a document that is not open: " + uri);
    OpenDocument& document = found->second;
    const json& changes = member(params, "contentChanges");
    if (!changes.is_array()) throw RequestError(kInvalidParams, "'contentChanges' is not a list");
    const json& version = member(identifier, "version");
    // Every change is read before the first is made: a malformed one leaves the text as it was.
    struct Change {
        std::optional<std::pair<TextPosition, TextPosition>> range;
        std::string text;
    };
    std::vector<Change> read;
    for (const json& change : changes) {
        Change next{std::nullopt, string_member(change, "text")};
        if (change.contains("range")) {
            const json& range = change["range"];
            next.range.emplace(position_member(range, "start"), position_member(range, "end"));
        }
        read.push_back(std::move(next));
    }
    for (const Change& change : read) {
        if (change.range)
            document.text.replace(change.range->first, change.range->second, change.text, encoding);
        else
            document.text.set_text(change.text);
    }
    if (version.is_number_integer()) document.text.set_version(version.get<std::int64_t>());
    analyse(document);
    publish_diagnostics(uri, document);
}

void LanguageServer::State::did_save(const json& params) {
    const std::string uri = string_member(member(params, "textDocument"), "uri");
    const auto found = documents.find(uri);
    if (found == documents.end()) throw RequestError(kInvalidParams, "saving a document that is not open: " + uri);
    analyse(found->second);
    publish_diagnostics(uri, found->second);
}

void LanguageServer::State::did_close(const json& params) {
    const std::string uri = string_member(member(params, "textDocument"), "uri");
    if (documents.erase(uri) == 0) throw RequestError(kInvalidParams, "closing a document that is not open: " + uri);
    send(notification("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", json::array()}}));
}

json LanguageServer::State::request(const std::string& method, const json& params) {
    if (method == "initialize") return initialize(params);
    if (!initialized) throw RequestError(kServerNotInitialized, "the server is not initialized yet");
    if (shutdown) throw RequestError(kInvalidRequest, "the server is shutting down");
    if (method == "shutdown") {
        shutdown = true;
        return nullptr;
    }
    if (method == "textDocument/hover") return hover(params);
    if (method == "textDocument/definition") return definition(params);
    if (method == "textDocument/references") return references(params);
    if (method == "textDocument/prepareRename") return prepare_rename(params);
    if (method == "textDocument/rename") return rename(params);
    if (method == "textDocument/completion") return completion(params);
    if (method == "textDocument/inlayHint") return inlay_hints(params);
    if (method == "textDocument/documentSymbol") return document_symbols(params);
    throw RequestError(kMethodNotFound, "unknown method " + method);
}

void LanguageServer::State::notify(const std::string& method, const json& params) {
    if (method == "exit") {
        exit_requested = true;
        return;
    }
    // Before initialize, and after shutdown, notifications are dropped.
    if (!initialized || shutdown) return;
    if (method == "textDocument/didOpen") did_open(params);
    if (method == "textDocument/didChange") did_change(params);
    if (method == "textDocument/didSave") did_save(params);
    if (method == "textDocument/didClose") did_close(params);
}

void LanguageServer::State::handle_message(const json& message) {
    if (!message.is_object()) {
        send(error_response(nullptr, kInvalidRequest, "a message is a JSON object"));
        return;
    }
    const json id = message.contains("id") ? message["id"] : json();
    const bool has_id = message.contains("id");
    if (!message.contains("method")) {
        // A reply to a request of ours: the server sends none.
        if (!has_id) send(error_response(nullptr, kInvalidRequest, "a message without a method"));
        return;
    }
    if (!message["method"].is_string() || (has_id && !id.is_string() && !id.is_number_integer())) {
        send(error_response(has_id && (id.is_string() || id.is_number_integer()) ? id : json(), kInvalidRequest,
                            "a request needs a method name and a number or text as its id"));
        return;
    }
    const std::string method = message["method"];
    const json params = message.contains("params") ? message["params"] : json::object();
    try {
        if (has_id)
            send(response(id, request(method, params)));
        else
            notify(method, params);
    } catch (const RequestError& error) {
        if (has_id)
            send(error_response(id, error.code, error.what()));
        else
            log_error(method + ": " + error.what());
    } catch (const json::exception&) {
        // A member of the wrong kind where one was read without a check of its own.
        const std::string message = "the parameters of " + method + " are not of the form it takes";
        if (has_id)
            send(error_response(id, kInvalidParams, message));
        else
            log_error(message);
    } catch (const std::exception& error) {
        if (has_id)
            send(error_response(id, kInternalError, error.what()));
        else
            log_error(method + ": " + error.what());
    }
}

LanguageServer::LanguageServer(std::string version, CheckSteps check_steps) : state_(std::make_unique<State>()) {
    state_->version = std::move(version);
    state_->check_steps = check_steps;
}

LanguageServer::~LanguageServer() = default;

std::vector<std::string> LanguageServer::handle(std::string_view body) {
    state_->outgoing.clear();
    if (!nests_within(body, kMaxNesting)) {
        state_->send(
            error_response(nullptr, kParseError,
                           "the message nests deeper than " + std::to_string(kMaxNesting) + " levels: not read"));
        return std::move(state_->outgoing);
    }
    const json message = json::parse(body, nullptr, false);
    if (message.is_discarded())
        state_->send(error_response(nullptr, kParseError, "the message is not JSON"));
    else
        state_->handle_message(message);
    return std::move(state_->outgoing);
}

std::string LanguageServer::refuse(FrameStatus status) const {
    if (status == FrameStatus::too_large)
        return text_of(
            error_response(nullptr, kInvalidRequest,
                           "the message is longer than " + std::to_string(kMaxMessageBytes >> 20) + " MiB: not read"));
    if (status == FrameStatus::bad_length)
        return text_of(error_response(nullptr, kParseError,
                                      "a message header whose Content-Length is no number of bytes a message could "
                                      "have: the server reads on from the next Content-Length"));
    return text_of(error_response(nullptr, kParseError, "a message header without a Content-Length"));
}

bool LanguageServer::checks_pending() const {
    for (const auto& [uri, document] : state_->documents)
        if (!document.checks.pending.empty()) return true;
    return false;
}

std::vector<std::string> LanguageServer::work_on_checks() {
    state_->outgoing.clear();
    // Each document in turn, a slice at a time; its diagnostics again once its checks have all ended.
    auto& documents = state_->documents;
    auto next = documents.upper_bound(state_->last_checked);
    if (next == documents.end()) next = documents.begin();
    for (std::size_t tried = 0; tried < documents.size(); ++tried, ++next) {
        if (next == documents.end()) next = documents.begin();
        OpenDocument& document = next->second;
        if (document.checks.pending.empty()) continue;
        state_->last_checked = next->first;
        if (run_pending_checks(document.checks, state_->check_steps, state_->check_steps.per_slice))
            state_->publish_diagnostics(next->first, document);
        break;
    }
    return std::move(state_->outgoing);
}

bool LanguageServer::exit_requested() const { return state_->exit_requested; }

int LanguageServer::exit_code() const { return state_->shutdown ? 0 : 1; }

int serve_language_server(std::istream& in, std::ostream& out, const std::string& version) {
    LanguageServer server(version);
    IncomingMessages incoming(in, kMaxMessageBytes);
    while (!server.exit_requested()) {
        // Checks run only while no message waits: an answer never waits for them.
        const std::optional<Frame> waiting = server.checks_pending() ? incoming.next_if_any() : incoming.next();
        if (!waiting) {
            for (const std::string& reply : server.work_on_checks()) write_frame(out, reply);
            continue;
        }
        const Frame& frame = *waiting;
        if (frame.status == FrameStatus::end_of_input) break;
        if (frame.status != FrameStatus::message) {
            write_frame(out, server.refuse(frame.status));
            continue;
        }
        for (const std::string& reply : server.handle(frame.body)) write_frame(out, reply);
    }
    return server.exit_code();
}

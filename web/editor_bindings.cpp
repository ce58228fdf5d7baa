// What the page's source editor asks: the words to colour, and the language
// server's diagnostics, hover and completion over the text it holds. Places
// are a line from 0 and a character in UTF-16 code units, as the editor counts.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "compiler/instruction_table.h"
#include "lsp/completion.h"
#include "lsp/diagnostics.h"
#include "lsp/hover.h"
#include "lsp/source_analysis.h"
#include "lsp/text_document.h"

using emscripten::val;

namespace {

// Turns an offset in the held text into a `{line, character}` object. An emoji outside the basic
// plane moves `character` on by two, since UTF-16 stores it as a surrogate pair.
val place(const TextDocument& document, std::size_t offset) {
    const TextPosition at = document.position_of(offset, PositionEncoding::utf16);
    val out = val::object();
    out.set("line", static_cast<double>(at.line));
    out.set("character", static_cast<double>(at.character));
    return out;
}

// Adds `from` and `to` to an object the caller already has, so diagnostics, hover and completions
// all give their ranges in one shape.
void set_range(val& item, const TextDocument& document, const SourceRange& range) {
    item.set("from", place(document, range.offset));
    item.set("to", place(document, range.end()));
}

// The instruction table's words and their groups, for highlighting.
val instruction_words() {
    val out = val::array();
    // Has to come before the loop, which reads the table's count and entries.
    load_instruction_table();
    // Entries are numbered from 1 up to and including the count; index 0 is not asked for.
    for (int i = 1; i <= instruction_count(); ++i) {
        val word = val::object();
        word.set("name", std::string(instruction(i).name));
        word.set("group", instruction(i).group);
        out.call<void>("push", word);
    }
    return out;
}

// One text as the editor holds it, analysed once for all it is asked.
class EditorText {
public:
    // Both members are built from the same text and no method here changes them, so an edited text
    // needs a new object.
    explicit EditorText(const std::string& text) : document_(text, 0), analysis_(analyse_source(text)) {}

    val diagnostics() const {
        // Indexed by the severity's enum value: 1 gives "error", 4 gives "hint". A severity added
        // to the enum needs its word here at the same index, or the lookup runs past the array.
        static const char* const severities[] = {"", "error", "warning", "info", "hint"};
        val out = val::array();
        for (const SourceDiagnostic& found : compile_diagnostics(analysis_, document_)) {
            val item = val::object();
            set_range(item, document_, found.range);
            item.set("severity", std::string(severities[static_cast<int>(found.severity)]));
            item.set("message", found.message);
            item.set("code", found.code);
            out.call<void>("push", item);
        }
        return out;
    }

    val hover(double line, double character) const {
        const auto found = hover_at(analysis_, document_, offset(line, character));
        // The page gets null, not an empty object, when there is nothing to show at that place.
        if (!found) return val::null();
        val out = val::object();
        out.set("markdown", found->markdown);
        set_range(out, document_, found->range);
        return out;
    }

    val completions(double line, double character) const {
        const Completions found = completions_at(analysis_, document_, offset(line, character));
        val items = val::array();
        for (const CompletionItem& item : found.items) {
            val entry = val::object();
            entry.set("label", item.label);
            // Sent as the enum's bare number, so renumbering the enum changes what the page
            // receives.
            entry.set("kind", static_cast<int>(item.kind));
            entry.set("detail", item.detail);
            items.call<void>("push", entry);
        }
        val out = val::object();
        out.set("items", items);
        // The range belongs to the whole list, not to each entry, and is set even when `items` is
        // empty.
        set_range(out, document_, found.replaced);
        return out;
    }

private:
    // The reverse of `place`, using the same UTF-16 counting. The casts drop fractions, so 3.7
    // becomes 3; callers must pass finite, non-negative numbers, as other values have no defined
    // conversion to `std::size_t`.
    std::size_t offset(double line, double character) const {
        return document_.offset_of(TextPosition{static_cast<std::size_t>(line), static_cast<std::size_t>(character)},
                                   PositionEncoding::utf16);
    }

    TextDocument document_;
    SourceAnalysis analysis_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(brindlemark_editor) {
    emscripten::function("instructionWords", &instruction_words);
    // Instances live on the WebAssembly heap, so the page must call `delete()` on each one it
    // drops, for example when replacing it after an edit.
    emscripten::class_<EditorText>("EditorText")
        .constructor<const std::string&>()
        .function("diagnostics", &EditorText::diagnostics)
        .function("hover", &EditorText::hover)
        .function("completions", &EditorText::completions);
}

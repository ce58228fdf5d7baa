#pragma once

#include <string>
#include <string_view>
#include <vector>

// "; entry: 32, 42" or "; entry: name": where a person starts the program by
// hand besides step 00 and its labels. A source that says so lets -O drop the
// code no path from these reaches; one that does not keeps it, since it may
// be started by an address its user types. An address typed keeps every step
// at its address. A comment, so the source compiles everywhere unchanged.
struct EntryDeclaration {
    bool declared = false;
    struct Address {
        int line;
        int address;
    };
    struct Name {
        int line;
        std::string name;
    };
    std::vector<Address> addresses;
    std::vector<Name> labels;
    struct Problem {
        int line;
        std::string message;
    };
    std::vector<Problem> problems;
};

EntryDeclaration read_entry_declaration(std::string_view source);

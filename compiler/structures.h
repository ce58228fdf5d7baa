#pragma once

#include <optional>
#include <string>

#include "compiler/compilation.h"

// FOR/NEXT, DO/LOOP, REPEAT/UNTIL, WHILE, IF/THEN/ELSE/ENDIF, SUM and MUL,
// compiled into loop instructions, jumps and tests. index is the statement's
// Instruction table entry. 0, 1 or a negative register error, Status line 2 set.
int compile_structure(Compilation& c, int index);

// 0, or 1 with Status line 2 set when the nesting is too deep. The record's
// step is the step counter now.
int push_structure(Compilation& c, StructureRecord record);
// The innermost open structure, also leaving its tag in Status line 0; nothing
// when none is open.
std::optional<StructureRecord> pop_structure(Compilation& c);
// "lab1", "lab2", ... in order of creation.
std::string new_auto_label(Compilation& c);

// The word that names a structure in the end-of-file message.
std::string structure_word(StructureKind kind);

#pragma once

#include <string>

// Where a compile of the source writes by default: the source's name with its
// extension's letters replaced (the dot stays), C:\work\prog.txt giving
// C:\work\prog.LST and C:\work\prog.C3, C:\work\prog giving progLST and progC3.
struct OutputPaths {
    std::string listing_path;
    std::string c3_path;
};

OutputPaths derive_output_paths(const std::string& source_path);

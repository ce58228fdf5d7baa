#include "app/output_paths.h"

#include "platform/path_parts.h"

OutputPaths derive_output_paths(const std::string& source_path) {
    const std::string base = source_path.substr(0, source_path.size() - extension_part(source_path).size());
    return OutputPaths{base + "LST", base + "C3"};
}

#pragma once
// Files built into the program by cmake/embed.cmake (ng_embed): each one's name, without its
// folder, and its bytes.
#include <span>
#include <string_view>

namespace host {

struct EmbeddedFile {
    std::string_view name;
    std::string_view bytes;
};

// The bytes of the file of that name in the table, or empty when it has none.
inline std::string_view embeddedFile(std::span<const EmbeddedFile> table, std::string_view name) {
    for (const EmbeddedFile& f : table)
        if (f.name == name) return f.bytes;
    return {};
}

}  // namespace host

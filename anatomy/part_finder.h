#pragma once
// Search over every organ entry of every body system, by title and text: case and accents do
// not matter, nor the order of the words; each word of the query must begin a word of the
// entry. Best title matches come first.
#include <string>
#include <string_view>
#include <vector>

namespace anatomy {

struct PartHit {
    int system = 0;  // in menu order (body_systems.h)
    int part = 0;    // the entry's index on its screen
    friend bool operator==(const PartHit&, const PartHit&) = default;
};

// The entries that match `query`, best first: the title is the query; the title begins with
// it; every word begins a title word; every word begins a word of the title or text with one
// in the title; the words follow each other in the text; they are found in the text only.
// Within the first three, shorter titles come first; ties keep menu order. Nothing for a
// query without words.
std::vector<PartHit> findParts(std::string_view query);

// UTF-8 text in lower case with Latin accents and ligatures folded to plain letters ("É" to
// "e", "œ" to "oe", "ß" to "ss"; combining marks dropped); other characters are kept.
std::string foldForSearch(std::string_view text);

}  // namespace anatomy

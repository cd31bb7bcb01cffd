#pragma once
// What the XML parser lets pass although the document is not well-formed XML: a NUL byte, text
// outside the root element, a reference to an entity that is neither one of the five predefined
// ones nor a character, and an attribute repeated on one element.
#include <cstddef>
#include <string>

#include <pugixml.hpp>

namespace netfiles {

// Looks at the raw UTF-8 text (one in UTF-16 or UTF-32 is left to the parser). Returns an
// empty string, or the problem with its line. When `repeated` is given, it also receives what
// repeatedAttribute would say of the parsed document, for a text that the parser takes and
// that scansAttributes.
std::string wellFormedProblem(const char* data, std::size_t size, std::string* repeated = nullptr);
// Whether wellFormedProblem reads this text itself (it is not UTF-16 or UTF-32).
bool scansAttributes(const char* data, std::size_t size);

// An attribute named twice on one element of the parsed document: the problem, or empty.
std::string repeatedAttribute(const pugi::xml_document& doc);

}  // namespace netfiles

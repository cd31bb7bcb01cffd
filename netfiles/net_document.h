#pragma once
// The net document: the optional neuron attributes with their defaults, and the XML writer
// and reader settings every save and load uses (pugixml).
//
// Layout written: UTF-8 without a byte-order mark, no declaration, one element per line,
// two spaces per level, attributes in the order appended, childless elements as <X ... />.
#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace sim {
class NeironScript;
}

namespace netfiles {

// One optional attribute of an "N" element: written only for the types its group covers and
// only where the field differs from its default; read whenever present.
struct OptionalNeuronAttribute {
    enum class Kind { Real, Integer, Boolean };
    // Types the attribute is written for.
    enum class Group { Every, ModuleUp, AssociativeOnly };
    const char* name;
    Kind kind;
    Group group;
    float (*getReal)(const sim::NeironScript&) = nullptr;
    void (*setReal)(sim::NeironScript&, float) = nullptr;
    std::int32_t sim::NeironScript::*integer = nullptr;
    bool sim::NeironScript::*boolean = nullptr;
    float realDefault = 0;
    std::int32_t integerDefault = 0;
    bool booleanDefault = false;

    bool writtenFor(std::int32_t type) const {
        return group == Group::Every || (group == Group::ModuleUp && type >= 1) ||
               (group == Group::AssociativeOnly && type == 2);
    }
};

// The 22 optional attributes, in written order.
const OptionalNeuronAttribute* optionalNeuronAttributes(std::size_t& count);

// "P0".."P15" and "N0".."N15".
const char* spikeAttributeName(bool positive, int i);

// True once documents take their memory from regions that go back to the system when the
// document is dropped (always true; calling it links that in).
bool documentMemoryInstalled();

// The document as text, in the layout above.
std::string writeDocument(const pugi::xml_document& doc);

// Parses a whole document. Well-formed means pugixml parses it, it has exactly one root
// element and nothing of what well_formed.h lists; otherwise returns false with a one-line
// reason (and the line) in `error`.
bool parseDocument(pugi::xml_document& doc, const char* data, std::size_t size, std::string& error);
// Whether the text is a well-formed document, as parseDocument judges it.
bool isWellFormed(const std::string& text, std::string& error);
// The same, parsing the text in place: the document points into `data`, which must outlive it.
bool parseDocumentInPlace(pugi::xml_document& doc, char* data, std::size_t size, std::string& error);

}  // namespace netfiles

/*
 * Holds the table that describes the optional neuron attributes, and converts net documents to
 * text and back through pugixml. Both parse functions scan the raw text first, let pugixml parse
 * it, then leave the verdict to parsed, which reports the first problem in a fixed order: parser
 * error, scan problem, repeated attribute, wrong root. They differ in whether pugixml works on its
 * own copy or in the caller's buffer.
 */
#include "netfiles/net_document.h"

#include <algorithm>

#include "netfiles/well_formed.h"
#include "sim/neiron_script.h"
#include "sim/neuron_settings.h"

namespace netfiles {

namespace {

using K = OptionalNeuronAttribute::Kind;
using G = OptionalNeuronAttribute::Group;
using N = sim::NeironScript;

// Reals are reached through the get and set functions that neuronSetting finds by name, so the
// attribute name must also be a setting name. The table is a namespace-scope object, so this
// lookup runs during static initialisation.
OptionalNeuronAttribute realAttr(const char* name, G g, float def) {
    OptionalNeuronAttribute a{name, K::Real, g};
    const sim::NeuronSetting& setting = sim::neuronSetting(name);
    a.getReal = setting.get;
    a.setReal = setting.set;
    a.realDefault = def;
    return a;
}
// A hold sets a passing plasticity and brings the neuron's own back at its end: the file keeps
// the neuron's own, so a save during a hold does not make the passing value permanent.
OptionalNeuronAttribute plasticityAttr() {
    OptionalNeuronAttribute a = realAttr("Plasticity", G::AssociativeOnly, 0.5f);
    // Replaces just the getter; setReal stays the one realAttr took from the setting.
    a.getReal = [](const N& n) -> float { return n.ownPlasticity(); };
    return a;
}
// Integers and booleans are reached through a member pointer, and the accessors of the other kinds
// stay null. Code using an entry must therefore look at kind first.
OptionalNeuronAttribute intAttr(const char* name, G g, std::int32_t N::*f, std::int32_t def) {
    OptionalNeuronAttribute a{name, K::Integer, g};
    a.integer = f;
    a.integerDefault = def;
    return a;
}
OptionalNeuronAttribute boolAttr(const char* name, G g, bool N::*f, bool def) {
    OptionalNeuronAttribute a{name, K::Boolean, g};
    a.boolean = f;
    a.booleanDefault = def;
    return a;
}

// The order here is the written order. By group, a neuron of type 0 can have the first 5
// attributes, type 1 the first 13 and type 2 all 22. A value equal to its default is left out of
// the file, so a changed default alters what a missing attribute stood for in files already saved.
const OptionalNeuronAttribute kOptional[] = {
    realAttr("MaxAdder", G::Every, 30),
    realAttr("DampferAdder", G::Every, 1),
    realAttr("thresholdTop", G::Every, 1),
    realAttr("AnswerTime", G::Every, 0.05f),
    realAttr("TimeRepose", G::Every, 0),
    realAttr("thresholdDown", G::ModuleUp, -5),
    realAttr("timeIgnore", G::ModuleUp, 5),
    realAttr("DempferBonusThreshold", G::ModuleUp, 0.005f),
    realAttr("TimeEvaluation", G::ModuleUp, 2),
    intAttr("LimitRecurrence", G::ModuleUp, &N::LimitRecurrence, 2),
    realAttr("thresholdTopUp", G::ModuleUp, 1),
    realAttr("AdaptationTime", G::ModuleUp, 2),
    realAttr("thresholdAdapt", G::ModuleUp, 1),
    realAttr("MaxForceSinaps", G::AssociativeOnly, 10),
    realAttr("TimeCharge", G::AssociativeOnly, 0.01f),
    boolAttr("FocusDinamic", G::AssociativeOnly, &N::FocusDinamic, true),
    realAttr("MaxFocus", G::AssociativeOnly, 45),
    realAttr("StepFocus", G::AssociativeOnly, 1),
    boolAttr("PlasticityDinamic", G::AssociativeOnly, &N::PlasticityDinamic, false),
    plasticityAttr(),
    realAttr("BasicPlasticity", G::AssociativeOnly, 0.5f),
    boolAttr("NewNeironDinamic", G::AssociativeOnly, &N::NewNeironDinamic, true),
};

// Row 0 holds the negative names and row 1 the positive ones, matching the index in
// spikeAttributeName.
const char* const kSpikeNames[2][16] = {
    {"N0", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9", "N10", "N11", "N12", "N13", "N14", "N15"},
    {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10", "P11", "P12", "P13", "P14", "P15"},
};

// pugixml may deliver the output in several pieces, so each is appended. The target string must be
// set before save is called.
struct StringWriter final : pugi::xml_writer {
    std::string* out;
    void write(const void* data, std::size_t size) override { out->append(static_cast<const char*>(data), size); }
};

// A document is well-formed when pugixml parsed it and nothing but one element (and markup
// such as comments) stands at its top level.
bool oneRoot(const pugi::xml_document& doc, std::string& error) {
    int elements = 0;
    for (pugi::xml_node n : doc.children()) {
        if (n.type() == pugi::node_element) {
            // Comments, processing instructions and the like match neither branch and are passed
            // over uncounted.
            ++elements;
        } else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            error = "text outside the root element";
            return false;
        }
    }
    if (elements != 1) {
        error = elements == 0 ? "no root element" : "more than one root element";
        return false;
    }
    return true;
}

}  // namespace

const OptionalNeuronAttribute* optionalNeuronAttributes(std::size_t& count) {
    count = std::size(kOptional);
    return kOptional;
}

// Requires i from 0 to 15, as the table is indexed directly. The result points to a string literal
// and needs no freeing.
const char* spikeAttributeName(bool positive, int i) { return kSpikeNames[positive ? 1 : 0][i]; }

std::string writeDocument(const pugi::xml_document& doc) {
    std::string out;
    StringWriter w;
    w.out = &out;
    // No byte-order mark appears because format_write_bom is not among the flags.
    doc.save(w, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out;
}

namespace {
// What the raw text showed before the parse (which may change the text): a problem, and
// an attribute named twice when the scan looked for that.
struct Scanned {
    // The value in repeated counts only when attributes is true; otherwise parsed searches the
    // finished document instead.
    std::string problem, repeated;
    bool attributes = false;
    Scanned(const char* data, std::size_t size) : attributes(scansAttributes(data, size)) {
        // Runs in the body, when repeated is already constructed and can be filled through the
        // pointer.
        problem = wellFormedProblem(data, size, &repeated);
    }
};

bool parsed(const pugi::xml_document& doc, const pugi::xml_parse_result& r, const char* data, std::size_t size,
            const Scanned& scanned, std::string& error) {
    if (!r) {
        std::size_t at = std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(r.offset, 0)), size);
        long line = 1 + std::count(data, data + at, '\n');
        error = std::string(r.description()) + " at line " + std::to_string(line);
        return false;
    }
    error = scanned.problem;
    // The document is walked for repeated attributes just when the scan did not cover them and
    // found no other problem.
    if (error.empty()) error = scanned.attributes ? scanned.repeated : repeatedAttribute(doc);
    // oneRoot runs while error is still empty, so it cannot overwrite an earlier reason. On
    // success error ends up empty, whatever the caller had in it.
    return error.empty() && oneRoot(doc, error);
}
}  // namespace

bool parseDocument(pugi::xml_document& doc, const char* data, std::size_t size, std::string& error) {
    (void)documentMemoryInstalled();
    const Scanned scanned(data, size);
    // load_buffer parses a private copy, so data stays unchanged for the line count and the caller
    // may release it after the call.
    return parsed(doc, doc.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto), data, size, scanned,
                  error);
}

bool isWellFormed(const std::string& text, std::string& error) {
    // The tree is dropped on return, so this costs a full parse for a yes or no.
    pugi::xml_document doc;
    return parseDocument(doc, text.data(), text.size(), error);
}

bool parseDocumentInPlace(pugi::xml_document& doc, char* data, std::size_t size, std::string& error) {
    (void)documentMemoryInstalled();
    // Must come before the parse, which writes string ends and decoded entities into this same
    // buffer; a later scan would see altered text.
    const Scanned scanned(data, size);
    // Lines are counted in the parsed text afterwards; newlines between elements stay put.
    pugi::xml_parse_result r = doc.load_buffer_inplace(data, size, pugi::parse_default, pugi::encoding_auto);
    return parsed(doc, r, data, size, scanned, error);
}

}  // namespace netfiles

#include "app/commands/man_page.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <sstream>
#include <vector>

namespace app {

namespace {

// Text for roff: backslashes escaped, a dash that starts a word a minus sign (options), and
// nothing at the start of a line that roff would read as a request.
std::string roff(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\\') out += "\\e";
        else if (c == '-' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '-' || s[i - 1] == '[' || s[i - 1] == '(' ||
                              s[i - 1] == '"'))
            out += "\\-";
        else out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

struct Paragraph {
    std::string heading;  // empty for an unheaded one
    std::vector<std::string> lines;
};

// A footer's paragraphs: blank lines part them; a first line ending in ':' is a heading.
std::vector<Paragraph> paragraphs(const std::string& footer) {
    std::vector<Paragraph> out;
    std::istringstream in(footer);
    std::string line;
    bool fresh = true;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(' ') == std::string::npos) {
            fresh = true;
            continue;
        }
        if (fresh) {
            out.emplace_back();
            fresh = false;
            if (line[0] != ' ' && line.back() == ':') {
                out.back().heading = line.substr(0, line.size() - 1);
                continue;
            }
        }
        out.back().lines.push_back(line.substr(line.find_first_not_of(' ')));
    }
    return out;
}

std::string body(const Paragraph& p) {
    std::string out;
    for (const std::string& l : p.lines) out += roff(l) + "\n";
    return out;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "\fB--size\fR \fIWxH\fR", "\fB-h\fR, \fB--help\fR".
std::string optionTerm(const CLI::Option& o) {
    std::string names;
    for (const std::string& s : o.get_snames()) names += (names.empty() ? "" : ", ") + ("\\fB\\-" + s + "\\fR");
    for (const std::string& l : o.get_lnames()) names += (names.empty() ? "" : ", ") + ("\\fB\\-\\-" + l + "\\fR");
    if (o.get_type_size() != 0 && !o.get_type_name().empty()) names += " \\fI" + roff(o.get_type_name()) + "\\fR";
    return names;
}

std::vector<const CLI::Option*> shownOptions(const CLI::App& app) {
    std::vector<const CLI::Option*> out;
    for (const CLI::Option* o : app.get_options())
        if (!o->get_group().empty() && o->nonpositional()) out.push_back(o);
    return out;
}

std::vector<const CLI::Option*> positionals(const CLI::App& app) {
    std::vector<const CLI::Option*> out;
    for (const CLI::Option* o : app.get_options())
        if (!o->get_group().empty() && !o->nonpositional()) out.push_back(o);
    return out;
}

// "neurogarden run [options] NETFILE" as a synopsis line.
std::string synopsis(const CLI::App& app, const std::string& command) {
    std::string out = ".B " + command + "\n";
    for (const CLI::Option* o : shownOptions(app)) {
        if (o->get_name() == "--help") continue;
        out += "[" + optionTerm(*o) + "]\n";
    }
    for (const CLI::Option* o : positionals(app)) out += "\\fI" + roff(o->get_name()) + "\\fR\n";
    return out;
}

std::string optionList(const CLI::App& app) {
    std::string out;
    for (const CLI::Option* o : positionals(app))
        out += ".TP\n\\fI" + roff(o->get_name()) + "\\fR\n" + roff(o->get_description()) + "\n";
    for (const CLI::Option* o : shownOptions(app))
        out += ".TP\n" + optionTerm(*o) + "\n" + roff(o->get_description()) + "\n";
    return out;
}

std::string sentence(std::string s) {
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    if (!s.empty() && s.back() != '.') s += '.';
    return s;
}

}  // namespace

std::string manPage(const CLI::App& app, std::string_view version) {
    const std::string name = app.get_name();
    std::string summary = app.get_description();
    if (summary.rfind(name + ": ", 0) == 0) summary = summary.substr(name.size() + 2);
    const std::vector<Paragraph> footer = paragraphs(app.get_footer());

    std::string out = ".\\\" Made from " + name + "'s own help by " + name + " --man-page; do not edit.\n";
    out += ".TH " + upper(name) + " 1 \"\" \"" + name + " " + std::string(version) + "\" \"User Commands\"\n";
    out += ".SH NAME\n" + name + " \\- " + roff(summary) + "\n";
    out += ".SH SYNOPSIS\n" + synopsis(app, name);
    const std::vector<const CLI::App*> commands = app.get_subcommands([](const CLI::App*) { return true; });
    for (const CLI::App* c : commands) out += ".br\n" + synopsis(*c, name + " " + c->get_name());

    out += ".SH DESCRIPTION\n";
    for (const Paragraph& p : footer)
        if (p.heading.empty()) out += ".PP\n" + body(p);
    out += ".SH OPTIONS\n" + optionList(app);

    out += ".SH COMMANDS\n";
    for (const CLI::App* c : commands) {
        out += ".SS \"" + name + " " + c->get_name() + "\"\n" + roff(sentence(c->get_description())) + "\n";
        for (const Paragraph& p : paragraphs(c->get_footer())) {
            out += ".PP\n";
            if (!p.heading.empty()) out += "\\fB" + roff(p.heading) + ":\\fR\n";
            out += body(p);
        }
        out += ".PP\nOptions:\n" + optionList(*c);
    }
    for (const Paragraph& p : footer)
        if (!p.heading.empty()) out += ".SH " + roff(upper(p.heading)) + "\n" + body(p);
    return out;
}

}  // namespace app

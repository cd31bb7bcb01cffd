/*
 * Writes indented JSON in one pass, through buffer_ to the stream out_, without building a tree.
 * Each value, key and opening bracket first goes through separate(), which puts in the comma, line
 * break and indent. filled_ works as a stack with one entry for each open container, telling
 * whether it has a member yet, and afterKey_ marks a key that waits for its value. Calls must nest
 * properly, as nothing here checks that brackets match.
 */
#include "app/commands/json_stream.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {

// The length of the valid UTF-8 sequence at s[i], or 0 when it is not one (overlong forms,
// surrogates and values past U+10FFFF are not).
std::size_t utf8Length(std::string_view s, std::size_t i) {
    // Compared as unsigned, because char may be signed and bytes from 0x80 up would then be
    // negative.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    // The range allowed for the second byte, narrowed for four lead bytes: E0 80 would start an
    // overlong form, ED A0 a surrogate, F0 80 an overlong form and F4 90 a value past U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

}  // namespace

JsonStream& JsonStream::key(std::string_view name) {
    separate();
    string(name);
    raw(": ");
    afterKey_ = true;
    return *this;
}

// Two values 1 and 2 in an outermost array come out as a bracket, a line break, two spaces and 1,
// then a comma, a line break, two spaces and 2. A value after a key stays on the key's line.
void JsonStream::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (filled_.empty()) return;
    raw(filled_.back() ? ",\n" : "\n");
    filled_.back() = true;
    buffer_.append(2 * filled_.size(), ' ');
}

void JsonStream::open(char c) {
    separate();
    buffer_.push_back(c);
    filled_.push_back(false);
}

// Needs an open container. An empty one closes on the same line, as [] or {}; the outermost one
// ends the text with a line break and flushes it.
void JsonStream::close(char c) {
    const bool filled = filled_.back();
    filled_.pop_back();
    if (filled) {
        buffer_.push_back('\n');
        buffer_.append(2 * filled_.size(), ' ');
    }
    buffer_.push_back(c);
    if (filled_.empty()) {
        buffer_.push_back('\n');
        flush();
    }
}

void JsonStream::value(std::int64_t v) {
    separate();
    // The longest 64-bit integers take 20 characters. to_chars adds no terminating zero, so the
    // length comes from the returned pointer.
    char buf[24];
    raw(std::string_view(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf)));
}

void JsonStream::value(std::uint64_t v) {
    separate();
    char buf[24];
    raw(std::string_view(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf)));
}

void JsonStream::value(float v) { real(v); }
void JsonStream::value(double v) { real(v); }

// A template so that a float is written with its own shortest digits: 0.1f gives 0.1, where
// widening it to double first would give 0.10000000149011612.
template <class F>
void JsonStream::real(F v) {
    // JSON has no NaN or infinity. This comes before separate() because null() calls it itself,
    // and a second call would write another separator.
    if (!std::isfinite(v)) return null();
    separate();
    char buf[32];
    char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    std::string_view text(buf, static_cast<std::size_t>(end - buf));
    raw(text);
    // A whole number stays a real for readers that tell the two apart: 2 is written 2.0.
    if (text.find_first_of(".e") == std::string_view::npos) raw(".0");
}

void JsonStream::value(bool v) {
    separate();
    raw(v ? "true" : "false");
}

void JsonStream::value(std::string_view s) {
    separate();
    string(s);
}

void JsonStream::null() {
    separate();
    raw("null");
}

void JsonStream::string(std::string_view s) {
    static const char* const kHex = "0123456789abcdef";
    buffer_.push_back('"');
    for (std::size_t i = 0; i < s.size();) {
        // Plain printable ASCII (every key, most names) goes in one piece.
        std::size_t run = i;
        while (run < s.size() && s[run] >= 0x20 && s[run] < 0x7F && s[run] != '"' && s[run] != '\\') ++run;
        if (run > i) {
            buffer_.append(s.substr(i, run - i));
            i = run;
            continue;
        }
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = utf8Length(s, i);
        // Replaces one bad byte by U+FFFD and goes on with the next, so a stray C3 between A and B
        // costs neither letter.
        if (n == 0) {
            buffer_.append("\xEF\xBF\xBD");
            ++i;
        } else if (n > 1) {
            buffer_.append(s.substr(i, n));
            i += n;
        } else {
            if (c == '"' || c == '\\') {
                buffer_.push_back('\\');
                buffer_.push_back(static_cast<char>(c));
            } else if (c == '\n') {
                buffer_.append("\\n");
            } else if (c == '\t') {
                buffer_.append("\\t");
            } else if (c == '\r') {
                buffer_.append("\\r");
            } else if (c < 0x20) {
                buffer_.append("\\u00");
                buffer_.push_back(kHex[c >> 4]);
                buffer_.push_back(kHex[c & 15]);
            } else {
                buffer_.push_back(static_cast<char>(c));
            }
            ++i;
        }
    }
    buffer_.push_back('"');
    // Keys pass through here as well, so the buffer's size is checked at each member of an object.
    if (buffer_.size() >= kFlushAt) flush();
}

void JsonStream::flush() {
    if (buffer_.empty()) return;
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

}  // namespace app

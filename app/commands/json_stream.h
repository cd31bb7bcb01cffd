#pragma once
// JSON written as it is made, two spaces per level, with no tree held in memory: for the summary
// of a net of any size. Strings that are not valid UTF-8 are written with U+FFFD in place of
// each invalid sequence; floats as the shortest text that reads back to them, NaN and the
// infinities as null.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class JsonStream {
public:
    explicit JsonStream(std::ostream& out) : out_(out) {}
    ~JsonStream() { flush(); }
    JsonStream(const JsonStream&) = delete;
    JsonStream& operator=(const JsonStream&) = delete;

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // The next value's name, inside an object.
    JsonStream& key(std::string_view name);

    void value(std::int64_t v);
    void value(int v) { value(static_cast<std::int64_t>(v)); }
    void value(std::uint64_t v);
    void value(float v);
    void value(double v);
    void value(bool v);
    void value(std::string_view s);
    void null();

    // Writes what is buffered to the stream.
    void flush();

private:
    void open(char c);
    void close(char c);
    // Before a value: the comma and line break that separate it from the one before.
    void separate();
    void raw(std::string_view s) { buffer_.append(s); if (buffer_.size() >= kFlushAt) flush(); }
    void string(std::string_view s);
    // A float or double as the shortest text that reads back to it.
    template <class F>
    void real(F v);

    static constexpr std::size_t kFlushAt = 1 << 16;
    std::ostream& out_;
    std::string buffer_;
    // One entry per open container: whether it holds a value yet.
    std::vector<bool> filled_;
    bool afterKey_ = false;
};

}  // namespace app

#pragma once
// The text toJsonText gives, written straight into one string while walking the data, for
// files too large to build as a JSON document first. Same escapes, same number texts.

#include "common/json_file.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace hw {

// A JSON string of `text` as the files spell it: ASCII only, \uXXXX with upper-case hex for
// control characters and everything beyond U+007F.
void appendJsonString(std::string& out, std::string_view text);
// A JSON number for a float value: 17 significant digits, ".0" on integral values, null when
// it is not finite. The second form writes at `out` (room for kMaxNumberText characters) and
// returns the end.
void appendJsonNumber(std::string& out, double value);
char* writeJsonNumber(char* out, double value);

class TJsonTextWriter {
public:
    // `expectedSize` bytes are reserved up front.
    explicit TJsonTextWriter(std::size_t expectedSize = 0) { out_.reserve(expectedSize); }

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // The key of the object member whose value comes next.
    void key(std::string_view name)
    {
        separate();
        appendJsonString(out_, name);
        out_ += ':';
        needComma_ = false;
    }

    void string(std::string_view text)
    {
        separate();
        appendJsonString(out_, text);
    }
    void integer(long long value);
    // As appendJsonNumber.
    void number(double value)
    {
        separate();
        appendJsonNumber(out_, value);
    }
    void boolean(bool value)
    {
        separate();
        out_ += value ? "true" : "false";
    }
    // Any value through toJsonText, which throws what it throws.
    void value(const Json& value) { valueText(toJsonText(value)); }
    // A value already in toJsonText's form.
    void valueText(std::string_view jsonText)
    {
        separate();
        out_ += jsonText;
    }

    // A string value whose characters `fill(std::string&)` appends, so that texts made of
    // numbers need no string of their own; `fill` appends only printable ASCII other than the
    // quote and the backslash (number texts, path data), which needs no escapes.
    template <class Fill>
    void plainStringFrom(Fill&& fill)
    {
        separate();
        out_ += '"';
        fill(out_);
        out_ += '"';
    }

    // A key already in JSON form with its colon ("\"id\":"), for writers that repeat the
    // same keys many times.
    void keyText(std::string_view quotedKeyAndColon)
    {
        if (needComma_)
            out_ += ',';
        out_ += quotedKeyAndColon;
        needComma_ = false;
    }

    // Bytes outside the JSON text: a byte-order mark, the line end.
    void raw(std::string_view bytes) { out_ += bytes; }

    const std::string& text() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    void separate()
    {
        if (needComma_)
            out_ += ',';
        needComma_ = true;
    }
    void open(char bracket)
    {
        separate();
        out_ += bracket;
        needComma_ = false;
    }
    void close(char bracket)
    {
        out_ += bracket;
        needComma_ = true;
    }
    // Escapes what was appended from `start` on, if anything there needs it.

    std::string out_;
    bool needComma_ = false;
};

}  // namespace hw

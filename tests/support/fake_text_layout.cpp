#include "tests/support/fake_text_layout.h"

#include <vector>

namespace hw::test {

namespace {

// The characters of UTF-8 text; every byte that is not part of a well-formed sequence counts as
// a character of its own (shown as a replacement box), as real layouts do.
std::vector<std::string_view> characters(std::string_view text)
{
    std::vector<std::string_view> chars;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (len == 0 || i + len > text.size())
            len = 1;
        for (size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                len = 1;
                break;
            }
        }
        chars.push_back(text.substr(i, len));
        i += len;
    }
    return chars;
}

float widthOf(std::string_view ch, float fontSize)
{
    return FakeTextLayout::charWidth(ch.size() == 1 ? ch[0] : '?', fontSize);
}

}  // namespace

TextExtent FakeTextLayout::measure(std::string_view text, std::string_view, float fontSize) const
{
    TextExtent e;
    for (std::string_view ch : characters(text))
        e.width += widthOf(ch, fontSize);
    e.height = kLineHeight * fontSize;
    return e;
}

TPathData FakeTextLayout::outline(std::string_view text, std::string_view, float fontSize) const
{
    TPathData path;
    const float h = kLineHeight * fontSize;
    float x = 0;
    for (std::string_view ch : characters(text)) {
        const float w = widthOf(ch, fontSize);
        if (ch != " ") {
            path.MoveTo({x, 0});
            path.LineTo({x + w, 0});
            path.LineTo({x + w, h});
            path.LineTo({x, h});
            path.ClosePath();
        }
        x += w;
    }
    return path;
}

}  // namespace hw::test

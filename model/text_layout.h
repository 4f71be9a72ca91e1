#pragma once
// Text set on one line in a font, as the text shapes need it: its size and its glyph outlines;
// and the fonts there are to choose from.
// Implemented by the platform; tests use a fake with fixed metrics.

#include <string>
#include <string_view>
#include <vector>

#include "model/path_data.h"

namespace hw {

struct TextExtent {
    float width = 0;
    float height = 0;
};

class TextLayout {
public:
    virtual ~TextLayout() = default;

    // The line's advance width and its height (ascent + descent), in the units of fontSize
    // (the em size). Text is UTF-8.
    virtual TextExtent measure(std::string_view text, std::string_view fontFamily, float fontSize) const = 0;

    // The glyph outlines of the same line with its top-left corner at the origin, so that they
    // lie within (0,0)-(width,height) apart from overhanging glyph parts.
    virtual TPathData outline(std::string_view text, std::string_view fontFamily, float fontSize) const = 0;

    // The installed font families as the platform names them, in no particular order; none
    // when the platform cannot tell.
    virtual std::vector<std::string> fontFamilies() const { return {}; }
};

// The characters a text shape sets one by one: one piece per Unicode code point, so that a
// multi-byte character is never cut apart. A byte that does not start a well-formed sequence
// stands alone; the layout shows it as a replacement.
std::vector<std::string_view> splitCharacters(std::string_view text);

// Without a platform layout a text keeps its values and has no outline.
class TNoGlyphs final : public TextLayout {
public:
    TextExtent measure(std::string_view, std::string_view, float) const override { return {}; }
    TPathData outline(std::string_view, std::string_view, float) const override { return {}; }
};

}  // namespace hw

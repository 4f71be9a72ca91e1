#pragma once
// Text layout with fixed metrics, so tests can say exactly where every glyph goes. Every
// character (UTF-8 code point) is a box of 0.5 em by 1.25 em ("i" is half as wide) whose outline
// is the closed rectangle of that box; a blank has a width but no outline.

#include <string>
#include <vector>

#include "model/text_layout.h"

namespace hw::test {

class FakeTextLayout final : public TextLayout {
public:
    static constexpr float kAdvance = 0.5f;
    static constexpr float kNarrowAdvance = 0.25f;
    static constexpr float kLineHeight = 1.25f;

    static float charWidth(char c, float fontSize) { return (c == 'i' ? kNarrowAdvance : kAdvance) * fontSize; }

    TextExtent measure(std::string_view text, std::string_view fontFamily, float fontSize) const override;
    TPathData outline(std::string_view text, std::string_view fontFamily, float fontSize) const override;
    std::vector<std::string> fontFamilies() const override { return families; }

    // What fontFamilies reports as installed.
    std::vector<std::string> families;
};

}  // namespace hw::test

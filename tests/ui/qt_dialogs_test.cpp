#include <gtest/gtest.h>

#include <string>

#include "platform/qt/qt_dialogs.h"

namespace hw {
namespace {

TEST(QtDialogsFilter, DescriptionPatternPairsBecomeQtFilters)
{
    struct Case {
        const char* filter;
        const char* qt;
        const char* suffix;
    };
    const Case cases[] = {
        {"Hidewright|*.hwc", "Hidewright (*.hwc)", "hwc"},
        {"SVG|*.svg|DXF|*.dxf", "SVG (*.svg);;DXF (*.dxf)", "svg"},
        // Several patterns of one entry; the first names the extension added to a bare name.
        {"Pictures|*.jpg;*.jpeg;*.png", "Pictures (*.jpg *.jpeg *.png)", "jpg"},
        {"All files|*.*", "All files (*.*)", ""},
        {"Anything|*", "Anything (*)", ""},
        // A description without patterns is no entry.
        {"Hidewright|*.hwc|Dangling", "Hidewright (*.hwc)", "hwc"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(toQtFileFilter(c.filter).toStdString(), c.qt);
        EXPECT_EQ(defaultSuffixOf(c.filter).toStdString(), c.suffix);
    }
}

}  // namespace
}  // namespace hw

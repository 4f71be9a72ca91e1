// Shapes through the system clipboard between two sessions (two windows of the program): a copy
// in one pastes in the other with its holes' irons, a window's own later copy wins over what
// another put there before, and foreign bytes on the clipboard leave the window's own buffer.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/app_session.h"
#include "app/system_clipboard.h"
#include "canvas/editor.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "stitching/hole_builders.h"
#include "stitching/pricking_iron.h"
#include "tests/support/script_session.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

// The platform's clipboard, shared by the two sessions as the desktop shares it.
struct FakeClipboard : TSystemClipboard {
    std::optional<std::string> data;
    void setShapes(const std::string& d) override { data = d; }
    std::optional<std::string> shapes() const override { return data; }
};

struct SystemClipboard : ::testing::Test {
    FakeClipboard clipboard;
    test::ScriptSession a;
    test::ScriptSession b;

    void SetUp() override
    {
        TShapeList docA;
        test::add(docA, test::line({0, 0}, {40, 0}, {.id = 1}));
        auto hole = test::hole({20, 10}, {}, {.id = 2});
        createStitchPath(*hole, {20, 10}, false, std::make_shared<TPrickingIron>(), 45, 0);
        test::add(docA, std::move(hole));
        TShapeList docB;
        test::add(docB, test::circle({50, 50}, 10, {.id = 1}));
        for (test::ScriptSession* s : {&a, &b}) {
            s->session().loadUserData();
            installSystemClipboard(s->session().session(), clipboard);
        }
        a.open(docA);
        b.open(docB);
        a.editor().clipboard.FUseMousePasteMode = false;
        b.editor().clipboard.FUseMousePasteMode = false;
    }
};

TEST_F(SystemClipboard, ACopyInOneWindowPastesInTheOtherWithItsIrons)
{
    ASSERT_TRUE(a.run("action actSelectAll\nkey Ctrl+C"));
    const auto pasted = b.saved("key Ctrl+V\nkey Escape");
    ASSERT_EQ(pasted.size(), 3u);
    EXPECT_EQ(pasted[1]->FShapeType, TShapeKind::Line);
    EXPECT_EQ(pasted[1]->FStartPt, TPointF(5, 5));
    const THW_Path& hole = *pasted[2];
    EXPECT_EQ(hole.FShapeType, TShapeKind::Hole);
    EXPECT_EQ(hole.FCenter, TPointF(25, 15));
    EXPECT_NEAR(hole.FRotation, 45, 1e-4);
    EXPECT_TRUE(hole.FPrickingIron != nullptr);
}

TEST_F(SystemClipboard, AWindowsOwnLaterCopyWins)
{
    ASSERT_TRUE(a.run("action actSelectAll\nkey Ctrl+C"));
    // B copies its circle after A's copy: B pastes its circle, and its next paste steps on.
    const auto pasted = b.saved("click 55 50\nkey Ctrl+C\nkey Ctrl+V\nkey Escape\nkey Ctrl+V\nkey Escape");
    ASSERT_EQ(pasted.size(), 3u);
    EXPECT_EQ(pasted[1]->FShapeType, TShapeKind::Ellipse);
    EXPECT_EQ(pasted[1]->FCenter, TPointF(55, 55));
    EXPECT_EQ(pasted[2]->FCenter, TPointF(60, 60));
}

TEST_F(SystemClipboard, ForeignBytesLeaveTheOwnBuffer)
{
    ASSERT_TRUE(b.run("click 55 50\nkey Ctrl+C"));
    clipboard.data = "{\"not\": \"shapes\"}";
    const auto pasted = b.saved("key Ctrl+V\nkey Escape");
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(pasted[1]->FCenter, TPointF(55, 55));
}

}  // namespace
}  // namespace hw

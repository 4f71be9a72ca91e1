// The stitching simulator driven by editor scripts (positions in millimetres): its switch and
// the F6 debounce, the thread keys, linking holes by clicking them in sewing order, and the
// thread colour, checked on the editor and on the project the script saves.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvas/editor.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/support/script_session.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

// A hole's stitch neighbours by id, with -1 for none. The defaulted == lets whole vectors of links
// be compared at once.
struct Link {
    int prev, next;
    friend bool operator==(const Link&, const Link&) = default;
};

// Lets gtest print a Link in failure messages.
std::ostream& operator<<(std::ostream& os, const Link& l)
{
    return os << "{" << l.prev << ", " << l.next << "}";
}

// kept_ keeps the last saved shapes alive, because the map from byId holds raw pointers into them.
struct StitchSimulatorScript : ::testing::Test {
    test::ScriptSession s;

    // Holes 1, 2, 3, ... along y = 10 mm, 10 mm apart, linked as `links` says.
    void openRow(const std::vector<Link>& links)
    {
        TShapeList doc;
        for (size_t i = 0; i < links.size(); ++i) {
            // Hole i+1 sits at x = 10·(i+1), so hole 1 is at 10 mm and hole 3 at 30 mm. A script
            // clicks a hole at ten times its id.
            THW_Path& h = test::add(doc, test::hole({10.0f * static_cast<float>(i + 1), 10}, test::diamond(0.6f),
                                                    {.id = static_cast<int>(i + 1)}));
            h.FPrevStitchID = links[i].prev;
            h.FNextStitchID = links[i].next;
        }
        // Opening replaces the session's document, so each call starts from this row alone.
        s.open(doc);
    }

    std::map<int, const THW_Path*> byId(const test::ScriptSession::Shapes& shapes)
    {
        // Keyed by FID, so the links come out in ascending id whatever order the project saved
        // them in.
        std::map<int, const THW_Path*> out;
        for (const auto& shape : shapes)
            out[shape->FID] = shape.get();
        return out;
    }

    std::vector<Link> linksAfter(const std::string& script)
    {
        std::vector<Link> out;
        // The saved shapes are stored in kept_ before byId takes pointers into them. A temporary
        // would leave those pointers dangling.
        for (const auto& [id, h] : byId(kept_ = s.saved(script)))
            out.push_back({h->FPrevStitchID, h->FNextStitchID});
        return out;
    }

    void run(const std::string& script)
    {
        // A script that fails stops the test with its error text.
        const Status st = s.run(script);
        ASSERT_TRUE(st) << st.error();
    }

    // The simulator's state is read from the option, not the check box, so the tests can compare
    // the two.
    bool simulatorOn() { return s.editor().FOptions.FShowStitchPattern; }

    test::ScriptSession::Shapes kept_;
};

TEST_F(StitchSimulatorScript, F6TogglesOnceWithin400Milliseconds)
{
    openRow({{-1, -1}});
    run("key F6");
    EXPECT_TRUE(simulatorOn());
    EXPECT_TRUE(s.editor().controls.checked("chkShowStitchPattern"));
    // The same press arriving again through the command is the echo of one press.
    run("action actShowHideStitchingSimulator");
    EXPECT_TRUE(simulatorOn());
    // Waiting 0.45 s goes past the 400 ms window, so this press counts and turns the simulator off
    // again.
    run("wait 0.45\nkey F6");
    EXPECT_FALSE(simulatorOn());
    EXPECT_FALSE(s.editor().controls.checked("chkShowStitchPattern"));
}

TEST_F(StitchSimulatorScript, CheckBoxesDriveTheOption)
{
    openRow({{-1, -1}});
    run("set chkShowStitchPattern 1");
    EXPECT_TRUE(simulatorOn());
    run("set chkShowStitchPattern 0");
    EXPECT_FALSE(simulatorOn());
}

TEST_F(StitchSimulatorScript, EqualsCyclesTheFilters)
{
    openRow({{-1, -1}});
    struct Step {
        bool odd, even;
    };
    // Each "=" moves to the next filter: odd only, even only, both, then back to odd only.
    const Step cycle[] = {{true, false}, {false, true}, {true, true}, {true, false}};
    for (const Step& step : cycle) {
        run("key =");
        EXPECT_EQ(s.editor().controls.checked("chkShowOddStitches"), step.odd);
        EXPECT_EQ(s.editor().controls.checked("chkShowEvenStitches"), step.even);
    }
    // Both boxes cleared by hand: the next press shows both again.
    run("set chkShowOddStitches 0\nset chkShowEvenStitches 0\nkey =");
    EXPECT_TRUE(s.editor().controls.checked("chkShowOddStitches"));
    EXPECT_TRUE(s.editor().controls.checked("chkShowEvenStitches"));
}

TEST_F(StitchSimulatorScript, PlusAndMinusSetTheThreadWidthWithinOneToFive)
{
    openRow({{-1, -1}});
    struct Case {
        const char* name;
        const char* script;
        float width;
    };
    // Width starts at 3 in every case. With the simulator on and nothing selected, + and - move it
    // by one, held to 1 through 5. The last row shows the leather simulator tool taking - even
    // with a hole selected.
    const Case cases[] = {
        {"simulator off: no change", "key +", 3},
        {"wider", "key F6\nkey +", 4},
        {"at most 5", "key F6\nkey +\nkey +\nkey +\nkey +", 5},
        {"at least 1", "key F6\nkey -\nkey -\nkey -\nkey -", 1},
        {"a selection keeps the keys for itself", "key F6\nclick 10 10\nkey +", 3},
        {"the leather simulator takes them with a selection", "key F6\nclick 10 10\ntool sbLeatherSimulator\nkey -", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Width, simulator and fKeys state are reset so no earlier case's presses carry over. The
        // two Escapes then clear any selection and tool the last case left behind.
        s.editor().FOptions.FStitchThickness = 3;
        s.editor().FOptions.FShowStitchPattern = false;
        s.editor().fKeys.forget();
        run(std::string("key Escape\nkey Escape\n") + c.script);
        EXPECT_EQ(s.editor().FOptions.FStitchThickness, c.width);
    }
}

TEST_F(StitchSimulatorScript, ClickingHolesInTurnLinksThem)
{
    openRow({{-1, -1}, {-1, -1}, {-1, -1}});
    // The undo count is taken before the script. The two linking clicks must add exactly two
    // steps, while the selecting click and the action add none.
    const int steps = s.editor().FUndo.undoCount();
    // The first click selects hole 1 and the action starts the mode. Each later click links the
    // clicked hole after the one being followed, giving 1→2, then 2→3.
    const auto links = linksAfter("click 10 10\naction actSelectNextStitchingHole\nclick 20 10\nclick 30 10");
    EXPECT_EQ(links, (std::vector<Link>{{-1, 2}, {1, 3}, {2, -1}}));
    EXPECT_EQ(s.editor().FUndo.undoCount(), steps + 2);
    // FLastStitch holds the id of the last hole linked.
    EXPECT_EQ(s.editor().FLastStitch, 3);
    EXPECT_TRUE(simulatorOn());
    // The mode stays on after linking, ready for the next click.
    EXPECT_TRUE(s.editor().renderFlags.tools.FSelectNextStitchingHoleMode);
    // Only the last hole linked stays selected.
    EXPECT_FALSE(s.editor().findShapeById(2)->FSelected);
    EXPECT_TRUE(s.editor().findShapeById(3)->FSelected);
}

TEST_F(StitchSimulatorScript, LinkCases)
{
    struct Case {
        const char* name;
        std::vector<Link> before;
        std::vector<Link> after;  // hole 1 is the one followed, hole 3 the one clicked
    };
    const Case cases[] = {
        {"a hole with a next hole takes the clicked one before it",
         {{-1, 2}, {1, -1}, {-1, -1}},
         {{3, 2}, {1, -1}, {-1, 1}}},
        {"clicking the hole before reverses the link", {{-1, 3}, {-1, -1}, {1, -1}}, {{3, -1}, {-1, -1}, {-1, 1}}},
        // 2 -> 1 -> 4 -> ... : 1 has both neighbours, so the clicked hole replaces 4, which lets go of 1.
        {"a hole with both neighbours has its next hole replaced",
         {{2, 4}, {-1, 1}, {-1, -1}, {1, -1}},
         {{2, 3}, {-1, 1}, {1, -1}, {-1, -1}}},
        {"the clicked hole's old neighbour lets go of it", {{-1, -1}, {-1, 3}, {2, -1}}, {{-1, 3}, {-1, -1}, {1, -1}}},
    };
    // Each case opens its own row, so links from one case never reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openRow(c.before);
        // Hole 1 is selected and followed, then hole 3 at 30 mm is clicked. Only those two and
        // their old neighbours may change.
        EXPECT_EQ(linksAfter("click 10 10\naction actSelectNextStitchingHole\nclick 30 10"), c.after);
    }
}

TEST_F(StitchSimulatorScript, EscapeEndsTheModeAndClicksSelectAgain)
{
    openRow({{-1, -1}, {-1, -1}, {-1, -1}});
    // Escape ends the mode, so the click on hole 2 only selects it and links nothing.
    const auto links = linksAfter("click 10 10\naction actSelectNextStitchingHole\nkey Escape\nclick 20 10");
    EXPECT_FALSE(s.editor().renderFlags.tools.FSelectNextStitchingHoleMode);
    EXPECT_EQ(links, (std::vector<Link>{{-1, -1}, {-1, -1}, {-1, -1}}));
    // The first Escape only ended the mode: hole 1 was still selected, the click replaced it.
    EXPECT_FALSE(s.editor().findShapeById(1)->FSelected);
    EXPECT_TRUE(s.editor().findShapeById(2)->FSelected);
}

TEST_F(StitchSimulatorScript, WithoutAHoleToFollowTheFirstClickStartsTheRun)
{
    openRow({{-1, -1}, {-1, -1}, {-1, -1}});
    // No hole is selected, so the first click (hole 2) becomes the followed hole and hole 1 is
    // linked after it. The click at 5,30 hits no hole and changes nothing, which leaves
    // FLastStitch at 1.
    const auto links = linksAfter("action actSelectNextStitchingHole\nclick 20 10\nclick 10 10\nclick 5 30");
    EXPECT_EQ(links, (std::vector<Link>{{2, -1}, {-1, 1}, {-1, -1}}));
    EXPECT_EQ(s.editor().FLastStitch, 1);
}

TEST_F(StitchSimulatorScript, ThreadColourGoesToTheSelectedHoles)
{
    // Holes already linked 1→2→3, so a colour change must keep the links and touch only the
    // colour.
    openRow({{-1, 2}, {1, 3}, {2, -1}});
    const int steps = s.editor().FUndo.undoCount();
    // Shift-click adds hole 2 to the selection. "answer" supplies the reply to the colour dialog
    // the action opens.
    kept_ = s.saved("click 10 10\nclick 20 10 shift\nanswer #FF0000\naction actChangeThreadColor");
    const auto holes = byId(kept_);
    // The stored value is #FF0000 with the top byte 0xFF added.
    EXPECT_EQ(holes.at(1)->FThreadColor, 0xFFFF0000u);
    EXPECT_EQ(holes.at(2)->FThreadColor, 0xFFFF0000u);
    // Hole 3 was not selected and keeps the default colour.
    EXPECT_EQ(holes.at(3)->FThreadColor, kDefaultThreadColor);
    EXPECT_EQ(s.editor().FUndo.undoCount(), steps + 1);

    // Cancelled, or the colour they already have: nothing changes, no undo step.
    run("answer cancel\naction actChangeThreadColor\nanswer #FF0000\naction actChangeThreadColor");
    EXPECT_EQ(s.editor().FUndo.undoCount(), steps + 1);
}

}  // namespace
}  // namespace hw

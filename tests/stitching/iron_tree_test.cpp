/*
 * Checks TPrickingIronTree against the default pricking iron library: one top item per group with
 * one child per available blade count, the start-up choice of the 4 mm diamond iron, the click
 * rules that keep at most one top item expanded, and choices that outlive their group. The fixture
 * creates the default groups with English labels and builds the tree once, so any test that
 * changes the groups must call buildPrickingIronTree again before reading items.
 */
#include "stitching/iron_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stitching/pricking_iron_library.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

class IronTreeTest : public ::testing::Test {
protected:
    IronTreeTest()
    {
        createDefaultPrickingIrons(groups, "en");
        tree.buildPrickingIronTree(groups);
    }

    // Returns the indices of the top items marked expanded, in index order. The click rules
    // compare this list with an expected one.
    std::vector<int> expandedItems() const
    {
        std::vector<int> result;
        for (size_t i = 0; i < tree.items().size(); ++i)
            if (tree.items()[i].expanded)
                result.push_back(static_cast<int>(i));
        return result;
    }

    TPrickingIronGroups groups;
    TPrickingIronTree tree;
};

TEST_F(IronTreeTest, OneTopItemPerGroupAndOneChildPerCount)
{
    // The default library gives 14 top items, and index 3 is the 4 mm diamond group, whose four
    // counts become four children labelled with the count in brackets.
    ASSERT_EQ(tree.items().size(), 14u);
    const TIronTreeItem& diamond4 = tree.items()[3];
    EXPECT_EQ(diamond4.text, "Diamond 4mm");
    EXPECT_EQ(diamond4.group, groups[3]);
    std::vector<std::string> labels;
    for (const TIronTreeItem& child : diamond4.children)
        labels.push_back(child.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"Diamond 4mm(1)", "Diamond 4mm(2)", "Diamond 4mm(5)", "Diamond 4mm(9)"}));
    EXPECT_EQ(diamond4.children[2].numOfBlades, 5);
    EXPECT_TRUE(expandedItems().empty());
    EXPECT_FALSE(tree.selected());

    // Counts appear in list order, also when the list is not sorted.
    groups[0]->FAvailableBlades = {1, 10, 2};
    // The tree reads FAvailableBlades only while it is built, so it is rebuilt here. The list {1,
    // 10, 2} must give children in that same order, with 10 second.
    tree.buildPrickingIronTree(groups);
    EXPECT_EQ(tree.items()[0].children[1].text, "Diamond 3mm(10)");
}

TEST_F(IronTreeTest, StartUpChoosesTheFourMillimetreDiamondIron)
{
    // Start-up without a library file.
    test::TempFolder folder;
    TPrickingIronGroups loaded;
    // The temporary folder holds no library file, yet the assertions below still need loaded[3] to
    // be the 4 mm diamond group.
    loadPrickingIrons(loaded, folder / kPrickingIronsFileName, "en");
    TPrickingIronTree startTree;
    startTree.buildPrickingIronTree(loaded);
    // The default choice takes the first child, one blade, and must also select and expand its top
    // item.
    const auto choice = startTree.selectDefaultPrickingIron(loaded);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->iron, loaded[3]->FPrickingIron);
    EXPECT_EQ(choice->numOfBlades, 1);
    EXPECT_FLOAT_EQ(choice->fixedPitch, 4.0f);
    ASSERT_TRUE(startTree.selected());
    EXPECT_EQ(*startTree.selected(), (TIronTreePos{3, 0}));
    EXPECT_TRUE(startTree.items()[3].expanded);
    EXPECT_EQ(startTree.items()[3].children[0].text, "Diamond 4mm(1)");
}

TEST_F(IronTreeTest, NoFourMillimetreDiamondIronSelectsNothing)
{
    // A pitch of 4.05 no longer counts as 4 mm, so no default is chosen and no item is expanded.
    groups[3]->FPrickingIron->FPitch = 4.05f;
    tree.buildPrickingIronTree(groups);
    EXPECT_FALSE(tree.selectDefaultPrickingIron(groups));
    EXPECT_FALSE(tree.selected());
    EXPECT_TRUE(expandedItems().empty());
}

TEST_F(IronTreeTest, ClickRules)
{
    struct Step {
        const char* name;
        TIronTreePos click;
        bool chooses;
        int group;
        int blades;
        std::vector<int> expanded;
    };
    // The steps run in order on one tree, so each expected expanded list depends on the steps
    // before it. For example, clicking child 2 of the collapsed item 1 chooses 5 blades but leaves
    // only item 12 expanded.
    const Step steps[] = {
        {"collapsed top item opens and takes its first child", {7, -1}, true, 7, 1, {7}},
        {"another collapsed top item closes the others", {12, -1}, true, 12, 1, {12}},
        {"an expanded top item does nothing", {12, -1}, false, 0, 0, {12}},
        {"a child takes its count", {12, 3}, true, 12, 9, {12}},
        {"a child of a collapsed item", {1, 2}, true, 1, 5, {12}},
        {"outside the tree", {20, -1}, false, 0, 0, {12}},
        {"child outside its item", {1, 9}, false, 0, 0, {12}},
    };
    for (const Step& s : steps) {
        const auto choice = tree.click(s.click);
        ASSERT_EQ(choice.has_value(), s.chooses) << s.name;
        if (s.chooses) {
            const auto& iron = groups[static_cast<size_t>(s.group)]->FPrickingIron;
            EXPECT_EQ(choice->iron, iron) << s.name;
            EXPECT_EQ(choice->numOfBlades, s.blades) << s.name;
            // A choice always carries the iron's own pitch as its fixed pitch.
            EXPECT_FLOAT_EQ(choice->fixedPitch, iron->FPitch) << s.name;
            ASSERT_TRUE(tree.selected());
            EXPECT_EQ(tree.selected()->top, s.group) << s.name;
        }
        EXPECT_EQ(expandedItems(), s.expanded) << s.name;
    }
}

// Group 3 is erased only after the tree was built from it, so the tree item must still hand out
// the iron it holds. Child 1 of that item gives a count of 2.
TEST_F(IronTreeTest, ItemsStayUsableAfterTheirGroupLeavesTheLibrary)
{
    const auto iron = groups[3]->FPrickingIron;
    groups.erase(groups.begin() + 3);
    const auto choice = tree.ClickedPrickingIron(3, 1);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->iron, iron);
    EXPECT_EQ(choice->numOfBlades, 2);
}

}  // namespace
}  // namespace hw

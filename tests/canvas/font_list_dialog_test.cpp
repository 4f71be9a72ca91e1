// The "Font List" window's rules: the combo box following the memo, the preview text and colour,
// Reset, and what OK hands back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/font_list_dialog.h"

namespace hw {
namespace {

using Names = std::vector<std::string>;

// fontListOf drops empty names, '@'-prefixed names and exact duplicates, keeping "arial" beside
// "Arial", and orders ignoring case with the capitalised spelling first on a tie. preferredFontOf
// picks one family from the list given, or "" from an empty one.
TEST(FontList, InstalledFamiliesBecomeASortedListWithoutVerticalFaces)
{
    EXPECT_EQ(fontListOf({"Serif", "@MS Gothic", "arial", "Arial", "Serif", "", "b", "MS Gothic"}),
              (Names{"Arial", "arial", "b", "MS Gothic", "Serif"}));
    EXPECT_EQ(preferredFontOf({"Arial", "Yu Gothic UI"}), "Yu Gothic UI");
    EXPECT_EQ(preferredFontOf({"DejaVu Math TeX Gyre", "DejaVu Sans", "Noto Sans"}), "DejaVu Sans");
    EXPECT_EQ(preferredFontOf({"Meiryo", "Mincho"}), "Meiryo");
    EXPECT_EQ(preferredFontOf({}), "");
}

TEST(FontList, ComboFollowsTheMemoAsItIsTyped)
{
    // The first list fills the memo and the combo, and the chosen font starts at its first entry.
    TfrmFontList form({"Arial", "Serif"}, {}, "en");
    EXPECT_EQ(form.memoFontList(), "Arial\nSerif");
    EXPECT_EQ(form.cmbFontListItems(), (Names{"Arial", "Serif"}));
    EXPECT_EQ(form.chosenFont(), "Arial");

    struct Step {
        const char* memo;
        Names items;
        const char* chosen;
    };
    // Memo lines are trimmed and blank or "\r"-only ones dropped; the chosen font is kept while it
    // stays in the list, otherwise the first item is taken, and an empty list leaves nothing
    // chosen.
    const Step steps[] = {
        {"Arial\nSerif\n  Mono \r\n\n", {"Arial", "Serif", "Mono"}, "Arial"},
        {"Serif\nMono", {"Serif", "Mono"}, "Serif"},  // the chosen one went: the first
        {"Serif\nMono\nArial", {"Serif", "Mono", "Arial"}, "Serif"},
        {" \n", {}, ""},
        {"Mono", {"Mono"}, "Mono"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.memo);
        form.setMemoFontList(s.memo);
        EXPECT_EQ(form.cmbFontListItems(), s.items);
        EXPECT_EQ(form.chosenFont(), s.chosen);
        // The preview colour takes the first value whenever the list is empty and the second
        // otherwise.
        EXPECT_EQ(form.previewColor(), s.items.empty() ? 0xFF808080u : 0xFF000000u);
    }
    // Choosing a family that is not in the combo fails and leaves the chosen font as it was.
    EXPECT_FALSE(form.chooseFont("Serif"));
    EXPECT_EQ(form.chosenFont(), "Mono");
}

TEST(FontList, EmptyPreviewTakesTheSampleLines)
{
    const std::string common = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\n"
                               "abcdefghijklmnopqrstuvwxyz\n"
                               "0123456789 3.14 3,14\n"
                               "-+*/;@!\"#$%&'(){}[]<>?_\\=~|^";
    // The English sample is exactly the four common lines; the Japanese one adds a single fifth
    // line.
    EXPECT_EQ(TfrmFontList({"Arial"}, {}, "en").memoPreviewText(), common);
    const std::string japanese = TfrmFontList({"Arial"}, {}, "ja").memoPreviewText();
    ASSERT_EQ(japanese.substr(0, common.size() + 1), common + "\n");
    EXPECT_EQ(japanese.find('\n', common.size() + 1), std::string::npos) << "one more line";
    EXPECT_GT(japanese.size(), common.size() + 1);

    // A text of the user's own stays while families are chosen; an emptied one is refilled.
    TfrmFontList form({"Arial", "Serif"}, {}, "en");
    form.setMemoPreviewText("Leather");
    ASSERT_TRUE(form.chooseFont("Serif"));
    EXPECT_EQ(form.memoPreviewText(), "Leather");
    form.setMemoPreviewText("");
    ASSERT_TRUE(form.chooseFont("Arial"));
    EXPECT_EQ(form.memoPreviewText(), common);
}

TEST(FontList, ResetAndOkGiveTheTextToolItsList)
{
    // The second list is what Reset rebuilds the memo from, with the same filtering and sorting as
    // fontListOf.
    TfrmFontList form({"Mono"}, {"Serif", "@Gothic", "Arial", "Serif"}, "en");
    form.btnResetClick();
    EXPECT_EQ(form.memoFontList(), "Arial\nSerif");
    EXPECT_EQ(form.chosenFont(), "Arial");

    form.setMemoFontList(" Serif \n\nMono\nArial");
    // fontList keeps the memo's order, trimmed and without blank lines, unlike the sorted Reset
    // list.
    EXPECT_EQ(form.fontList(), (Names{"Serif", "Mono", "Arial"}));
    form.setMemoFontList("\n  \n");
    EXPECT_TRUE(form.fontList().empty()) << "nothing to hand back";
}

TEST(FontList, ScriptSetsControlsByName)
{
    // setControl returns false when the value was applied and true when it was refused: "Arial" is
    // no longer in the memo by then, and edFontName is not a control it sets.
    TfrmFontList form({"Arial"}, {}, "en");
    EXPECT_FALSE(form.setControl("memoFontList", "Serif\nMono"));
    EXPECT_FALSE(form.setControl("cmbFontList", "Mono"));
    EXPECT_FALSE(form.setControl("memoPreviewText", "Abc"));
    // The combo was set after the memo, so Mono is in the list and becomes the chosen font.
    EXPECT_EQ(form.chosenFont(), "Mono");
    EXPECT_EQ(form.memoPreviewText(), "Abc");
    EXPECT_TRUE(form.setControl("cmbFontList", "Arial"));
    EXPECT_EQ(form.chosenFont(), "Mono");
    EXPECT_TRUE(form.setControl("edFontName", "x"));
}

}  // namespace
}  // namespace hw

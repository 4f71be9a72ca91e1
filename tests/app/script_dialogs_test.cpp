/*
 * Tests TScriptDialogs, which answers dialog calls from a queue of script answers, each tagged
 * with a script line. It prints a line through its callback for messages and for dialogs it had to
 * cancel because no answer was queued. The dialog that takes an answer decides how it is read:
 * yes/no words in any case, free text, file names or colours, with cancel giving no value. An
 * answer that does not fit becomes one error for takeError, and answers never asked for are
 * reported by their line numbers.
 */
#include "app/script_dialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace hw {
namespace {

struct Printed {
    std::vector<std::string> lines;
    // Collects every printed line so each case can check whether the dialog reported a cancel.
    TScriptDialogs dialogs{[this](const std::string& line) { lines.push_back(line); }};
};

// What each dialog makes of one queued answer, or of none.
TEST(ScriptDialogs, EachDialogReadsItsAnswer)
{
    using Ask = std::function<std::string(TDialogs&)>;
    // Turns each TDialogResult into a word so all dialogs can be compared as strings.
    auto yesNo = [](bool withCancel) {
        return Ask([withCancel](TDialogs& d) {
            switch (d.askYesNo("Keep it?", withCancel)) {
            case TDialogResult::Yes: return std::string("Yes");
            case TDialogResult::No: return std::string("No");
            case TDialogResult::Cancel: return std::string("Cancel");
            case TDialogResult::Ok: return std::string("Ok");
            }
            return std::string();
        });
    };
    // Quotes a returned text and writes none for no value, so an empty answer stays distinct from
    // a cancel.
    auto text = [](const std::optional<std::string>& t) { return t ? "'" + *t + "'" : std::string("none"); };
    const Ask input = [&](TDialogs& d) { return text(d.inputBox("Name", "Layer name:", "Layer 1")); };
    const Ask open = [&](TDialogs& d) { return text(d.openFile("Open", "Hidewright|*.hwc")); };
    const Ask save = [&](TDialogs& d) { return text(d.saveFile("Save As", "Hidewright|*.hwc", "bag.hwc")); };
    const Ask color = [](TDialogs& d) {
        const auto c = d.chooseColor(0xFFFF0000);
        return c ? colorToHex(*c) : std::string("none");
    };

    struct Case {
        const char* what;
        Ask ask;
        std::optional<std::string> answer;
        std::string result;
        bool printed;  // the dialog's text was printed as cancelled
    };
    // For example, cancel to a yes/no without a Cancel button gives No, and an empty queue prints
    // a cancelled line while giving Cancel, No or none.
    const Case cases[] = {
        {"yes", yesNo(true), "yes", "Yes", false},
        {"YES any case", yesNo(true), "YES", "Yes", false},
        {"no", yesNo(true), "no", "No", false},
        {"cancel", yesNo(true), "cancel", "Cancel", false},
        {"cancel without a cancel button is no", yesNo(false), "cancel", "No", false},
        {"no answer cancels", yesNo(true), std::nullopt, "Cancel", true},
        {"no answer to yes/no is no", yesNo(false), std::nullopt, "No", true},
        {"input text", input, "Seams", "'Seams'", false},
        {"input takes yes as text", input, "yes", "'yes'", false},
        {"input cancel", input, "cancel", "none", false},
        {"input unanswered", input, std::nullopt, "none", true},
        {"open file", open, "a b/c.hwc", "'a b/c.hwc'", false},
        {"open unanswered", open, std::nullopt, "none", true},
        {"save file", save, "out.hwc", "'out.hwc'", false},
        {"colour keyword", color, "Blue", colorToHex(0xFF0000FF), false},
        {"colour hex", color, "#80112233", colorToHex(0x80112233), false},
        {"colour cancel", color, "Cancel", "none", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Printed p;
        if (c.answer)
            p.dialogs.queueAnswer(*c.answer, 7);
        EXPECT_EQ(c.ask(p.dialogs), c.result);
        // The single answer must be used up by the one dialog, and an answer that fits leaves no
        // error behind.
        EXPECT_FALSE(p.dialogs.hasQueuedAnswers());
        EXPECT_FALSE(p.dialogs.takeError());
        ASSERT_EQ(p.lines.size(), c.printed ? 1u : 0u);
        if (c.printed) {
            // The printed line must begin with the cancelled prefix.
            EXPECT_EQ(p.lines[0].rfind("cancelled: ", 0), 0u) << p.lines[0];
        }
    }
}

TEST(ScriptDialogs, AnswersThatDoNotFitAreReportedOnce)
{
    Printed p;
    p.dialogs.queueAnswer("maybe", 3);
    p.dialogs.queueAnswer("teal-ish", 4);
    EXPECT_EQ(p.dialogs.askYesNo("Delete the layer?", true), TDialogResult::Cancel);
    // "teal-ish" is not a colour either, but only the first mismatch is kept; takeError returns it
    // once and then nothing.
    EXPECT_FALSE(p.dialogs.chooseColor(0xFF000000));
    EXPECT_EQ(p.dialogs.takeError(), "answer \"maybe\" of line 3 does not fit question \"Delete the layer?\"");
    EXPECT_FALSE(p.dialogs.takeError());
}

TEST(ScriptDialogs, AnswersAreTakenInOrderAndMessagesPrinted)
{
    Printed p;
    p.dialogs.queueAnswer("no", 1);
    p.dialogs.queueAnswer("Edges", 2);
    p.dialogs.queueAnswer("yes", 5);
    p.dialogs.showMessage("Saved.");
    EXPECT_EQ(p.dialogs.askYesNo("Save?", true), TDialogResult::No);
    EXPECT_EQ(p.dialogs.inputBox("Name", "Name:", ""), "Edges");
    EXPECT_EQ(p.dialogs.unusedAnswerLines(), std::vector<int>{5});
    // showMessage prints with a "message: " prefix and takes no queued answer, which is why "no"
    // still reached askYesNo.
    EXPECT_EQ(p.lines, std::vector<std::string>{"message: Saved."});
}

}  // namespace
}  // namespace hw

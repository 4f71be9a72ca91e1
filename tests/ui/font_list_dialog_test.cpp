// The "Font List" window driven through its widgets, alone and from the main window's menu.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_paths.h"
#include "app/app_session.h"
#include "canvas/editor.h"
#include "canvas/font_list_dialog.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/widget_test.h"
#include "ui/font_list_dialog.h"
#include "ui/frm_hide.h"

namespace hw {
namespace {

using test::findWidget;
using Names = std::vector<std::string>;

class FontListWindowTest : public test::WidgetTest {};

// Collects the combo's entries in order, so a test can compare them with one vector; an empty
// combo gives an empty vector.
Names comboItems(QComboBox& combo)
{
    Names items;
    for (int i = 0; i < combo.count(); ++i)
        items.push_back(combo.itemText(i).toStdString());
    return items;
}

// Replaces the memo's text as the user would type it, Enter between the lines.
void typeInto(QPlainTextEdit* memo, const char* text)
{
    // Select all and Backspace empty the memo first, so the typed text replaces what was there
    // instead of adding to it.
    memo->selectAll();
    QTest::keyClick(memo, Qt::Key_Backspace);
    // Splitting keeps empty pieces: "a\n\nb" gives three lines, and the empty middle one still
    // gets its Return, so blank lines reach the memo as typed.
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Return goes only between lines, so no newline follows the last one.
        if (i > 0)
            QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, lines[i]);
    }
}

TEST_F(FontListWindowTest, ComboAndPreviewFollowWhatIsTyped)
{
    TfrmFontList form({"Serif", "Sans"}, {"DejaVu Serif", "@Gothic", "DejaVu Sans"}, "en");
    FontListWindow window(form);
    EXPECT_EQ(window.windowTitle(), "Font List");
    auto* memo = findWidget<QPlainTextEdit>(window, "memoFontList");
    auto* combo = findWidget<QComboBox>(window, "cmbFontList");
    auto* preview = findWidget<QPlainTextEdit>(window, "memoPreviewText");
    EXPECT_EQ(memo->toPlainText(), "Serif\nSans");
    EXPECT_EQ(comboItems(*combo), (Names{"Serif", "Sans"}));
    EXPECT_EQ(preview->toPlainText().toStdString(), form.sampleText());

    // The blank line is dropped and the spaces around " DejaVu Sans " are trimmed, leaving two
    // names, the first of them current.
    typeInto(memo, "DejaVu Serif\n\n DejaVu Sans ");
    EXPECT_EQ(comboItems(*combo), (Names{"DejaVu Serif", "DejaVu Sans"}));
    EXPECT_EQ(combo->currentText(), "DejaVu Serif");
    combo->setCurrentText(QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(form.chosenFont(), "DejaVu Sans");
    EXPECT_EQ(preview->font().family(), "DejaVu Sans");
    // Black text while a family is chosen; the memo holding only a space below leaves no family,
    // an empty combo and grey text.
    EXPECT_EQ(preview->palette().color(QPalette::Text).rgba(), 0xFF000000u);

    typeInto(memo, " ");
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(preview->palette().color(QPalette::Text).rgba(), 0xFF808080u) << "grey without a family";

    // The preview is typed into the same way as the list, and the form keeps its text.
    typeInto(preview, "Leather goods");
    EXPECT_EQ(form.memoPreviewText(), "Leather goods");

    // Reset rebuilds the list from the form's second list: the name starting with @ is left out
    // and the other two come sorted.
    findWidget<QPushButton>(window, "btnReset")->click();
    EXPECT_EQ(memo->toPlainText(), "DejaVu Sans\nDejaVu Serif");
    EXPECT_EQ(comboItems(*combo), (Names{"DejaVu Sans", "DejaVu Serif"}));
    EXPECT_EQ(form.fontList(), (Names{"DejaVu Sans", "DejaVu Serif"}));
}

TEST_F(FontListWindowTest, OkAndCancelCloseTheWindow)
{
    // Each pass builds a fresh form and hook, so one button's run cannot affect the other's.
    for (const char* button : {"btnOK", "btnCancel"}) {
        SCOPED_TRACE(button);
        TfrmFontList form({"Serif"}, {}, "en");
        test::whenModalShows([button](QWidget& modal) {
            findWidget<QPushButton>(modal, button)->click();
            return true;
        });
        // The hook clicks the button once the dialog shows modal; the call is expected to return
        // true for OK and false for Cancel.
        EXPECT_EQ(showFontListDialog(form, nullptr), std::string(button) == "btnOK");
    }
}

// The Edit menu's command opens the window over the main window; OK gives the text tool the list.
TEST_F(FontListWindowTest, EditMenuCommandReplacesTheTextToolsList)
{
    test::TempFolder folder;
    const auto paths = resolveAppPaths((folder / "data").string());
    ASSERT_TRUE(paths);
    // A run of this version that opens no demo: no window of its own comes first.
    test::putFile(paths->FAppDataPath / kOptionsFileName,
                  "[Version]\r\nAppVersion=2.8.3\r\n[Demo]\r\nLoadAtStartup=0\r\n");
    test::ScriptedDialogs dialogs;
    TStartupArgs args;
    args.systemLanguage = "en";
    // These families are what the font list is expected to show when the command opens it, in this
    // order.
    args.fontFamilies = {"DejaVu Sans", "DejaVu Serif"};
    TfrmHide window(*paths, dialogs, args);
    ASSERT_TRUE(window.startupStatus());

    auto* action = window.findChild<QAction*>(QStringLiteral("actEditFontList"));
    ASSERT_NE(action, nullptr);
    QString shownList;
    // A modal without the memo is not the font list, so the hook leaves it alone and returns
    // false.
    test::whenModalShows([&shownList](QWidget& modal) {
        auto* memo = modal.findChild<QPlainTextEdit*>(QStringLiteral("memoFontList"));
        if (!memo)
            return false;
        shownList = memo->toPlainText();
        typeInto(memo, "DejaVu Serif\nDejaVu Sans Mono");
        findWidget<QPushButton>(modal, "btnOK")->click();
        return true;
    });
    // By the time trigger returns, the hook has read the memo, typed the new list and clicked OK.
    action->trigger();
    EXPECT_EQ(shownList, "DejaVu Sans\nDejaVu Serif");
    const TControls& c = window.editor().controls;
    // OK hands the typed list to the text tool's font combo, and its first name becomes the chosen
    // font.
    EXPECT_EQ(c.find("cmbFontNames")->items, (Names{"DejaVu Serif", "DejaVu Sans Mono"}));
    EXPECT_EQ(c.text("cmbFontNames"), "DejaVu Serif");
}

}  // namespace
}  // namespace hw

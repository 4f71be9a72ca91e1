/*
 * Tests the Qt dialog layer. The filter helpers turn "description|patterns" strings into Qt filter
 * text and a default suffix. The message boxes open over the modal dialog in front, show the arrow
 * cursor while asked and give the busy cursor back, take their button captions from the translate
 * function set on them, and word-wrap long text. Each box test registers a handler with
 * whenModalShows that reads the box while it is open and clicks a button, so the blocking call
 * returns its answer.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>

#include <sstream>
#include <string>
#include <vector>

#include "app/app_session.h"
#include "common/multi_lang.h"
#include "platform/qt/qt_dialogs.h"
#include "tests/ui/widget_test.h"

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
    // Each string goes through both helpers: "SVG|*.svg|DXF|*.dxf" gives two entries joined by
    // ";;", while the suffix comes only from the first entry's first pattern, "svg".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(toQtFileFilter(c.filter).toStdString(), c.qt);
        EXPECT_EQ(defaultSuffixOf(c.filter).toStdString(), c.suffix);
    }
}

class QtDialogsBoxes : public test::WidgetTest {};

TEST_F(QtDialogsBoxes, QuestionFromAModalDialogOpensOverItWithTheArrowCursor)
{
    QWidget mainWindow;
    QtDialogs dialogs(&mainWindow);
    mainWindow.show();
    QDialog toolbox(&mainWindow);
    toolbox.setModal(true);
    toolbox.show();
    // A wait cursor is pushed before asking, so the test can see askYesNo swap it for the arrow
    // while the box is open and then restore it.
    QApplication::setOverrideCursor(Qt::WaitCursor);

    QWidget* parent = nullptr;
    Qt::CursorShape cursor = Qt::WaitCursor;
    // Modals that are not message boxes are let pass by returning false; the parent and cursor are
    // read here because they hold only while the box is open.
    test::whenModalShows([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        if (!box)
            return false;
        parent = box->parentWidget();
        cursor = QApplication::overrideCursor()->shape();
        box->button(QMessageBox::Yes)->click();
        return true;
    });
    EXPECT_EQ(dialogs.askYesNo("Apply?", true), TDialogResult::Yes);
    EXPECT_EQ(parent, &toolbox);
    EXPECT_EQ(cursor, Qt::ArrowCursor);

    // The busy cursor is back once the question is answered.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Popping the one cursor pushed above must leave none, which shows askYesNo restored exactly
    // as much as it set.
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtDialogsBoxes, ButtonsSpeakTheInterfaceLanguage)
{
    const TMultiLang store;
    struct Case {
        const char* lang;
        std::vector<std::string> question;  // Yes, No, Cancel
        std::string ok;
    };
    const Case cases[] = {
        {"de", {"&Ja", "&Nein", "Abbrechen"}, "OK"},
        {"ja", {"はい(&y)", "いいえ(&n)", "キャンセル"}, "OK"},
        {"am", {"Այո(&y)", "Ոչ(&n)", "Չեղարկել"}, "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        QtDialogs dialogs;
        // Every caption key is looked up in the store for this case's language.
        dialogs.setTranslate([&store, &c](std::string_view key) { return store.getTranslation(c.lang, key); });
        std::vector<std::string> shown;
        test::whenModalShows([&](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            if (!box)
                return false;
            // Missing buttons are skipped, so shown keeps only the captions present, in Yes, No,
            // Cancel, Ok order; the question box should give exactly three.
            for (const auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok})
                if (QAbstractButton* button = box->button(b))
                    shown.push_back(button->text().toStdString());
            // A box with more than one button is the question, answered No so askYesNo returns No;
            // a lone-button box gets Ok.
            box->button(box->buttons().size() > 1 ? QMessageBox::No : QMessageBox::Ok)->click();
            return true;
        });
        EXPECT_EQ(dialogs.askYesNo("?", true), TDialogResult::No);
        EXPECT_EQ(shown, c.question);
        // Emptied so the message check compares only the OK caption.
        shown.clear();
        test::whenModalShows([&](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            if (!box)
                return false;
            shown.push_back(box->button(QMessageBox::Ok)->text().toStdString());
            box->button(QMessageBox::Ok)->click();
            return true;
        });
        dialogs.showMessage("!");
        EXPECT_EQ(shown, std::vector<std::string>{c.ok});
    }
}

// The release notes hold each paragraph and each list item on one line, and the message box
// wraps them to its width: a line break inside a sentence would show as a ragged early break.
TEST_F(QtDialogsBoxes, ReleaseNotesFlowInTheMessageBoxWidth)
{
    const std::string notes = TAppSession::releaseNotes();
    std::vector<std::string> lines;
    std::istringstream in(notes);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    int paragraphs = 0;
    int items = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty())
            continue;
        const bool item = line.starts_with("- ");
        (item ? items : paragraphs) += 1;
        // What follows a line is a blank line, a list item or the end.
        const bool ends = i + 1 == lines.size() || lines[i + 1].empty() || lines[i + 1].starts_with("- ");
        EXPECT_TRUE(ends) << "broken after: " << line;
        // and no line carries on a sentence from the one before.
        EXPECT_FALSE(line[0] == ' ' || (line[0] >= 'a' && line[0] <= 'z')) << "carries on: " << line;
    }
    // At least three of each keeps the line checks above from passing on notes that are empty or
    // of one kind only.
    EXPECT_GE(paragraphs, 3);
    EXPECT_GE(items, 3);

    QtDialogs dialogs;
    bool shown = false;
    bool wraps = false;
    test::whenModalShows([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        if (!box)
            return false;
        // The label must hold the notes unchanged as its whole text; only then do shown and wraps
        // take that label's values.
        for (const QLabel* label : box->findChildren<QLabel*>())
            if (label->text().toStdString() == notes) {
                shown = true;
                wraps = label->wordWrap();
            }
        box->button(QMessageBox::Ok)->click();
        return true;
    });
    dialogs.showMessage(notes);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(wraps);
}

}  // namespace
}  // namespace hw

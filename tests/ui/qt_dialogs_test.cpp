#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMessageBox>

#include <string>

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
    QApplication::setOverrideCursor(Qt::WaitCursor);

    QWidget* parent = nullptr;
    Qt::CursorShape cursor = Qt::WaitCursor;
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
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace hw

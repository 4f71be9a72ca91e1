/*
 * Drives the options, palette editor and pricking iron toolbox dialogs through their widgets and
 * checks what reaches their form objects and their modal results. It also checks the application
 * icon. typeInto types as a user does. Modal answers are registered through whenModalShows before
 * the call that opens and blocks on the dialog. countPixels judges drawn previews by counting
 * pixels near a colour in a grabbed image.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "canvas/hw_options.h"
#include "canvas/options_dialog.h"
#include "canvas/palette_editor.h"
#include "canvas/stitching_hole_toolbox.h"
#include "stitching/pricking_iron_library.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/ui/widget_test.h"
#include "ui/app_icon.h"
#include "ui/options_dialog.h"
#include "ui/palette_editor_dialog.h"
#include "ui/pricking_iron_toolbox_dialog.h"

namespace hw {
namespace {

// No state of its own; everything comes from WidgetTest.
class UiDialogs : public test::WidgetTest {};

using test::findWidget;

// Replaces the edit's text as the user would type it.
void typeInto(QLineEdit* edit, const char* text, bool enter = false)
{
    // Select-all and Backspace empty the field the way a user would, so the typing that follows
    // replaces the text instead of appending to it.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // keyClicks sends one key event per character, so edit handlers see each keystroke as it is
    // typed.
    QTest::keyClicks(edit, QString::fromUtf8(text));
    if (enter)
        QTest::keyClick(edit, Qt::Key_Return);
}

// Presses a button of the modal dialog as soon as it shows.
void pressInModalDialog(const char* button)
{
    // Must be called before the blocking call that opens the dialog, because that call returns
    // only once the dialog closes.
    test::whenModalShows([button](QWidget& dialog) {
        findWidget<QPushButton>(dialog, button)->click();
        return true;
    });
}

// Answers the next message box with OK as soon as it shows; its text goes to `text`.
void acceptMessageBox(QString& text)
{
    test::whenModalShows([&text](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        // A modal that is not a message box is left alone, and the callback returns false for it.
        if (!box)
            return false;
        text = box->text();
        box->accept();
        return true;
    });
}

// Pixels near `color`, antialiased edges included.
int countPixels(const QImage& image, QRgb color)
{
    // Each channel may differ by up to 95. For example, (0x40,0xC0,0x30) against (0x10,0xFF,0x00)
    // differs by 48, 63 and 48 and counts.
    const auto near = [](int a, int b) { return std::abs(a - b) < 96; };
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += near(qRed(p), qRed(color)) && near(qGreen(p), qGreen(color)) && near(qBlue(p), qBlue(color)) ? 1 : 0;
        }
    return n;
}

TEST_F(UiDialogs, OptionsWindowWritesWhatTheUserSetsIntoTheForm)
{
    THW_Options options;
    // The form outlives the window's scope, so the checks after the block show that the window
    // wrote into the form while it was being used.
    OptionsDialog form(options);
    {
        OptionsDialogWindow window(form);
        findWidget<QRadioButton>(window, "rbOptFixedPitch")->click();
        findWidget<QCheckBox>(window, "chkUseAutoSave")->click();
        findWidget<QCheckBox>(window, "chkReverseCursorKeyGridAreaMove")->click();
        // Enter computes the arithmetic; a plain number is taken while it is typed.
        typeInto(findWidget<QLineEdit>(window, "nbAutoPitchSteps"), "2*20", true);
        typeInto(findWidget<QLineEdit>(window, "nbBoxStitchDistance"), "250");
        typeInto(findWidget<QLineEdit>(window, "nbCalibrationX"), "99.5");
        // "2*20" was computed when Enter was pressed and replaced by its result.
        EXPECT_EQ(findWidget<QLineEdit>(window, "nbAutoPitchSteps")->text(), "40");
    }
    EXPECT_TRUE(form.fixedPitch);
    EXPECT_TRUE(form.useAutoSave);
    // Clicking toggles the box, and the form is expected to end up unchecked.
    EXPECT_FALSE(form.reverseCursorKeyMove);
    EXPECT_EQ(form.trialCount.value(), 40);
    EXPECT_EQ(form.boxStitchDistance.value(), 250);
    EXPECT_DOUBLE_EQ(form.calibrationX.value(), 99.5);

    // Registered before showOptionsDialog, which returns true for OK here and false for Cancel
    // below.
    pressInModalDialog("btnOK");
    EXPECT_TRUE(showOptionsDialog(form, nullptr));
    pressInModalDialog("btnCancel");
    EXPECT_FALSE(showOptionsDialog(form, nullptr));
}

TEST_F(UiDialogs, NumberBoxKeepsAWrongExpressionWhileItsErrorShows)
{
    THW_Options options;
    OptionsDialog form(options);
    // The window is shown and made active so the edit really takes focus and loses it, which
    // drives the behaviour checked here.
    OptionsDialogWindow window(form);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* edit = findWidget<QLineEdit>(window, "nbBoxStitchDistance");
    edit->setFocus(Qt::TabFocusReason);
    const QString shown = edit->text();

    // The message takes the focus for a while; the text is there to correct once it is gone.
    QString message;
    // Registered before the typing, because Enter on the bad text opens the message box.
    acceptMessageBox(message);
    // "(1+" cannot be computed, so Enter shows an error, and the edit is expected to keep the
    // text.
    typeInto(edit, "(1+", true);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(edit->text(), "(1+");
    // The message box took activation. Reactivating the window lets the test check that focus goes
    // back to the edit.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "(1+");

    // Leaving the box for another field gives the wrong text up for the value.
    findWidget<QLineEdit>(window, "nbCalibrationX")->setFocus(Qt::MouseFocusReason);
    // Moving focus to another field puts back the value the box showed before the bad text.
    EXPECT_EQ(edit->text(), shown);
}

TEST_F(UiDialogs, PaletteEditorEditsTheChosenLineType)
{
    TLinePalette palette;
    PaletteEditor form(palette);
    PaletteEditorDialog window(form);
    auto* lineType = findWidget<QComboBox>(window, "cmbLineTypeNum");
    EXPECT_EQ(lineType->count(), kPaletteSize);
    EXPECT_EQ(lineType->currentText(), "Line Type #1");

    // #05: violet, 1.5, dotted.
    lineType->setCurrentIndex(4);
    EXPECT_EQ(form.lineTypeIndex(), 4);
    EXPECT_EQ(findWidget<QLineEdit>(window, "nbThickness")->text(), "1.50");
    EXPECT_TRUE(findWidget<QRadioButton>(window, "rbDot")->isChecked());
    EXPECT_EQ(findWidget<QLineEdit>(window, "edColor")->text(), "#EE82EE");
    // Selecting an entry only fills the widgets; the form's copy still equals the palette's.
    EXPECT_EQ(form.entries()[4], palette.entry(4));  // showing an entry writes nothing back

    typeInto(findWidget<QLineEdit>(window, "edColor"), "00ff00");
    // Read as 0xAARRGGBB, so "00ff00" gives red 0, green 255 and blue 0 with full alpha.
    EXPECT_EQ(form.entries()[4].FColor_BlackMode, 0xFF00FF00u);
    EXPECT_EQ(findWidget<QSpinBox>(window, "nbGreen")->value(), 255);
    findWidget<QSpinBox>(window, "nbRed")->setValue(16);
    // Red 16 is 0x10, so only the red byte changes: 0xFF10FF00.
    EXPECT_EQ(form.entries()[4].FColor_BlackMode, 0xFF10FF00u);
    EXPECT_EQ(findWidget<QLineEdit>(window, "edColor")->text(), "#10FF00");
    findWidget<QRadioButton>(window, "rbDashDot")->click();
    // Enter computes "2+1", giving the thickness of 3 checked below.
    typeInto(findWidget<QLineEdit>(window, "nbThickness"), "2+1", true);
    findWidget<QCheckBox>(window, "chkIgnoreInPrinting")->click();
    const TDrawPalette& edited = form.entries()[4];
    EXPECT_EQ(edited.FDash, TStrokeDash::DashDot);
    EXPECT_FLOAT_EQ(edited.FThickness, 3.0f);
    EXPECT_TRUE(edited.FIgnoreInPrinting);
    // Edits stay in the form; the palette entry keeps its dotted style.
    EXPECT_EQ(palette.entry(4).FDash, TStrokeDash::Dot);  // the palette waits for OK

    // The sample shows the pen: green-ish strokes on black.
    const QImage sample = findWidget<QWidget>(window, "pbExample")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // More than 100 pixels near the new colour show that the sample was drawn with the edited pen.
    EXPECT_GT(countPixels(sample, qRgb(0x10, 0xFF, 0x00)), 100);

    // Each button is answered before the blocking call and must map to its own result.
    for (const auto& [button, result] : {std::pair{"btnOK", TPaletteEditorResult::Ok},
                                         std::pair{"btnCancel", TPaletteEditorResult::Cancel},
                                         std::pair{"btnDefault", TPaletteEditorResult::Default}}) {
        pressInModalDialog(button);
        EXPECT_EQ(showPaletteEditor(form, nullptr), result) << button;
    }
}

TEST_F(UiDialogs, ToolboxEditsTheLibraryThroughItsWidgets)
{
    TPrickingIronGroups groups;
    createDefaultPrickingIrons(groups, "en");
    test::ScriptedDialogs dialogs;
    TfrmChangeStitchingHoleType form(groups, dialogs);
    form.fillList();
    PrickingIronToolboxDialog window(form);
    window.resize(800, 600);

    auto* list = findWidget<QListWidget>(window, "lbPrickingIronGroups");
    auto* apply = findWidget<QPushButton>(window, "btnPTB_ApplyChange");
    auto* remove = findWidget<QPushButton>(window, "btnDeletePrickingIronGroup");
    // Made by createDefaultPrickingIrons: 14 groups, each with one list row.
    ASSERT_EQ(list->count(), 14);
    // Properties stay disabled until a group is selected.
    EXPECT_FALSE(findWidget<QWidget>(window, "pnlProperties")->isEnabled());

    list->setCurrentRow(3);
    EXPECT_EQ(form.itemIndex(), 3);
    EXPECT_EQ(findWidget<QLineEdit>(window, "edPrickingIronName")->text(), "Diamond 4mm");
    EXPECT_EQ(findWidget<QLineEdit>(window, "nbPitch")->text(), "4.00");
    EXPECT_EQ(findWidget<QComboBox>(window, "cmbStitchingHoleType")->currentIndex(), 0);
    EXPECT_TRUE(findWidget<QWidget>(window, "pnlProperties")->isEnabled());
    EXPECT_FALSE(remove->isEnabled());  // a system group
    EXPECT_FALSE(apply->isEnabled());

    // The magnified preview draws the selected iron's hole.
    QWidget* magnified = findWidget<QWidget>(window, "pbMag");
    const QImage hole = magnified->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // White pixels in the magnified view are the drawn hole.
    EXPECT_GT(countPixels(hole, qRgb(255, 255, 255)), 50);

    typeInto(findWidget<QLineEdit>(window, "edPrickingIronName"), "Wide diamond");
    typeInto(findWidget<QLineEdit>(window, "nbPitch"), "4.5");
    typeInto(findWidget<QLineEdit>(window, "nbWidth"), "1+1", true);
    // Space-separated blade counts; after Apply the group is expected to hold {1, 2, 6}.
    typeInto(findWidget<QLineEdit>(window, "edNumOfBlades"), "2 6");
    EXPECT_TRUE(apply->isEnabled());
    const QImage wider = magnified->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(wider, hole);  // the preview follows the fields before they are applied
    // Typing alone leaves the library untouched until Apply.
    EXPECT_FLOAT_EQ(groups[3]->FPrickingIron->FPitch, 4.0f);

    apply->click();
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(groups[3]->FPrickingIron->FName, "Wide diamond");
    EXPECT_FLOAT_EQ(groups[3]->FPrickingIron->FPitch, 4.5f);
    EXPECT_FLOAT_EQ(groups[3]->FPrickingIron->FWidth, 2.0f);
    EXPECT_EQ(groups[3]->FAvailableBlades, (std::vector<int>{1, 2, 6}));
    EXPECT_EQ(list->item(3)->text(), "Wide diamond");

    // A new group is appended at the end and selected, and it can be removed, unlike the default
    // group at row 3.
    findWidget<QPushButton>(window, "btnCreateNewGroup")->click();
    ASSERT_EQ(groups.size(), 15u);
    EXPECT_EQ(list->count(), 15);
    EXPECT_EQ(list->currentRow(), 14);
    EXPECT_TRUE(remove->isEnabled());
    // btnUp swaps the selected group with the one above it and keeps it selected.
    findWidget<QPushButton>(window, "btnUp")->click();
    EXPECT_EQ(list->currentRow(), 13);
    EXPECT_EQ(list->item(13)->text(), "Unknown");
    // Answers the deletion confirmation before the click that asks for it.
    dialogs.answerYesNo(TDialogResult::Yes);
    remove->click();
    EXPECT_EQ(groups.size(), 14u);
    EXPECT_EQ(list->count(), 14);
    // Adding, moving and deleting groups mark the form as updated.
    EXPECT_TRUE(form.IsUpdated());

    pressInModalDialog("btnOK");
    EXPECT_TRUE(showPrickingIronToolbox(form, nullptr));
    pressInModalDialog("btnCancel");
    EXPECT_FALSE(showPrickingIronToolbox(form, nullptr));
}

TEST_F(UiDialogs, ApplicationIconComesFromTheEmbeddedDrawing)
{
    const QIcon icon = applicationIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(64, 64).toImage();
    EXPECT_EQ(image.size(), QSize(64, 64));
    // The corner is fully transparent and the centre fully opaque, so the icon keeps its
    // transparency when drawn at 64 by 64.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);     // transparent around the hide
    EXPECT_EQ(qAlpha(image.pixel(32, 20)), 255);  // the hide itself
}

}  // namespace
}  // namespace hw

// The drawing tools on the real window: the tool bar's buttons, the tool keys typed on the canvas,
// the options panel's boxes bound to the editor's controls, and a rectangle drawn by hand.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_paths.h"
#include "app/app_session.h"
#include "canvas/editor.h"
#include "canvas/tools/options_tabs.h"
#include "canvas/tools/tool_buttons.h"
#include "canvas/view.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "stitching/project_file.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shapes.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/canvas_window_test.h"
#include "ui/frm_hide.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

class DrawingToolsWindow : public test::CanvasWindowTest {
protected:
    // The window on an empty project at 4 pixels a millimetre, shown and active.
    std::unique_ptr<TfrmHide> start()
    {
        project_ = writeProject(TShapeList{});
        return startZoomed(project_);
    }

    // The checked tool buttons' names.
    static std::vector<std::string> pressedTools(QWidget& window)
    {
        std::vector<std::string> names;
        for (const TToolButton& b : toolButtons())
            if (test::findWidget<QToolButton>(window, std::string(b.name).c_str())->isChecked())
                names.emplace_back(b.name);
        return names;
    }

    fs::path project_;
};

TEST_F(DrawingToolsWindow, ToolBarHoldsOneLatchingButtonPerToolWithIconAndHotkeyHint)
{
    auto window = start();
    auto* bar = test::findWidget<QToolBar>(*window, "tbTools");
    EXPECT_EQ(window->toolBarArea(bar), Qt::LeftToolBarArea);
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    for (const TToolButton& b : toolButtons()) {
        const std::string name(b.name);
        SCOPED_TRACE(name);
        // The top bar's old Select button is gone: one control per name.
        ASSERT_EQ(window->findChildren<QObject*>(QString::fromStdString(name)).size(), 1);
        auto* button = test::findWidget<QToolButton>(*window, name.c_str());
        EXPECT_EQ(button->parentWidget(), bar);
        EXPECT_TRUE(button->isCheckable());
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_FALSE(button->icon().pixmap(24).isNull());
        const std::string hint = button->toolTip().toStdString();
        EXPECT_EQ(hint.rfind(std::string(b.caption) + "\n", 0), 0u) << hint;
        EXPECT_NE(hint.find("Hotkey: " + QString::fromUcs4(&b.key, 1).toStdString()), std::string::npos) << hint;
    }
    EXPECT_EQ(pressedTools(*window), std::vector<std::string>{"sbSelect"});

    // The buttons show their icons only: no caption widens the bar, in any language. The hints
    // follow the language.
    const int narrow = 2 * bar->iconSize().width();
    EXPECT_LT(bar->width(), narrow);
    window->applyLanguage("ja");
    QApplication::processEvents();
    auto* select = test::findWidget<QToolButton>(*window, "sbSelect");
    EXPECT_EQ(select->toolTip().toStdString().rfind(window->editor().translate("sbSelect") + "\n", 0), 0u);
    EXPECT_NE(select->toolTip().toStdString().rfind("Select\n", 0), 0u);
    EXPECT_LT(bar->width(), narrow);
    window->applyLanguage("en");

    // A click on a button switches the tool and latches it alone.
    QTest::mouseClick(test::findWidget<QToolButton>(*window, "sbCircle"), Qt::LeftButton);
    EXPECT_EQ(window->editor().activeToolButton(), "sbCircle");
    EXPECT_EQ(pressedTools(*window), std::vector<std::string>{"sbCircle"});
    EXPECT_EQ(shownPage(*window), "tabTop_Ellipse");
}

TEST_F(DrawingToolsWindow, ToolKeysOnTheCanvasLatchTheButtonAndShowTheTab)
{
    auto window = start();
    TEditor& editor = window->editor();
    struct Case {
        char key;
        Qt::KeyboardModifiers modifiers;
        const char* tool;
        const char* page;
    };
    const Case cases[] = {
        {'l', Qt::NoModifier, "sbLine", "tabTop_Line"},
        {'R', Qt::ShiftModifier, "sbRect", "tabTop_Rect"},
        {'d', Qt::NoModifier, "sbDot", "Home"},
        {'v', Qt::NoModifier, "sbArc", "tabTop_Arc"},
        // Punctuation typed with Shift: told by its character, not by its key code.
        {'!', Qt::ShiftModifier, "sbTrimming", "tabTop_Trimming"},
        {'#', Qt::ShiftModifier, "sbDimensionLine", "tabTop_Dimension"},
        {'a', Qt::NoModifier, "sbSelect", "Home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        pbox_->setFocus();
        QTest::keyClick(pbox_, c.key, c.modifiers);
        EXPECT_EQ(editor.activeToolButton(), c.tool);
        EXPECT_EQ(pressedTools(*window), std::vector<std::string>{c.tool});
        EXPECT_EQ(shownPage(*window), c.page);
    }

    // Escape steps back to the select tool: the first drops the clicked point, the second leaves.
    QTest::keyClick(pbox_, 'r');
    click(pixelOf(editor, {20, 20}));
    ASSERT_EQ(editor.tool().clickedPoints().size(), 1u);
    QTest::keyClick(pbox_, Qt::Key_Escape);
    EXPECT_TRUE(editor.tool().clickedPoints().empty());
    EXPECT_EQ(pressedTools(*window), std::vector<std::string>{"sbRect"});
    QTest::keyClick(pbox_, Qt::Key_Escape);
    EXPECT_EQ(pressedTools(*window), std::vector<std::string>{"sbSelect"});
    EXPECT_EQ(shownPage(*window), "Home");

    // A tool switched by the editor itself (a script) shows the same way.
    editor.sbToolsClick("sbLine");
    EXPECT_EQ(pressedTools(*window), std::vector<std::string>{"sbLine"});
    EXPECT_EQ(shownPage(*window), "tabTop_Line");

    // A tab the user clicks stays on show through the clicks on the canvas.
    auto* tabs = test::findWidget<QTabWidget>(*window, "pcTopTabs");
    const int arc = tabs->indexOf(test::findWidget<QWidget>(*tabs, "tabTop_Arc"));
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(arc).center());
    EXPECT_EQ(shownPage(*window), "tabTop_Arc");
    click(pixelOf(editor, {30, 30}));
    EXPECT_EQ(shownPage(*window), "tabTop_Arc");
    EXPECT_EQ(editor.activeToolButton(), "sbLine");
}

// Every item of every page is there by its name, and what is set on either side shows on the other.
TEST_F(DrawingToolsWindow, OptionsBoxesAndTheEditorsControlsFollowEachOther)
{
    auto window = start();
    TEditor& editor = window->editor();
    TControls& controls = editor.controls;
    auto* tabs = test::findWidget<QTabWidget>(*window, "pcTopTabs");
    for (const TOptionsTab& tab : optionsTabs()) {
        auto* page = test::findWidget<QWidget>(*tabs, std::string(tab.name).c_str());
        EXPECT_GE(tabs->indexOf(page), 0) << tab.name;
        for (const TOptionsItem& item : tab.items) {
            QWidget* widget = test::findWidget<QWidget>(*page, std::string(item.name).c_str());
            if (item.kind == TOptionsItem::Kind::Control && controls.has(std::string(item.name))) {
                // The text box waits for a text to write, the stitch tool's boxes for their
                // pitch mode (Auto Pitch at start).
                const bool waits = item.name == "edText" || item.name == "nbFixedPitchLen" ||
                                   item.name == "nbNumOfStitchingHoles";
                EXPECT_EQ(widget->isEnabled(), !waits) << item.name;
            }
        }
    }

    // From the editor (keys, the wheel, scripts) to the boxes.
    controls.setNumber("nbRforArc", 35.5);
    EXPECT_EQ(test::findWidget<QLineEdit>(*window, "nbRforArc")->text().toStdString(), "35.5");
    controls.setChecked("rbArc_3_points", true);
    EXPECT_TRUE(test::findWidget<QRadioButton>(*window, "rbArc_3_points")->isChecked());
    EXPECT_FALSE(test::findWidget<QRadioButton>(*window, "rbArc_R")->isChecked());
    // An emptied group shows no button checked.
    controls.setChecked("rbArc_3_points", false);
    EXPECT_FALSE(test::findWidget<QRadioButton>(*window, "rbArc_3_points")->isChecked());
    controls.setChecked("chkDms_SingleLine", true);
    EXPECT_TRUE(test::findWidget<QCheckBox>(*window, "chkDms_SingleLine")->isChecked());
    auto* palette = test::findWidget<QComboBox>(*window, "cmbDim_Pallet");
    const TControls::Control* paletteChoices = controls.find("cmbDim_Pallet");
    ASSERT_NE(paletteChoices, nullptr);
    ASSERT_GE(paletteChoices->items.size(), 3u);
    EXPECT_EQ(palette->count(), static_cast<int>(paletteChoices->items.size()));
    controls.setText("cmbDim_Pallet", paletteChoices->items[2]);
    EXPECT_EQ(palette->currentIndex(), 2);

    // From the boxes to the editor.
    editor.sbToolsClick("sbArc");
    QTest::mouseClick(test::findWidget<QRadioButton>(*window, "rbArc_HalfMoonRatio"), Qt::LeftButton);
    EXPECT_TRUE(controls.checked("rbArc_HalfMoonRatio"));
    EXPECT_FALSE(controls.checked("rbArc_R") || controls.checked("rbArc_3_points"));
    QTest::mouseClick(test::findWidget<QRadioButton>(*window, "rbArc_R"), Qt::LeftButton);
    EXPECT_TRUE(controls.checked("rbArc_R"));
    EXPECT_FALSE(test::findWidget<QRadioButton>(*window, "rbArc_HalfMoonRatio")->isChecked());
    palette->setCurrentIndex(1);
    emit palette->activated(1);
    EXPECT_EQ(controls.text("cmbDim_Pallet"), paletteChoices->items[1]);

    // A number box takes plain numbers as typed, arithmetic on Enter, and refuses a division by
    // zero with a message, keeping the value.
    auto* radius = test::findWidget<QLineEdit>(*window, "nbRforArc");
    radius->setFocus();
    radius->selectAll();
    QTest::keyClicks(radius, "12");
    EXPECT_EQ(controls.number("nbRforArc"), 12);
    QTest::keyClicks(radius, "/4");
    QTest::keyClick(radius, Qt::Key_Return);
    EXPECT_EQ(controls.number("nbRforArc"), 3);
    EXPECT_EQ(radius->text().toStdString(), "3");
    radius->selectAll();
    QTest::keyClicks(radius, "5/0");
    std::string refusal;
    test::whenModalShows([&refusal](QWidget& modal) {
        refusal = modal.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text().toStdString();
        modal.close();
        return true;
    });
    QTest::keyClick(radius, Qt::Key_Return);
    EXPECT_EQ(controls.number("nbRforArc"), 5);  // "5" as typed, before the "/0"
    EXPECT_NE(refusal.find("not a finite number"), std::string::npos) << refusal;
}

// Keys typed into a box are the box's: no tool key switches the tool, no arrow pans the view.
// Escape gives the keyboard back to the canvas, and from the text box also ends the text.
TEST_F(DrawingToolsWindow, KeysTypedIntoBoxesStayThere)
{
    auto window = start();
    TEditor& editor = window->editor();
    // A click of the text tool on empty canvas puts the keyboard into the text box.
    QTest::mouseClick(test::findWidget<QToolButton>(*window, "sbText"), Qt::LeftButton);
    click(pixelOf(editor, {30, 30}));
    QApplication::processEvents();
    auto* text = test::findWidget<QLineEdit>(*window, "edText");
    ASSERT_EQ(QApplication::focusWidget(), text);
    EXPECT_EQ(shownPage(*window), "tabTop_Text");
    const TPointF offset = editor.FView.FOffset;
    QTest::keyClicks(text, "Leather!");
    // What a line edit leaves over goes no further.
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Return})
        QTest::keyClick(text, key);
    EXPECT_EQ(editor.controls.text("edText"), "Leather!");
    EXPECT_EQ(editor.activeToolButton(), "sbText");
    EXPECT_EQ(editor.FView.FOffset, offset);
    ASSERT_EQ(editor.PathList().Count(), 1);
    EXPECT_EQ(editor.PathList()[0]->FShapeType, TShapeKind::Text);
    ASSERT_TRUE(editor.renderFlags.tools.FEditingText);
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), pbox_);
    EXPECT_FALSE(editor.renderFlags.tools.FEditingText);
    EXPECT_EQ(editor.PathList().Count(), 1);
    EXPECT_EQ(editor.activeToolButton(), "sbText");

    editor.sbToolsClick("sbRect");
    auto* width = test::findWidget<QLineEdit>(*window, "nbRectWidth");
    width->setFocus();
    const double before = editor.controls.number("nbRectWidth");
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_PageDown, Qt::Key_Return})
        QTest::keyClick(width, key);
    EXPECT_EQ(editor.FView.FOffset, offset);
    EXPECT_EQ(editor.controls.number("nbRectWidth"), before + 1);  // Up steps the box
    EXPECT_EQ(editor.activeToolButton(), "sbRect");
    QTest::keyClick(width, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), pbox_);
    EXPECT_EQ(editor.activeToolButton(), "sbRect");
    QTest::keyClick(pbox_, 'l');
    EXPECT_EQ(editor.activeToolButton(), "sbLine");
}

// The rectangle tool chosen with its button, its size typed into the width and height boxes,
// two clicks on the canvas, Ctrl+S: the file holds the four sides of a 100 x 60 rectangle.
TEST_F(DrawingToolsWindow, RectangleOfTypedSizeDrawnWithTheMouseIsSaved)
{
    auto window = start();
    TEditor& editor = window->editor();
    QTest::mouseClick(test::findWidget<QToolButton>(*window, "sbRect"), Qt::LeftButton);
    ASSERT_EQ(editor.activeToolButton(), "sbRect");
    ASSERT_EQ(shownPage(*window), "tabTop_Rect");
    // Other values first, so that only the typing can make them right.
    editor.controls.setNumber("nbRectWidth", 35);
    editor.controls.setNumber("nbRectHeight", 25);

    const auto type = [](QLineEdit* box, const char* text) {
        QTest::mouseClick(box, Qt::LeftButton);
        QApplication::processEvents();  // the click selects the whole text
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Enter);
    };
    for (const char* check : {"chkRectWidth", "chkRectHeight"}) {
        QTest::mouseClick(test::findWidget<QCheckBox>(*window, check), Qt::LeftButton);
        EXPECT_TRUE(editor.controls.checked(check)) << check;
    }
    type(test::findWidget<QLineEdit>(*window, "nbRectWidth"), "40+60");
    type(test::findWidget<QLineEdit>(*window, "nbRectHeight"), "60");
    EXPECT_EQ(editor.controls.number("nbRectWidth"), 100);
    EXPECT_EQ(editor.controls.number("nbRectHeight"), 60);

    // The second click's place does not matter: the boxes fix the size.
    const TPointF first(20, 15);
    click(pixelOf(editor, first));
    click(pixelOf(editor, {70, 50}));
    ASSERT_EQ(editor.PathList().Count(), 4);

    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(editor.PathList().FIsChanged);
    const Result<TProjectContent> saved = readProject(test::fileContent(project_), {});
    ASSERT_TRUE(saved) << saved.error();
    ASSERT_EQ(saved->shapes.size(), 4u);
    const TPointF p1 = saved->shapes[0]->FStartPt;
    // Where the click was, within the canvas's pixel (or the grid node it snapped to).
    EXPECT_NEAR(p1.x, first.x, 1.0);
    EXPECT_NEAR(p1.y, first.y, 1.0);
    const TPointF corners[] = {p1, p1 + TPointF(100, 0), p1 + TPointF(100, 60), p1 + TPointF(0, 60), p1};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const THW_Path& side = *saved->shapes[i];
        EXPECT_EQ(side.FShapeType, TShapeKind::Line);
        EXPECT_NEAR(side.FStartPt.x, corners[i].x, 1e-3);
        EXPECT_NEAR(side.FStartPt.y, corners[i].y, 1e-3);
        EXPECT_NEAR(side.FEndPt.x, corners[i + 1].x, 1e-3);
        EXPECT_NEAR(side.FEndPt.y, corners[i + 1].y, 1e-3);
    }
}

}  // namespace
}  // namespace hw

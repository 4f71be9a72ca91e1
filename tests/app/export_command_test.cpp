/*
 * Tests the shape export command that installShapeExport adds to an editor. The fixture wires
 * scripted dialogs and a fake options window into the editor. Each test adds shapes, sets options,
 * scripts the window through onDialog and the save dialog through dialogs, and then runs
 * actExportAsSVG or actExportAsDXF. It checks the stored options, the files written and the
 * messages shown. The final tests drive TfrmSVGExportOptions directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/export_command.h"
#include "canvas/editor.h"
#include "tests/exchange/export_shapes.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

using Kind = test::ScriptedDialogs::Kind;

class ExportCommandTest : public ::testing::Test {
protected:
    // Returns the stored shape so a test can change it after adding it.
    THW_Path& addShape(std::unique_ptr<THW_Path> s) { return *editor.FDocument.addShape(std::move(s)); }

    // Only message boxes, not save dialogs, so success and failure reports can be compared
    // directly.
    std::vector<std::string> messages() const { return dialogs.texts(Kind::Message); }

    // The options window as the user leaves it: `onDialog` may change it and decides the button.
    bool showDialog(TfrmSVGExportOptions& f)
    {
        // Counts how often the window opens; without onDialog the window is confirmed unchanged.
        ++dialogShown;
        return onDialog ? onDialog(f) : true;
    }

    // Members are initialised in declaration order. dialogs must exist before editor takes it, and
    // command's lambda calls showDialog, which uses dialogShown and onDialog declared above it.
    test::ScriptedDialogs dialogs;
    TEditor editor{dialogs, nullptr};
    test::TempFolder folder;
    int dialogShown = 0;
    std::function<bool(TfrmSVGExportOptions&)> onDialog;
    std::shared_ptr<TShapeExportCommand> command =
        installShapeExport(editor, [this](TfrmSVGExportOptions& f) { return showDialog(f); });
};

TEST_F(ExportCommandTest, BothActionsAreInTheCommandTable)
{
    for (const char* name : {"actExportAsSVG", "actExportAsDXF"}) {
        const TCommand* c = editor.commands.find(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_TRUE(editor.commands.isEnabled(*c));
    }
    // The actions are enabled only while this editor hook is set.
    editor.exportAsSvgOrDxf = nullptr;
    EXPECT_FALSE(editor.commands.isEnabled(*editor.commands.find("actExportAsSVG")));
}

TEST_F(ExportCommandTest, EmptyDocumentHasNothingToExport)
{
    // Execution reports success even though the window never opened.
    EXPECT_TRUE(editor.commands.execute("actExportAsSVG"));
    EXPECT_EQ(dialogShown, 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"There is nothing to export."});
}

TEST_F(ExportCommandTest, WindowShowsTheOptionsAndStoresThemBackWhenConfirmed)
{
    addShape(test::line({0, 0}, {10, 0}));
    THW_Options& o = editor.FOptions;
    o.FSVG_with_text_shapes = true;
    o.FSVG_with_templates = false;
    o.FSVG_as_dots = false;
    o.FSVGDotRadius = 0.25f;
    o.FUseDXFR14 = false;
    o.FDXFExportInvertY = false;
    // The window shows the stored options: radius 0.25 appears as a diameter of 0.5, R14 off
    // selects R12, and the flip-Y box is enabled under R12.
    onDialog = [](TfrmSVGExportOptions& f) {
        EXPECT_EQ(f.Caption, "DXF Export Options");
        EXPECT_TRUE(f.dxfControlsVisible);
        EXPECT_TRUE(f.chkDXFExportFlipYEnabled);
        EXPECT_TRUE(f.chkSVG_Out_Text);
        EXPECT_FALSE(f.chkSVG_Out_Template);
        EXPECT_TRUE(f.rbHole_AsIs());
        EXPECT_DOUBLE_EQ(f.nbSVGDotRadius.value(), 0.5);  // the diameter
        EXPECT_TRUE(f.rbDxfR12());
        EXPECT_FALSE(f.chkDXFExportFlipY);
        EXPECT_EQ(f.text("chkSVG_Out_Text"), "Include text shapes to SVG/DXF");
        EXPECT_EQ(f.text("btnSVGExport"), "Export");

        f.chkSVG_Out_Text = false;
        f.chkSVG_Out_Template = true;
        f.rbHole_AsDot = true;
        // A diameter of 1.5 is stored back as a radius of 0.75.
        f.nbSVGDotRadius.setValue(1.5);
        f.rbDxfR14Change(true);
        f.chkDXFExportFlipY = true;
        return true;
    };
    // nullopt cancels the save dialog after the window was confirmed.
    dialogs.answerSaveFile(std::nullopt);
    editor.commands.execute("actExportAsDXF");

    EXPECT_EQ(dialogShown, 1);
    // Kept although the save dialog was then cancelled.
    EXPECT_FALSE(o.FSVG_with_text_shapes);
    EXPECT_TRUE(o.FSVG_with_templates);
    EXPECT_TRUE(o.FSVG_as_dots);
    EXPECT_FLOAT_EQ(o.FSVGDotRadius, 0.75f);
    EXPECT_TRUE(o.FUseDXFR14);
    EXPECT_TRUE(o.FDXFExportInvertY);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(folder.listing().empty());
}

TEST_F(ExportCommandTest, CancelledWindowChangesNothing)
{
    addShape(test::line({0, 0}, {10, 0}));
    // A full copy, so any changed option shows up in a single comparison.
    const THW_Options before = editor.FOptions;
    onDialog = [](TfrmSVGExportOptions& f) {
        EXPECT_EQ(f.Caption, "SVG Export Options");
        EXPECT_FALSE(f.dxfControlsVisible);
        f.chkSVG_Out_Text = !f.chkSVG_Out_Text;
        f.nbSVGDotRadius.setValue(2.5);
        return false;
    };
    editor.commands.execute("actExportAsSVG");
    EXPECT_EQ(dialogShown, 1);
    EXPECT_TRUE(editor.FOptions == before);
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(ExportCommandTest, SvgIsWrittenWhereTheUserChoseAndReported)
{
    // The hole colour name in the SVG depends on the background mode.
    editor.FPalette.setBlackBackgroundMode(false);  // holes take #37's colour on white: FFD2691E
    addShape(test::line({0, 0}, {10, 0}));
    addShape(test::slitHole({5, 5}));
    editor.FOptions.FSVG_as_dots = true;
    editor.FOptions.FSVGDotRadius = 0.5f;  // shown as a diameter of 1.00
    // The proposed name is this path without its extension.
    command->projectFileName = [] { return std::string("/patterns/wallets/card.hwc"); };
    const std::filesystem::path chosen = folder / "card";  // the dialog's default extension follows
    dialogs.answerSaveFile(chosen.string());
    editor.commands.execute("actExportAsSVG");

    const std::vector<test::ScriptedDialogs::Shown>& shown = dialogs.shown();
    ASSERT_GE(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "SVG Export");
    EXPECT_EQ(shown[0].detail, "SVG Format|*.svg");
    EXPECT_EQ(shown[0].preset, "/patterns/wallets/card");

    const std::filesystem::path written = folder / "card.svg";
    EXPECT_EQ(folder.listing(), std::vector<std::string>{"card.svg"});
    EXPECT_EQ(messages(), std::vector<std::string>{"Exported as SVG format:\n" + written.string()});
    const std::string svg = test::fileContent(written);
    // r="0.50" is the stored radius; the slit hole is written as a circle because FSVG_as_dots is
    // set.
    EXPECT_NE(svg.find(R"(<circle cx="5.000" cy="5.000" r="0.50" fill="none" stroke="Chocolate")"), std::string::npos)
        << svg;
}

TEST_F(ExportCommandTest, DxfR12AsChosenInTheWindow)
{
    addShape(test::line({1, 2}, {10, 5}));
    onDialog = [](TfrmSVGExportOptions& f) {
        f.rbDxfR14Change(false);
        EXPECT_TRUE(f.chkDXFExportFlipYEnabled);
        f.chkDXFExportFlipY = false;
        return true;
    };
    dialogs.answerSaveFile((folder / "plan.dxf").string());
    editor.commands.execute("actExportAsDXF");
    EXPECT_EQ(dialogs.shown()[0].detail, "DXF Format|*.dxf");
    EXPECT_EQ(dialogs.shown()[0].preset, "");  // a document never saved proposes no name
    const std::string dxf = test::fileContent(folder / "plan.dxf");
    // AC1009 is the DXF version code for R12.
    EXPECT_NE(dxf.find("AC1009"), std::string::npos);
    // CRLF-separated group codes 0, 8, 10 and 20 for a LINE; with flip-Y off, y stays 2.000.
    EXPECT_NE(dxf.find("0\r\nLINE\r\n8\r\nLayer1\r\n10\r\n1.000\r\n20\r\n2.000\r\n"), std::string::npos) << dxf;
    EXPECT_EQ(messages(), std::vector<std::string>{"Exported as DXF format:\n" + (folder / "plan.dxf").string()});
}

TEST_F(ExportCommandTest, EverythingFilteredOutWritesNoFile)
{
    // A text shape is the only shape, so leaving text out leaves nothing to write.
    addShape(test::outline(TShapeKind::Text, test::kGlyphD));
    editor.FOptions.FSVG_with_text_shapes = false;
    dialogs.answerSaveFile((folder / "mark.svg").string());
    editor.commands.execute("actExportAsSVG");
    EXPECT_TRUE(folder.listing().empty());
    EXPECT_EQ(messages(), std::vector<std::string>{"There is nothing to export."});
}

TEST_F(ExportCommandTest, HiddenDimensionLinesStayOut)
{
    // A dimension line hidden in the view stays out even though text shapes are included.
    addShape(test::line({0, 0}, {10, 0})).FIsDimensionLine = true;
    editor.FOptions.FSVG_with_text_shapes = true;
    editor.renderFlags.shows.FShowDimensionShapes = false;
    dialogs.answerSaveFile((folder / "dims.svg").string());
    editor.commands.execute("actExportAsSVG");
    EXPECT_TRUE(folder.listing().empty());
    EXPECT_EQ(messages(), std::vector<std::string>{"There is nothing to export."});
}

TEST_F(ExportCommandTest, WriteFailureNamesTheFileAndReportsNoSuccess)
{
    addShape(test::line({0, 0}, {10, 0}));
    // The "missing" subfolder is never created, so writing fails.
    const std::filesystem::path target = folder / "missing" / "out.svg";
    dialogs.answerSaveFile(target.string());
    editor.commands.execute("actExportAsSVG");
    const std::vector<std::string> shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(target.string()), std::string::npos) << shown[0];
    EXPECT_EQ(shown[0].find("Exported"), std::string::npos) << shown[0];
}

// These check boxes are not part of THW_Options; the command keeps them between runs.
TEST_F(ExportCommandTest, UnsavedCheckBoxesKeepTheirStateBetweenExports)
{
    addShape(test::line({0, 0}, {10, 0}));
    onDialog = [](TfrmSVGExportOptions& f) {
        EXPECT_FALSE(f.chkSVGOPT_ExportOnlySelected);
        EXPECT_TRUE(f.chkSVGOPT_DoNotOutputStrokeDash);
        EXPECT_TRUE(f.chkSVGOPT_DoNotExportHiddenLineType);
        f.chkSVGOPT_ExportOnlySelected = true;
        return true;
    };
    dialogs.answerSaveFile(std::nullopt);
    // The save dialog is cancelled, yet the window's choices still carry over to the next run.
    editor.commands.execute("actExportAsSVG");

    // Nothing is selected, so the second export finds nothing.
    onDialog = [](TfrmSVGExportOptions& f) {
        EXPECT_TRUE(f.chkSVGOPT_ExportOnlySelected);
        return true;
    };
    dialogs.answerSaveFile((folder / "sel.dxf").string());
    editor.commands.execute("actExportAsDXF");
    EXPECT_EQ(dialogShown, 2);
    EXPECT_EQ(messages(), std::vector<std::string>{"There is nothing to export."});
}

TEST(SvgExportOptionsWindow, DotDiameterBox)
{
    const struct {
        const char* typed;
        bool accepted;
        double value;
    } cases[] = {{"0.5*3", true, 1.5}, {"10", true, 3}, {"0", true, 0.01}, {"1.234", true, 1.23}, {"two", false, 1}};
    for (const auto& c : cases) {
        TfrmSVGExportOptions f;
        EXPECT_EQ(static_cast<bool>(f.nbSVGDotRadiusEnter(c.typed)), c.accepted) << c.typed;
        EXPECT_DOUBLE_EQ(f.nbSVGDotRadius.value(), c.value) << c.typed;
    }
}

TEST(SvgExportOptionsWindow, InvertingYIsOfferedForR12Only)
{
    TfrmSVGExportOptions f;
    f.rbDxfR14Change(false);
    EXPECT_TRUE(f.rbDxfR12());
    EXPECT_TRUE(f.chkDXFExportFlipYEnabled);
    f.rbDxfR14Change(true);
    EXPECT_FALSE(f.chkDXFExportFlipYEnabled);
}

TEST(SvgExportOptionsWindow, EveryTextHasAnEnglishPhraseInTheTable)
{
    const TMultiLang lang;
    // Every named text of the window must have an English phrase.
    for (const std::string& name : TfrmSVGExportOptions::componentNames())
        EXPECT_FALSE(lang.getTranslation("en", name).empty()) << name;
}

// Joining turns the curve round to meet the first line's end, but its outline holds a curve
// step that cannot be walked backwards: the window beeps, during the export as before its
// report. The last line turns round completely and silently.
TEST_F(ExportCommandTest, AnOutlineTurnedRoundOnlyPartlyBeepsThroughTheEditor)
{
    addShape(test::line({0, 0}, {10, 0}));
    // The curve runs from 20,0 back to 10,0, against the first line's direction, and the last line
    // runs from 30,0 back to 20,0.
    THW_Path& curve = addShape(test::line({20, 0}, {10, 0}));
    curve.FShapeType = TShapeKind::Bezier;
    curve.FData.SetData("M20,0 C17,4 13,4 10,0 ");
    addShape(test::line({30, 0}, {20, 0}));
    std::vector<size_t> messagesAtBeep;
    // Records how many messages existed at each beep. {0} means exactly one beep, and it came
    // before the report.
    editor.onBeep = [&] { messagesAtBeep.push_back(messages().size()); };
    dialogs.answerSaveFile((folder / "turned.svg").string());

    editor.commands.execute("actExportAsSVG");

    EXPECT_EQ(messagesAtBeep, std::vector<size_t>{0});
    // The curve's start was moved to 10,0, where the first line ends.
    EXPECT_EQ(curve.FStartPt, TPointF(10, 0));
    EXPECT_EQ(messages(), std::vector<std::string>{"Exported as SVG format:\n" + (folder / "turned.svg").string()});
}

}  // namespace
}  // namespace hw

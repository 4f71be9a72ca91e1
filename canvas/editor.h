#pragma once
// The editor: the one object the window, the command line and the tests drive. It owns the
// document, the palette, the options, the translations, the controls' values and the command
// table, and takes the window's events under the window's handler names. Its handlers are
// split by concern over several source files (editor_*.cpp).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/canvas2d.h"
#include "canvas/command_table.h"
#include "canvas/controls.h"
#include "canvas/render_scene.h"
#include "canvas/grid_and_rulers.h"
#include "canvas/hw_options.h"
#include "canvas/input_events.h"
#include "canvas/palette_boxes.h"
#include "canvas/render_flags.h"
#include "canvas/status_readouts.h"
#include "canvas/view.h"
#include "canvas/view_state.h"
#include "common/multi_lang.h"
#include "model/document_controller.h"
#include "model/draw_pallet.h"
#include "model/undo_history.h"

namespace hw {

class TDialogs;
class TextLayout;

class TEditor {
public:
    // `dialogs` and `textLayout` (may be null: text shapes then get no outline) are the
    // platform's and outlive the editor.
    TEditor(TDialogs& dialogs, const TextLayout* textLayout);
    ~TEditor();
    TEditor(const TEditor&) = delete;
    TEditor& operator=(const TEditor&) = delete;

    // --- owned state ---
    TMultiLang FMultiLang;
    std::string FLangID = "en";
    THW_Options FOptions;
    TLinePalette FPallet;
    TDocumentController FDocument;
    // Takes every commit of the document; declared after it, which it must not outlive.
    TUndoHistory FUndo;
    TControls controls;
    TCommandTable commands;
    TViewState FView;
    // Modes and gestures the paint shows; set by the parts that own them.
    TRenderFlags renderFlags;

    TShapeList& PathList() { return *FDocument.PathList; }
    const TShapeList& PathList() const { return *FDocument.PathList; }
    TIntersections& FIntersections() { return FDocument.FIntersections; }
    TDialogs& dialogs() { return dialogs_; }
    const TextLayout* textLayout() const { return textLayout_; }

    // --- canvas events (pixels of the canvas) ---
    void pboxPaint(TCanvas2D& canvas);
    void pboxMouseDown(const TMouseEvent& e);
    void pboxMouseMove(const TMouseEvent& e);
    void pboxMouseUp(const TMouseEvent& e);
    void pboxMouseWheel(const TWheelEvent& e);
    void FormKeyDown(const TKeyEvent& e);
    void FormKeyUp(const TKeyEvent& e);
    void setCanvasSize(float width, float height);
    // The status line text (`lblStatus`); read it again after every repaint request.
    std::string statusLine() const;

    // --- view (editor_view.cpp) ---
    // The selection readouts under the canvas.
    TSelectionReadouts readouts;
    void pbRulerXPaint(TCanvas2D& canvas);
    void pbRulerYPaint(TCanvas2D& canvas);
    void actResetViewExecute();
    void actShowHideGridExecute();
    void actSetGridBackgroundBlackExecute();
    void actSetGridBackgroundWhiteExecute();
    void actShowHideScaleExecute();
    // Takes one undo step of the document.
    void commit();
    // Wheel rotations and scalings of the selection wait for a key release (or an undo) to
    // become one undo step. False when none were pending.
    bool flushPendingWheelSteps();

    // Filled by the parts that own these operations; each may be empty.
    // The snap target within the radius of a screen point (also keeps the sticky state).
    TSnapSearch snapSearch;
    // Turns the selected shapes about their centre by degrees (positive: clockwise), or scales
    // them by the factor; no undo step, the wheel counts its steps.
    std::function<void(float degrees)> onWheelRotateSelection;
    std::function<void(float factor)> onWheelScaleSelection;
    // Steps the arc tool's radius or semicircle ratio box up (+1) or down (-1).
    std::function<void(int direction)> onArcToolWheelStep;
    // Ctrl+arrow keys: moves the selected shapes by the vector (mm).
    std::function<void(TPointF by)> onNudgeSelection;
    // A right click (press and release at one place) opens the context menus; a middle click
    // deletes the selection.
    std::function<void(TPointF screen)> onCanvasRightClick;
    std::function<void()> onCanvasMiddleClick;
    // The selection-dependent commands and readouts are brought up to date.
    std::function<void()> onRefreshSelectionState;

    // --- line palette (editor_palette.cpp) ---
    // A press on sample box `index` (pbPallet00 ... pbPallet39): chooses, gives the line type to
    // the selection (one undo step) or hides it, as the click asks. True when the palette's
    // context menu is to open at the mouse.
    bool pbPalletMouseDown(int index, TPaletteButton button, bool ctrl);
    void pbPalletDblClick();

    // --- layer commands that ask first (editor_layers.cpp) ---
    void actLayer_DeleteLayerExecute();
    void actLayer_ChangeNameExecute();

    // --- tools ---
    // The pressed tool button's name ("sbSelect", "sbLine", ...).
    const std::string& activeTool() const { return activeTool_; }
    // Presses the tool's button and switches to it; false for an unknown tool.
    bool sbToolsClick(const std::string& toolButton);
    bool isSelectTool() const { return activeTool_ == "sbSelect"; }

    // --- painting ---
    // What the renderer reads; valid while the editor lives and is not changed.
    TRenderScene renderScene() const;
    // The snap search the cursor follows: snapSearch, or without one the sticky point the last
    // mouse move found.
    TSnapSearch cursorSnapSearch() const;

    // --- the window asks ---
    // Called whenever the picture changed: rulersOnly when only the rulers need painting.
    std::function<void(bool rulersOnly)> onRequestRepaint;
    void requestRepaint(bool rulersOnly = false);
    // The system sound for a step that went only part of the way; headless nothing sounds.
    std::function<void()> onBeep;
    void beep();

    // --- export ---
    // The SVG and DXF export command lives in app/, above the editor, which fills this at
    // start-up; it takes the action's name ("actExportAsSVG" or "actExportAsDXF").
    std::function<void(const std::string& action)> exportAsSvgOrDxf;

    // --- language ---
    std::string translate(std::string_view key) const;
    void setLanguage(const std::string& langId);

private:
    void registerCommands();
    void registerViewCommands();
    void setBackgroundMode(bool black);
    // Key rules of the view; true when the key was used.
    bool viewKeyDown(const TKeyEvent& e);
    void registerExportCommands();
    void registerPaletteCommands();
    // Every shape of the document, for the palette's operations over all of them.
    std::vector<THW_Path*> allShapes();
    void registerControls();

    TDialogs& dialogs_;
    const TextLayout* textLayout_;
    std::string activeTool_ = "sbSelect";
};

}  // namespace hw

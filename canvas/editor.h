#pragma once
// The editor: the one object the window, the command line and the tests drive. It owns the
// document, the palette, the options, the translations, the controls' values and the command
// table, and takes the window's events under the window's handler names. Its handlers are
// split by concern over several source files (editor_*.cpp).

#include <functional>
#include <memory>
#include <string>

#include "canvas/canvas2d.h"
#include "canvas/command_table.h"
#include "canvas/controls.h"
#include "canvas/draw_pallet.h"
#include "canvas/hw_options.h"
#include "canvas/input_events.h"
#include "canvas/view_state.h"
#include "common/multi_lang.h"
#include "model/document_controller.h"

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
    TControls controls;
    TCommandTable commands;
    TViewState FView;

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
    // The status line text (`lblStatus`).
    std::string statusLine() const;

    // --- tools ---
    // The pressed tool button's name ("sbSelect", "sbLine", ...).
    const std::string& activeTool() const { return activeTool_; }
    // Presses the tool's button and switches to it; false for an unknown tool.
    bool sbToolsClick(const std::string& toolButton);
    bool isSelectTool() const { return activeTool_ == "sbSelect"; }

    // --- the window asks ---
    // Called whenever the picture changed: rulersOnly when only the rulers need painting.
    std::function<void(bool rulersOnly)> onRequestRepaint;
    void requestRepaint(bool rulersOnly = false);

    // --- language ---
    std::string translate(std::string_view key) const;
    void setLanguage(const std::string& langId);

private:
    void registerCommands();
    void registerControls();

    TDialogs& dialogs_;
    const TextLayout* textLayout_;
    std::string activeTool_ = "sbSelect";
};

}  // namespace hw

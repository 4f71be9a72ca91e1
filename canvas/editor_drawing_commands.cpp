// Commands on the whole drawing or the selection that no tool owns: Clear All, reversing paths,
// arcs made curves, the dimension-line and path-direction toggles, the templates' opacity and the
// palette's digit keys; and the commands of features still to come, in their menus but disabled.

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "canvas/menu_layout.h"
#include "common/dialogs.h"
#include "model/hw_path.h"

namespace hw {

namespace {

constexpr float kOpacityStep = 0.1f;
constexpr float kMinTemplateOpacity = 0.2f;

// Commands whose features come later (the pattern generators too): they are in the menus with
// their captions, greyed.
constexpr std::string_view kLaterCommands[] = {
    "actShowHideTracings",         "actImportRepository",
    "actImportCatalog",            "actExportCatalog",
    "actDesignHelper_GoldenRatio", "actDesignHelper_WhiteSilverRatio",
    "actDrawGoldenSpiral",         "actLeatherSim_RotateImage",
    kMiToParts,
};

}  // namespace

void TEditor::registerDrawingCommands()
{
    const auto some = [this] { return anySelected(); };
    commands.add("actClearAll", nullptr, [this] { actClearAllExecute(); });
    commands.add("actReversePath", "Ctrl+F", [this] { actReversePathExecute(); }, some);
    commands.add("actConvertArcToBezier", nullptr, [this] { actConvertArcToBezierExecute(); }, [this] {
        return std::any_of(PathList().begin(), PathList().end(),
                           [](const auto& s) { return s->FSelected && s->FShapeType == TShapeKind::Arc; });
    });
    commands.add("actShowHideDimensionLines", "F5", [this] { actShowHideDimensionLinesExecute(); });
    commands.add("actLayer_ActivateLayerOfSelectedShape", nullptr, [this] {
        FDocument.activateLayerOfShape(findShapeById(FSelection.FLayerShapeUnderMouse));
    });
    // Submenu holders.
    // The centre-line tool, as its button and key C choose it.
    commands.add("actCenterLine", nullptr, [this] { chooseTool(TToolId::CenterLine); });
    commands.add("actBezierMenu", nullptr, [] {});
    commands.add("actLayer", nullptr, [] {});
    const auto later = [this](const std::string& name) {
        commands.add(name.c_str(), nullptr, [] {}, [] { return false; });
    };
    for (const std::string_view name : kLaterCommands)
        later(std::string(name));
    for (const std::string& name : patternGeneratorCommands())
        later(name);
}

void TEditor::actClearAllExecute()
{
    if (PathList().Count() == 0 || dialogs().askYesNo(translate("OK2RemoveAll")) != TDialogResult::Yes)
        return;
    deselectAll();
    TEdit edit(*this);
    FDocument.FIntersections.Clear();
    PathList().clearTempParams();
    PathList().removeWhere([](const THW_Path&) { return true; });
    edit.changedWholesale();
    edit.commit();
}

void TEditor::actReversePathExecute()
{
    TEdit(*this).changeEach(selectedShapes(true, true), [](THW_Path& s) {
        if (s.FShapeType != TShapeKind::Line && s.FShapeType != TShapeKind::Bezier && s.FShapeType != TShapeKind::Arc)
            return false;
        s.reversePath();
        return true;
    });
}

void TEditor::actConvertArcToBezierExecute()
{
    std::vector<THW_Path*> arcs;
    for (const auto& s : PathList())
        if (s->FSelected && s->FShapeType == TShapeKind::Arc && s->FMandalaID == 0)
            arcs.push_back(s.get());
    if (arcs.empty())
        return;
    TEdit edit(*this);
    for (THW_Path* arc : arcs) {
        edit.changing(*arc);
        // A curve holds up to a quarter turn well: a longer arc is cut into equal pieces of less,
        // the arc itself the last of them.
        for (auto& piece : arc->splitArc()) {
            piece->convertArcToBezier();
            piece->updateId(FDocument.newId());
            piece->FSelected = true;
            piece->FLayerID = arc->FLayerID;
            edit.insertBefore(*arc, std::move(piece));
        }
        arc->convertArcToBezier();
    }
    edit.commit();
}

void TEditor::actShowHideDimensionLinesExecute()
{
    if (!fKeys.allows("F5"))
        return;
    renderFlags.shows.FShowDimensionShapes = !renderFlags.shows.FShowDimensionShapes;
    requestRepaint();
}

bool TEditor::drawingKeyDown(char32_t typed)
{
    if (typed >= U'0' && typed <= U'9') {
        // '1' is the first line type, '0' the tenth.
        pbPalletMouseDown(typed == U'0' ? 9 : static_cast<int>(typed - U'1'), TPaletteButton::Left, false);
        return true;
    }
    if (typed == U'<' || typed == U'>') {
        renderFlags.shows.FShowPathDirec = !renderFlags.shows.FShowPathDirec;
        requestRepaint();
        return true;
    }
    if (typed == U'*') {
        actClearAllExecute();
        return true;
    }
    if (typed == U'+' || typed == U'-') {
        // The thread of the stitching simulator takes the keys while it shows and nothing but
        // its leather is being worked on.
        const bool thread = FOptions.FShowStitchPattern && (!anySelected() || tool_->showsThreadsOverSelection());
        if (!thread) {
            changeTemplateOpacity(typed == U'+' ? kOpacityStep : -kOpacityStep);
            return true;
        }
    }
    return false;
}

void TEditor::changeTemplateOpacity(float step)
{
    TEdit(*this).changeEach(selectedShapes(true, true), [step](THW_Path& s) {
        if (s.FShapeType != TShapeKind::Other)
            return false;
        const float next = std::clamp(s.FOpacity + step, kMinTemplateOpacity, 1.0f);
        if (next == s.FOpacity)
            return false;
        s.FOpacity = next;
        return true;
    });
}

}  // namespace hw

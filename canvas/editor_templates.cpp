// Templates made from the selection and taken apart again, the boundary rectangle round the
// drawing, and the offset support marks of curves.

#include "canvas/editor_templates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "canvas/view.h"
#include "common/dialogs.h"
#include "common/expression_parser.h"
#include "model/draw_palette.h"
#include "model/hw_path.h"
#include "model/path_splitting.h"
#include "model/template_building.h"

namespace hw {

namespace {

// Default text of the margin box, read by marginFrom like any typed reply.
const char* const kMarginPreset = "5";

TShapeMaker shapeMaker(const TEditor& editor)
{
    // The maker keeps a reference to the editor and gives a new shape in its current style.
    return [&editor] { return editor.newShapeInCurrentStyle(); };
}

// Removes the shapes, and with each mandala member the rest of its mandala, together with their
// intersections.
void removeWithMandalas(TEditor& editor, TEdit& edit, const std::vector<THW_Path*>& shapes)
{
    // A mandala id of 0 means the shape belongs to no mandala.
    std::set<int> mandalas;
    std::unordered_set<const THW_Path*> doomed(shapes.begin(), shapes.end());
    for (const THW_Path* s : shapes)
        if (s->FMandalaID != 0)
            mandalas.insert(s->FMandalaID);
    // Every shape sharing a collected mandala id is removed too.
    for (const auto& s : editor.PathList())
        if (s->FMandalaID != 0 && mandalas.count(s->FMandalaID) != 0)
            doomed.insert(s.get());
    if (doomed.empty())
        return;
    // When the text being edited is among the removed shapes, editing is ended before the removal.
    if (editor.renderFlags.tools.FEditingText) {
        const THW_Path* edited = editor.findShapeById(*editor.renderFlags.tools.FEditingText);
        if (edited && doomed.count(edited) != 0) {
            editor.renderFlags.tools.FEditingText.reset();
            editor.editedTextGone();
        }
    }
    edit.remove(doomed);
}

// A new shape in mandala mode becomes a mandala set; otherwise it joins the active layer,
// selected, with its intersections.
void addNewShapes(TEditor& editor, TEdit& edit, std::vector<std::unique_ptr<THW_Path>> shapes)
{
    for (auto& s : shapes) {
        if (editor.renderFlags.tools.FIsMandalaMode) {
            // In mandala mode the shape becomes a set in the current frame and is not marked
            // selected here.
            editor.mandala.createSet(edit, std::move(s), editor.mandala.currentFrame(), true);
            continue;
        }
        s->FSelected = true;
        edit.add(std::move(s));
    }
}

void convertToTemplate(TEditor& editor, bool keepOriginals)
{
    std::vector<THW_Path*> shapes = editor.selectedShapes(false, true);
    if (shapes.empty())
        return;
    // Cleared first, so that only the new template ends up selected.
    editor.deselectAll();
    TEdit edit(editor);
    // Kept originals may be turned round to follow their figure.
    if (keepOriginals)
        for (THW_Path* s : shapes)
            edit.changing(*s);
    std::unique_ptr<THW_Path> made = buildTemplate(shapes, false, true, shapeMaker(editor));
    // When no template can be built, nothing is removed or added; the selection is already
    // cleared.
    if (!made) {
        editor.requestRepaint();
        return;
    }
    if (!keepOriginals)
        removeWithMandalas(editor, edit, shapes);
    std::vector<std::unique_ptr<THW_Path>> added;
    added.push_back(std::move(made));
    addNewShapes(editor, edit, std::move(added));
}

std::optional<double> marginFrom(const std::string& reply)
{
    try {
        // A parse error or a non-finite result gives no value, which the caller turns into a
        // margin of 0.
        const double value = TExpressionParser().ParseExpressionToFloat(reply);
        if (std::isfinite(value))
            return value;
    } catch (const ExpressionError&) {
    }
    return std::nullopt;
}

// What the key types: the character when there is one, else the letter as Shift makes it.
char32_t typedLetter(const TKeyEvent& e)
{
    if (e.keyChar)
        return e.keyChar;
    // Example: key 'J' gives 'J' with Shift and 'j' without.
    if (e.key >= 'A' && e.key <= 'Z')
        return static_cast<char32_t>(e.shift.shift ? e.key : e.key - 'A' + 'a');
    return 0;
}

bool isSelectedOfKind(const TEditor& editor, TShapeKind kind)
{
    const TShapeList& list = editor.PathList();
    return std::any_of(list.begin(), list.end(),
                       [kind](const auto& s) { return s->FSelected && s->FShapeType == kind; });
}

} // namespace

void actConvertToPathExecute(TEditor& editor)
{
    if (!editor.fKeys.allows("F9"))
        return;
    // The originals stay only when the last seen modifiers held Shift.
    convertToTemplate(editor, editor.FView.FLastShiftState.shift);
}

void actConvertACopyToPathExecute(TEditor& editor)
{
    // Shares F9's record: both conversions answer one key press once.
    if (!editor.fKeys.allows("F9"))
        return;
    convertToTemplate(editor, true);
}

void actSeparateTemplateIntoShapesExecute(TEditor& editor)
{
    if (!editor.fKeys.allows("F8"))
        return;
    std::vector<THW_Path*> templates;
    for (THW_Path* s : editor.selectedShapes(true, true))
        if (s->FShapeType == TShapeKind::Other)
            templates.push_back(s);
    if (templates.empty())
        return;
    // selectedShapes gives one member per mandala, so each mandala is split once.
    std::vector<std::unique_ptr<THW_Path>> pieces;
    for (const THW_Path* t : templates)
        splitPathIntoShapes(t->FData, pieces, 1, 0, shapeMaker(editor));
    TEdit edit(editor);
    removeWithMandalas(editor, edit, templates);
    addNewShapes(editor, edit, std::move(pieces));
    // The first-selection mark is reset, since the templates it may name are gone.
    editor.FSelection.FFirstSelection = -1;
}

void btnDrawOuterOffsetEdgeClick(TEditor& editor)
{
    std::vector<THW_Path*> source = editor.selectedShapes(false, false);
    // With nothing selected, the whole drawing is framed.
    if (source.empty())
        for (const auto& s : editor.PathList())
            source.push_back(s.get());
    if (source.empty()) {
        // An empty drawing gets a message.
        editor.dialogs().showMessage(editor.translate("Require1Shape"));
        return;
    }
    const std::optional<TRectF> bounds = shapesBounds(source);
    // Without bounds nothing is drawn and nothing is said.
    if (!bounds)
        return;
    const std::optional<std::string> reply =
        editor.dialogs().inputBox(editor.translate("CaptionMargin"), editor.translate("QMarginBody"), kMarginPreset);
    if (!reply)
        return;
    // Example: bounds (0,0)-(100,50) and reply 5 give corners (-5,-5), (105,-5), (105,55),
    // (-5,55); an unreadable reply gives 0 and a negative one shrinks the frame.
    auto g = static_cast<float>(marginFrom(*reply).value_or(0));
    // A margin past the range of coordinates is no more usable than an unreadable one.
    if (!std::isfinite(bounds->Left - g) || !std::isfinite(bounds->Top - g) || !std::isfinite(bounds->Right + g) ||
        !std::isfinite(bounds->Bottom + g))
        g = 0;
    const TPointF s = bounds->topLeft() - TPointF(g, g);
    const TPointF e = bounds->bottomRight() + TPointF(g, g);
    const TLinePen pen = editor.FPalette.entryPen(kBoundaryPaletteIndex);
    std::vector<std::unique_ptr<THW_Path>> lines;
    // The first corner is repeated so the four lines close the rectangle.
    const TPointF corners[] = {s, {e.x, s.y}, e, {s.x, e.y}, s};
    for (int i = 0; i < 4; ++i) {
        // Each line takes the boundary palette entry's pen.
        auto line = std::make_unique<THW_Path>(pen.palletIndex, pen.color, pen.thickness, pen.dash, -1);
        line->drawLinePath(corners[i], corners[i + 1]);
        lines.push_back(std::move(line));
    }
    // With their intersections, so that the trim tool and the snap see where they meet.
    TEdit edit(editor);
    for (auto& line : lines)
        edit.add(std::move(line));
}

void actShowHideBezierOffsetSupportLinesExecute(TEditor& editor)
{
    TEdit edit(editor);
    for (const auto& s : editor.PathList()) {
        if (s->FSelected && s->FShapeType == TShapeKind::Bezier) {
            // Each selected curve flips on its own and is recorded before the change.
            edit.restyled(*s);
            s->FShowBezierOffsetSupport = !s->FShowBezierOffsetSupport;
        }
    }
}

void clearAllBezierOffsetSupport(TEditor& editor)
{
    TEdit edit(editor);
    for (const auto& s : editor.PathList()) {
        if (s->FShapeType == TShapeKind::Bezier && s->FShowBezierOffsetSupport) {
            edit.restyled(*s);
            s->FShowBezierOffsetSupport = false;
        }
    }
}

bool templateFKeyDown(TEditor& editor, const TKeyEvent& e)
{
    // Only F8, F9 and F10 are handled, and never with Ctrl or Alt.
    if (e.key != vkF8 && e.key != vkF9 && e.key != vkF10)
        return false;
    if (e.shift.ctrl || e.shift.alt)
        return false;
    // Keys with Shift may be the tool's own gesture.
    if (e.shift.shift && editor.tool().takesShiftedKeys())
        return false;
    if (e.key == vkF8) {
        actSeparateTemplateIntoShapesExecute(editor);
    } else if (e.key == vkF9) {
        // Cleared, so F9 from the keyboard removes the originals even with Shift held.
        editor.FView.FLastShiftState = {};
        actConvertToPathExecute(editor);
    } else {
        // F10 keeps the originals.
        actConvertACopyToPathExecute(editor);
    }
    return true;
}

bool offsetSupportKeyDown(TEditor& editor, const TKeyEvent& e)
{
    if (e.shift.ctrl || e.shift.alt)
        return false;
    const char32_t typed = typedLetter(e);
    if (typed == U'j')
        actShowHideBezierOffsetSupportLinesExecute(editor);
    else if (typed == U'J')
        clearAllBezierOffsetSupport(editor);
    else
        return false;
    return true;
}

void registerTemplateCommands(TEditor& editor)
{
    TEditor& e = editor;
    // The conversion commands are enabled while anything is selected.
    const auto some = [&e] { return e.anySelected(); };
    e.commands.add(
        "actConvertToPath", "F9", [&e] { actConvertToPathExecute(e); }, some);
    e.commands.add(
        "actConvertACopyToPath", "F10", [&e] { actConvertACopyToPathExecute(e); }, some);
    e.commands.add(
        "actSeparateTemplateIntoShapes", "F8", [&e] { actSeparateTemplateIntoShapesExecute(e); },
        [&e] { return isSelectedOfKind(e, TShapeKind::Other); });
    // This command has no shortcut and no enabling test.
    e.commands.add("actDrawBoundary", nullptr, [&e] { btnDrawOuterOffsetEdgeClick(e); });
    e.commands.add(
        "actShowHideBeizerOffsetSupportLInes", nullptr, [&e] { actShowHideBezierOffsetSupportLinesExecute(e); },
        [&e] { return isSelectedOfKind(e, TShapeKind::Bezier); });
}

} // namespace hw

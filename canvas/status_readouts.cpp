/*
 * Builds the status line text and the selection readout labels under the canvas, every word
 * fetched by key through translatedPhrase or translate. refreshSelectionReadouts runs after a
 * selection change and reportShape after a click; both write the same TSelectionReadouts, and each
 * leaves some labels untouched, so one call's text can stay until the other overwrites or clears
 * it.
 */
#include "canvas/status_readouts.h"

#include <algorithm>
#include <cmath>

#include "canvas/view.h"
#include "common/alpha_color.h"
#include "common/multi_lang.h"
#include "common/number_format.h"
#include "model/draw_palette.h"
#include "model/hw_path.h"

namespace hw {

namespace {

bool isMeasuredType(const THW_Path& shape)
{
    const TShapeKind t = shape.FShapeType;
    // Only these four kinds count toward the total length; dots, holes, text and other shapes are
    // left out.
    return t == TShapeKind::Bezier || t == TShapeKind::Line || t == TShapeKind::Ellipse || t == TShapeKind::Arc;
}

std::string fixed2(double v)
{
    return formatFixed(v, 2);
}

std::string paletteAndColor(const THW_Path& shape, const TLinePalette& palette, const TTranslate& translate)
{
    std::string text;
    const int entry = palette.paletteEntryOfShape(shape);
    // A negative entry means the shape has no palette entry; the shown number is one-based, so
    // entry 0 reads 1.
    if (entry >= 0)
        text += "; " + translatedPhrase(translate, "ReadoutPalette", {formatInt(entry + 1)});
    return text + "; " + translatedPhrase(translate, "ReadoutColor", {colorToHex(shape.FColor)});
}

}  // namespace

std::string truncatedReadout(double v)
{
    // Cut at the hundredths of the value as written, not of its binary approximation: 0.29 is
    // held as 0.28999999 and must not read 0.28.
    double hundredths = v * 100;
    const double nearest = std::nearbyint(hundredths);
    // The tolerance grows with the value, with a floor of 1e-6 hundredths; 12.349 gives 1234.9,
    // far from 1235, so it is cut to 1234 and reads 12.34.
    if (std::fabs(hundredths - nearest) <= 1e-6 * std::max(1.0, std::fabs(hundredths)))
        hundredths = nearest;
    double cut = std::trunc(hundredths);
    if (cut == 0)
        cut = 0;  // no "-0"
    return formatGeneral15(cut / 100);
}

std::string pendingWheelStepsText(const TViewState& view, const TTranslate& translate)
{
    std::string text;
    if (view.FRequireSnapshotRotate != 0)
        text = translatedPhrase(translate, "PendingRotate", {formatInt(view.FRequireSnapshotRotate)});
    if (view.FRequireSnapshotScale != 0) {
        if (!text.empty())
            text += "; ";
        text += translatedPhrase(translate, "PendingScale", {formatInt(view.FRequireSnapshotScale)});
    }
    return text;
}

std::string statusLineText(const TViewState& view, const TTranslate& translate)
{
    const TPointF pos = view.FStickyExists ? view.FStickyPoint : screenToWorld(view, view.FLastMousePos);
    std::string text = translatedPhrase(translate, "StatusScalePos",
                              {truncatedReadout(view.FScale.x), truncatedReadout(pos.x), truncatedReadout(pos.y)});
    const std::string pending = pendingWheelStepsText(view, translate);
    // Pending wheel steps take the place of the sticky note; the note shows only when none are
    // pending.
    if (!pending.empty())
        text += ";  " + pending;
    else if (view.FStickyExists)
        text += translatedPhrase(translate, "StatusSticky");
    return text;
}

void refreshSelectionReadouts(TSelectionReadouts& labels, const std::vector<THW_Path*>& selected,
                              const TLinePalette& palette, const TTranslate& translate)
{
    int measured = 0;
    double total = 0;
    for (const THW_Path* shape : selected) {
        if (isMeasuredType(*shape)) {
            ++measured;
            total += shape->calcTotalLength();
        }
    }
    // Two or more measured shapes show a total; exactly one clears only the total and keeps what
    // reportShape wrote; with none, every label is cleared and the last selected shape with a
    // palette entry, walking backwards, fills lblRange. If no shape has an entry, all labels stay
    // empty.
    if (measured >= 2) {
        labels.lblTotalLength = translatedPhrase(translate, "TotalLengthReadout", {fixed2(total)}) + "  ";
    } else if (measured == 1) {
        labels.lblTotalLength.clear();
    } else {
        labels.clear();
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
            const THW_Path& shape = **it;
            if (palette.paletteEntryOfShape(shape) < 0)
                continue;
            labels.lblRange = translatedPhrase(translate, "ReadoutID", {formatInt(shape.FID)}) +
                              paletteAndColor(shape, palette, translate);
            break;
        }
    }
}

void reportShape(TSelectionReadouts& labels, const THW_Path& shape, int selectionCount, const TLinePalette& palette,
                 const TTranslate& translate)
{
    labels.lblID.clear();
    // The count includes the clicked shape: two selected before it read 3.
    if (selectionCount > 0)
        labels.lblID = translatedPhrase(translate, "ReadoutSel", {formatInt(selectionCount + 1)}) + " ";
    labels.lblID += translatedPhrase(translate, "ReadoutID", {formatInt(shape.FID)}) + "  ";

    const double length = shape.calcTotalLength();
    if (shape.FShapeType != TShapeKind::Ellipse) {
        labels.lblRange = translatedPhrase(translate, "ReadoutRange",
                                           {fixed2(shape.FStartPt.x), fixed2(shape.FStartPt.y), fixed2(shape.FEndPt.x),
                                            fixed2(shape.FEndPt.y)}) +
                          "  ";
        if (shape.FShapeType != TShapeKind::Arc) {
            labels.lblLength = translatedPhrase(translate, "ReadoutLength", {fixed2(length)}) + "  ";
        } else {
            // An arc shows its radii, its sweep's magnitude to one decimal and then its length.
            labels.lblLength = translatedPhrase(translate, "ReadoutArc",
                                                {fixed2(shape.FWidth), fixed2(shape.FHeight),
                                                 formatFixed(std::fabs(shape.FSweepAngle), 1)}) +
                               " " + translate("rounddist") + fixed2(length) + "mm  ";
        }
    } else {
        // Width and height within 0.01 of each other count as one circle and show one diameter.
        const bool circular = std::fabs(shape.FWidth - shape.FHeight) <= 0.01f;
        const std::string diameter =
            circular ? fixed2(shape.FWidth) : "(" + fixed2(shape.FWidth) + "mm, " + fixed2(shape.FHeight) + "mm)";
        labels.lblLength = translate("diameter") + diameter + " " + translate("rounddist") + fixed2(length) + "mm  ";
        // An ellipse has no range of its own; starting afresh keeps the palette text from piling
        // up on whatever the previous shape left there.
        labels.lblRange.clear();
    }
    // Appended in both branches, after the range or onto the just cleared label.
    labels.lblRange += paletteAndColor(shape, palette, translate);
}

}  // namespace hw

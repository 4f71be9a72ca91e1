/*
 * Turns a hole shape into the outline a pricking iron punches, together with its stitch in and out
 * points. createStitchPath picks the builder from the iron's blade letter. Each builder resets the
 * shape through beginHole. Blade holes are drawn around the origin and placed with holeFrame;
 * round holes are drawn in place. calcStitchInOutPos then sets the thread's entry and exit in a
 * frame turned by the hole's rotation plus bladeSlant. regenerateAllHoles rebuilds every hole with
 * an iron from its stored centre, rotation, inversion and iron.
 */
#include "stitching/hole_builders.h"

#include "model/shape_list.h"

namespace hw {

namespace {

// Degrees to radians, the value of pi over 180.
constexpr double kDegreesToRadians = 0.017453292519943295;

// Diamond and French blades lean one way, or the other when the iron is reversed.
double bladeSlant(const TPrickingIron* iron, bool inverted)
{
    if (!iron)
        return 0;
    // An iron with FAngle 30 turns the frame by -30 degrees, or by +30 when reversed.
    return inverted ? double(iron->FAngle) : -double(iron->FAngle);
}

TMatrix holeFrame(TPointF center, double degrees)
{
    // Maps the hole's own frame, centred on the origin, onto the drawing: turned by the given
    // degrees and moved to center.
    return TMatrix::rotation(degrees * kDegreesToRadians) * TMatrix::translation(center.x, center.y);
}

void addAxisCross(TPathData& data, float rulerLen, TPointF at = {})
{
    // The negated test makes zero, negative values and NaN all skip the cross.
    if (!(rulerLen > 0))
        return;
    data.MoveTo(at + TPointF(-rulerLen, 0));
    data.LineTo(at + TPointF(rulerLen, 0));
    data.MoveTo(at + TPointF(0, -rulerLen));
    data.LineTo(at + TPointF(0, rulerLen));
}

void beginHole(THW_Path& path, TPointF pt, const std::shared_ptr<TPrickingIron>& iron, std::string_view letter,
               float rotation)
{
    // Resets the properties the builders rely on, and empties FData so that they append to a clean
    // path.
    path.resetBoundary();
    path.FDash = TStrokeDash::Solid;
    path.FCenter = pt;
    path.FRotation = rotation;
    path.FShapeType = TShapeKind::Hole;
    path.FStitchType = letter;
    path.FPrickingIron = iron;
    // The size comes from the iron; setAsRoundHole replaces it afterwards.
    path.FWidth = iron->FWidth;
    path.FHeight = iron->FHeight;
    path.FData.Clear();
}

// The diamond, French and flat outlines: built in the hole's frame, then placed. A blade of no
// width is one segment, so that the hole exports as a single line.
void buildBladeHole(THW_Path& path, bool diamond, double degrees, float rulerLen)
{
    const float w = path.FWidth;
    const float h = path.FHeight;
    TPathData& data = path.FData;
    addAxisCross(data, rulerLen);
    // Only an exactly zero width takes this branch.
    if (w == 0) {
        data.MoveTo({0, -h / 2});
        data.LineTo({0, h / 2});
    } else if (diamond) {
        data.MoveTo({0, -h / 2});
        data.LineTo({w / 2, 0});
        data.LineTo({0, h / 2});
        data.LineTo({-w / 2, 0});
        data.LineTo({0, -h / 2});
    } else {
        data.MoveTo({-w / 2, -h / 2});
        data.LineTo({w / 2, -h / 2});
        data.LineTo({w / 2, h / 2});
        data.LineTo({-w / 2, h / 2});
        data.LineTo({-w / 2, -h / 2});
    }
    // Moves the outline, axis cross included, into the hole's frame.
    data.ApplyMatrix(holeFrame(path.FCenter, degrees));
    calcStitchInOutPos(path);
    path.resetBoundary();
}

void setAsSlantedHole(THW_Path& path, TPointF pt, const std::shared_ptr<TPrickingIron>& iron, bool IsInverted,
                      float rotation, float rulerLen, std::string_view letter)
{
    if (!iron)
        return;
    beginHole(path, pt, iron, letter, rotation);
    path.FStitchInversed = IsInverted;
    // Only the diamond letter draws the diamond shape. French holes use the rectangle and differ
    // from flat ones in their slant and stitch points.
    buildBladeHole(path, letter == kBladeDiamond, double(rotation) + bladeSlant(iron.get(), IsInverted),
                   rulerLen);
}

}  // namespace

void setAsDiamondHole(THW_Path& path, TPointF pt, const std::shared_ptr<TPrickingIron>& PrickingIron,
                      bool IsInverted, float rotation, float rulerLen)
{
    setAsSlantedHole(path, pt, PrickingIron, IsInverted, rotation, rulerLen, kBladeDiamond);
}

void setAsFrenchHole(THW_Path& path, TPointF pt, const std::shared_ptr<TPrickingIron>& PrickingIron,
                     bool IsInverted, float rotation, float rulerLen)
{
    setAsSlantedHole(path, pt, PrickingIron, IsInverted, rotation, rulerLen, kBladeFrench);
}

void setAsFlatHole(THW_Path& path, TPointF pt, const std::shared_ptr<TPrickingIron>& PrickingIron,
                   float rotation, float rulerLen)
{
    if (!PrickingIron)
        return;
    beginHole(path, pt, PrickingIron, kBladeFlat, rotation);
    buildBladeHole(path, false, rotation, rulerLen);
}

void setAsRoundHole(THW_Path& path, TPointF pt, const std::shared_ptr<TPrickingIron>& PrickingIron,
                    float rotation, float rulerLen)
{
    if (!PrickingIron)
        return;
    beginHole(path, pt, PrickingIron, kBladeRound, rotation);
    // The diameter is the iron's width and its height is not used, so both sides become 2r, that
    // is the width.
    const float r = PrickingIron->FWidth / 2;
    path.FWidth = 2 * r;
    path.FHeight = 2 * r;
    // A circle looks the same at every rotation, so it is built in place, axis-aligned.
    addAxisCross(path.FData, rulerLen, pt);
    path.FData.AddEllipse(TRectF(pt - TPointF(r, r), pt + TPointF(r, r)));
    calcStitchInOutPos(path);
}

void calcStitchInOutPos(THW_Path& path)
{
    const float w = path.FWidth;
    const float h = path.FHeight;
    TPointF in, out;
    // The offsets are in the hole's unturned frame, with y a fraction of half the height. For a
    // diamond 2 wide and 4 high, in is (0.3, -1.3) and out is (-0.3, 1.3).
    if (path.FStitchType == kBladeRound) {
        in = {0, -0.75f * h / 2};
        out = {0, 0.75f * h / 2};
    } else if (path.FStitchType == kBladeDiamond) {
        in = {0.15f * w, -0.65f * h / 2};
        out = {-0.15f * w, 0.65f * h / 2};
    } else if (path.FStitchType == kBladeFrench) {
        in = {0.15f * w, -0.75f * h / 2};
        out = {-0.15f * w, 0.75f * h / 2};
    } else {
        in = {0.05f * w, -0.75f * h / 2};
        out = {-0.05f * w, 0.75f * h / 2};
    }
    // The slant comes from the iron for every kind; flat and round irons normally have none.
    const TMatrix frame =
        holeFrame(path.FCenter, double(path.FRotation) + bladeSlant(path.FPrickingIron.get(), path.FStitchInversed));
    path.FStitchIn = frame.map(in);
    path.FStitchOut = frame.map(out);
}

void createStitchPath(THW_Path& path, TPointF center, bool IsInverted,
                     const std::shared_ptr<TPrickingIron>& APrickingIron, float rotation, float rulerLen)
{
    if (!APrickingIron)
        return;
    // Hold our own reference: the caller may have passed the hole's own iron pointer.
    const std::shared_ptr<TPrickingIron> iron = APrickingIron;
    const std::string& letter = iron->FBladeType;
    if (letter == kBladeDiamond)
        setAsDiamondHole(path, center, iron, IsInverted, rotation, rulerLen);
    else if (letter == kBladeFrench)
        setAsFrenchHole(path, center, iron, IsInverted, rotation, rulerLen);
    else if (letter == kBladeFlat)
        setAsFlatHole(path, center, iron, rotation, rulerLen);
    else if (letter == kBladeRound)
        setAsRoundHole(path, center, iron, rotation, rulerLen);
    // These fields are set after the builder has run, so they override what beginHole left for the
    // centre and rotation.
    path.FStartPt = center;
    path.FCenter = center;
    path.FThickness = 1.0f;
    path.FPrickingIron = iron;
    path.FLine_param_a = 0;
    path.FLine_param_b = 0;
    path.FIsVerticalLine = false;
    path.FIsHorizontalLine = false;
    path.FRotation = rotation;
}

void regenerateAllHoles(const TShapeList& shapes)
{
    for (const auto& shape : shapes) {
        if (shape->FShapeType != TShapeKind::Hole || !shape->FPrickingIron)
            continue;
        // Rebuilt with a ruler length of 0, so addAxisCross draws no cross; shapes without an iron
        // were skipped above.
        createStitchPath(*shape, shape->FCenter, shape->FStitchInversed, shape->FPrickingIron, shape->FRotation, 0);
    }
}

}  // namespace hw

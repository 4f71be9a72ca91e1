#pragma once
// Mandala mode's geometry and settings. A centre C and N sections divide the plane into N equal
// wedges, wedge i starting at the direction 360/N * i + R degrees (from +x, y down, so that a
// positive turn is clockwise on screen). A mandala is N linked copies of one shape, one per
// wedge, each the first turned by a whole number of wedges about C.

#include <optional>
#include <string_view>
#include <vector>

#include "common/geometry_types.h"

namespace hw {

class TControls;
class THW_Path;

inline constexpr int kMinMandalaSections = 2;
inline constexpr int kMaxMandalaSections = 36;
// A circle whose centre lies this close to C becomes N arcs instead of N circles.
inline constexpr float kMandalaCentreReach = 0.1f;

// The centre, the number of sections and the rotation of a mandala.
struct TMandalaFrame {
    TPointF centre;
    int sections = 6;
    float rotation = 0;

    // Degrees of one wedge.
    float wedge() const { return 360.0f / static_cast<float>(sections); }
};

// What mandala mode keeps between events, besides the boxes of its tab; the paint reads it.
struct TMandalaState {
    // The centre C of new sets.
    TPointF FLastMandalaCenter;
    // Length of the radial guides, mm.
    float FLastMandalaSectionLength = 1000;
    // The guide circles' values (radii before the multiplier) and the multiplier.
    std::vector<float> FMandala_Circle_Guides;
    float FMandala_Circle_Factor = 1;
    // C follows the mouse until the next left release.
    bool FIsMandalaCenterChangeMode = false;
};

// The wedge of `p`: the first i of 0 ... N-2 whose two boundary directions both lie at most one
// wedge from the direction of p - C; N-1 otherwise.
int mandalaSectionOf(const TMandalaFrame& frame, TPointF p);

// `p` turned about C by `sections` wedges (may be negative).
TPointF turnBySections(const TMandalaFrame& frame, int sections, TPointF p);

// The point that decides a shape's wedge: the start of a line, curve or arc, else the centre.
TPointF mandalaReferencePoint(const THW_Path& shape);

// The frame a member was made with.
TMandalaFrame frameOf(const THW_Path& member);

// A circle lying on C: made into N arcs rather than N circles.
bool isCircleOnMandalaCentre(const THW_Path& shape, TPointF centre);

// The guide circle values of the template text: commas count as spaces, items that are not a
// number above 0 are skipped; with `relative` each value is the running sum of the items so far.
std::vector<float> parseMandalaCircleGuides(std::string_view text, bool relative);

// The frame of new sets: the current centre, and the section count and angle of the tab's boxes.
TMandalaFrame mandalaFrame(const TMandalaState& state, const TControls& controls);

// The angle in radians of guide ray `j` of 2N from the centre: wedge boundaries and wedge middles
// alternate.
double mandalaGuideAngle(const TMandalaFrame& frame, int j);

// Snap points of the guides: on every guide circle, at every wedge boundary and wedge middle.
std::vector<TPointF> mandalaGuidePoints(const TMandalaFrame& frame, const TMandalaState& state);

// The shape reflected across the middle line of wedge `section`; false (unchanged) for kinds
// that are not mirrored (only lines, curves, circles and arcs are).
bool mirrorInMandalaSection(THW_Path& shape, const TMandalaFrame& frame, int section);

}  // namespace hw

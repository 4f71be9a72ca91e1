#pragma once
// Joining shapes into one free-form outline (a template, type OTHER): touching lines, curves and
// arcs become one figure, each group its own set of figures. The editor's conversion commands,
// the repository and the generators build their templates here.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/path_splitting.h"

namespace hw {

class THW_Path;

// Ends closer than this join into one figure.
inline constexpr float kTemplateJoinDistance = 0.2f;

// The path text of one shape, numbers with four decimals: "M" with the start point unless
// `continuing` a figure, then one "L" or "C" part per piece. A circle runs clockwise from its
// leftmost point in four quarter curves and, with `close`, ends with "z ". Shapes that are not
// lines, curves, arcs or circles give their outline's text as it stands.
std::string shapeToPathText(const THW_Path& shape, bool continuing, bool close);

// The path text of the shapes joined (see buildTemplate), or nothing when no shape gives any.
// Shapes are reversed in place where a figure runs through them backwards; `shapes` is emptied
// and refilled with the shapes used, in the order used (templates and dimension lines are
// dropped from it and take no part).
std::optional<std::string> templatePathText(std::vector<THW_Path*>& shapes, bool close);

// One OTHER shape (made by `newShape`, so with its pen and id) whose outline joins `shapes`:
// per group, then for the ungrouped ones, chains of lines, curves and arcs of one pen whose ends
// meet within kTemplateJoinDistance become one figure, closed with "z" when `close` and the chain
// ends where it began. With `moveToOrigin` the outline's top-left corner is moved to (0, 0).
// Nothing when no shape gives any outline; `shapes` as for templatePathText.
std::unique_ptr<THW_Path> buildTemplate(std::vector<THW_Path*>& shapes, bool moveToOrigin, bool close,
                                        const TShapeMaker& newShape);

} // namespace hw

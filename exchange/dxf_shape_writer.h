#pragma once
// DXF entities of one shape, for either writer, and the plain DXF R12 text list: LINE and
// CIRCLE entities on one layer, with three decimals.

#include <string>
#include <string_view>
#include <vector>

#include "common/geometry_types.h"

namespace hw {

class TDXFR14Writer;
class THW_Path;

// The layer every R12 entity goes on.
inline constexpr const char* kDxfR12Layer = "Layer1";

// Header, the layer table and the start of the entities.
void appendDxfR12Header(std::vector<std::string>& lines);
void appendDxfR12Footer(std::vector<std::string>& lines);
// With FlipYAixis every y is negated (DXF's y axis points up).
void appendDxfR12Line(std::vector<std::string>& lines, std::string_view layer, TPointF p1, TPointF p2, bool FlipYAixis);
void appendDxfR12Circle(std::vector<std::string>& lines, std::string_view layer, TPointF centre, double radius,
                        bool FlipYAixis);

// Writes the shape into exactly one of the two targets. The R12 list gets LINE entities along
// the flattened outline, closing edges included, where it has no CIRCLE for the shape; the R14 writer gets the shape's
// own geometry on the layer named by its palette index.
void addToDXF(const THW_Path& shape, std::vector<std::string>* DxfR12, TDXFR14Writer* DxfR14, bool ConvertHolesToDots,
              float DotSize, std::string_view LayerName, bool FlipYAixis);

}  // namespace hw

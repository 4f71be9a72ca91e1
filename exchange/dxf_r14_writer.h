#pragma once
// DXF R14 (AC1014) for cutting machines and CAD programs: a HEADER with the version, the LTYPE
// and LAYER tables of what the entities use, and the entities. The drawing's y axis points
// down and DXF's up, so every y the writer receives is negated. Entities carry the subclass
// markers (100/AcDb...) without which readers of R13 and later files refuse curves.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/geometry_types.h"
#include "common/result.h"
#include "common/stroke_dash.h"

namespace hw {

class TPathData;

// Colour number "by layer": the entity carries no colour of its own.
inline constexpr int kDxfColorByLayer = 256;

// An entity's line type, named by a shape's dash or given by name.
class TDxfLineType {
public:
    // Solid is "CONTINUOUS"; the other dashes have "FMX_..." types with their patterns.
    TDxfLineType(TStrokeDash dash);
    // Upper-cased; a type the writer has not seen before gets no pattern.
    TDxfLineType(std::string_view name);
    TDxfLineType(const std::string& name) : TDxfLineType(std::string_view(name)) {}
    TDxfLineType(const char* name) : TDxfLineType(std::string_view(name)) {}

    const std::string& name() const { return name_; }
    // Element lengths, positive for dashes and negative for gaps; none for a bare name.
    const std::optional<std::vector<double>>& pattern() const { return pattern_; }

private:
    std::string name_;
    std::optional<std::vector<double>> pattern_;
};

// Names compare without regard to case, and the tables list them in that order.
struct DxfNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class TDXFR14Writer {
public:
    TDXFR14Writer();

    // Forgets every entity, layer and line type; layer "0" and "CONTINUOUS" stay registered.
    void Clear();

    // Without a line type no group 6 is written. ColorACI 256 writes no group 62.
    void AddLine(TPointF P1, TPointF P2, std::string_view Layer, int ColorACI,
                 const std::optional<TDxfLineType>& lineType = std::nullopt);
    void AddCircle(TPointF Center, double Radius, std::string_view Layer, int ColorACI,
                   const std::optional<TDxfLineType>& lineType = std::nullopt);
    // Nothing for a degenerate ellipse. The major axis follows the longer radius, so the ratio
    // DXF stores stays within (0, 1] for tall ellipses too.
    void AddEllipse(TPointF Center, double Rx, double Ry, double RotationDeg, std::string_view Layer, int ColorACI,
                    const std::optional<TDxfLineType>& lineType = std::nullopt);
    // A cubic Bezier: start, control next to the start, control next to the end, end.
    void AddBezierSpline(TPointF P0, TPointF P1, TPointF P2, TPointF P3, std::string_view Layer, int ColorACI,
                         const std::optional<TDxfLineType>& lineType = std::nullopt);
    // The arc about Center between PtA and PtB whose counter-clockwise sweep (DXF's y up) comes
    // closest to AbsSweepDeg, whichever way the shape was drawn. Nothing when both points lie
    // on the centre or the sweep is a whole number of turns; the layer is listed all the same.
    void AddArcCenterTwoPointsAbsSweep(TPointF Center, TPointF PtA, TPointF PtB, double AbsSweepDeg,
                                       std::string_view Layer, int ColorACI, const TDxfLineType& lineType,
                                       double AngleTolDeg, double RadiusTol);
    // LINE and SPLINE entities along the path; a curve missing points ends the walk.
    void AddPathData(const TPathData& Path, std::string_view Layer, int ColorACI,
                     const std::optional<TDxfLineType>& lineType = std::nullopt);

    // The whole file, one group code or value a line.
    std::vector<std::string> fileLines() const;
    // Lines end with CR LF; the file is replaced only once complete. Errors name the file.
    Status SaveToFile(const std::filesystem::path& FileName) const;

    const std::vector<std::string>& entities() const { return FEntities; }
    const std::set<std::string, DxfNameLess>& layers() const { return FLayers; }
    const std::set<std::string, DxfNameLess>& linetypes() const { return FLinetypes; }

private:
    std::string registerLayer(std::string_view layer);
    std::string registerLinetype(const TDxfLineType& lineType);
    void put(int code, std::string value);
    void putNumber(int code, double value);
    void beginEntity(const char* entity, const std::string& layer, int colorAci,
                     const std::optional<TDxfLineType>& lineType);
    void putPoint(int xCode, TPointF p);
    void endEntity();
    void spline(TPointF P0, TPointF P1, TPointF P2, TPointF P3, const std::string& layer, int colorAci,
                const std::optional<TDxfLineType>& lineType);
    void line(TPointF P1, TPointF P2, const std::string& layer, int colorAci,
              const std::optional<TDxfLineType>& lineType);

    std::vector<std::string> FEntities;
    std::set<std::string, DxfNameLess> FLayers;
    std::set<std::string, DxfNameLess> FLinetypes;
    std::map<std::string, std::vector<double>, DxfNameLess> FLTypeDef;
};

}  // namespace hw

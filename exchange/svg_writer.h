#pragma once
// SVG at true size, one user unit per millimetre: the document frame and the element of each
// shape, for cutting machines and vector editors.

#include <string>

#include <pugixml.hpp>

#include "common/alpha_color.h"
#include "common/geometry_types.h"

namespace hw {

class THW_Path;

// Coordinates and lengths of SVG and DXF R12 files: fixed decimals, "." whatever the locale,
// and never "-0.000".
std::string formatExportFixed(double value, int decimals);

// The stroke of a shape written alone: its colour keyword when it has one, else "#RRGGBB".
std::string svgColorText(TAlphaColor color);
// "#RRGGBB", for paths joined from several shapes.
std::string svgHexColor(TAlphaColor color);
// SVG readers take eight hex digits as RRGGBBAA or not at all, so a translucent stroke carries
// its alpha in "stroke-opacity" instead.
void setSvgStroke(pugi::xml_node node, TAlphaColor color, const std::string& colorText, float thickness);

// Appends the shape's element to `svgNode`. Holes become circles of radius DotSize when asked.
void addToSVG(const THW_Path& shape, pugi::xml_node svgNode, bool ConvertHolesToDots, float DotSize);

// The shape's piece of a joined path's "d" text; Skip_M leaves out the move to its start.
// Lines, curves and arcs contribute drawing commands, other types only the move.
std::string ToSVG_path(const THW_Path& shape, bool Skip_M);

// "stroke-dasharray" in millimetres, when the shape's dash is exported at all.
void setDashArrayForSVG(const THW_Path& shape, pugi::xml_node node);

// The document frame: the "svg" root sized to `bounds`, its "desc" and the "g" every shape
// element goes into.
class TSvgDocument {
public:
    explicit TSvgDocument(const TRectF& bounds);
    TSvgDocument(const TSvgDocument&) = delete;
    TSvgDocument& operator=(const TSvgDocument&) = delete;

    pugi::xml_node group() const { return group_; }
    // The file's bytes: UTF-8 with an XML declaration, indented.
    std::string text() const;

private:
    pugi::xml_document doc_;
    pugi::xml_node group_;
};

}  // namespace hw

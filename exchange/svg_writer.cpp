/*
 * Writes shapes as SVG elements at one user unit per millimetre and frames them in a document.
 * addToSVG picks an element for each shape kind and strokes it through setDashArrayForSVG and
 * setSvgStroke. ToSVG_path gives the "d" pieces that callers join into one path. TSvgDocument
 * builds the root, its description and the group that receives the elements, and text() serialises
 * the whole tree. Numbers pass through formatExportFixed, so no locale separator or negative zero
 * reaches the file.
 */
#include "exchange/svg_writer.h"

#include <memory>
#include <vector>

#include "common/ascii_text.h"
#include "common/number_format.h"
#include "common/version.h"
#include "model/hw_path.h"

namespace hw {

namespace {

constexpr const char* kSvgNamespace = "http://www.w3.org/2000/svg";

// Three decimals: a thousandth of a user unit, that is of a millimetre.
std::string mm(double v)
{
    return formatExportFixed(v, 3);
}

std::string hexByte(std::uint8_t b)
{
    return {kUpperHexDigits[b >> 4], kUpperHexDigits[b & 0x0F]};
}

// Arc pieces are cut short enough for one curve each; four decimals keep their joints tight.
std::string arcPoint(TPointF p)
{
    return formatExportFixed(p.x, 4) + "," + formatExportFixed(p.y, 4);
}

std::string point(TPointF p)
{
    return mm(p.x) + "," + mm(p.y);
}

void setAttribute(pugi::xml_node node, const char* name, const std::string& value)
{
    node.append_attribute(name).set_value(value.c_str());
}

// One cubic curve from the start point through both control points to the end, unfilled, with the
// shape's dash and stroke.
void addBezierElement(const THW_Path& shape, pugi::xml_node parent)
{
    pugi::xml_node path = parent.append_child("path");
    setAttribute(path, "d",
                 "M" + point(shape.FStartPt) + " C" + point(shape.FBezierCp1) + " " + point(shape.FBezierCp2) + " " +
                     point(shape.FEndPt));
    setAttribute(path, "fill", "none");
    setDashArrayForSVG(shape, path);
    setSvgStroke(path, shape.FColor, svgColorText(shape.FColor), shape.FThickness);
}

// The shape's stored path data goes out as it is, so this serves any kind whose drawn outline is
// already held there.
void addOutlineElement(const THW_Path& shape, pugi::xml_node parent)
{
    pugi::xml_node path = parent.append_child("path");
    setAttribute(path, "d", shape.FData.Data());
    setAttribute(path, "fill", "none");
    setDashArrayForSVG(shape, path);
    setSvgStroke(path, shape.FColor, svgColorText(shape.FColor), shape.FThickness);
}

// pugixml hands the serialised document over in chunks; each is appended, so text holds the whole
// file once save returns.
class StringWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

}  // namespace

std::string formatExportFixed(double value, int decimals)
{
    std::string s = formatFixed(value, decimals);
    // Drops the sign of a value that rounds to zero: -0.0004 at three decimals formats as
    // "-0.000", with only '0' and '.' after the '-', so it becomes "0.000", while "-0.001" keeps
    // its sign.
    if (!s.empty() && s.front() == '-' && s.find_first_not_of("0.", 1) == std::string::npos)
        s.erase(0, 1);
    return s;
}

std::string svgHexColor(TAlphaColor color)
{
    return "#" + hexByte(colorRed(color)) + hexByte(colorGreen(color)) + hexByte(colorBlue(color));
}

std::string svgColorText(TAlphaColor color)
{
    const std::string text = colorToText(color);
    // Named colours pass through; a '#' form is rebuilt as six hex digits, and setSvgStroke
    // carries any alpha in stroke-opacity.
    return text.starts_with('#') ? svgHexColor(color) : text;
}

void setSvgStroke(pugi::xml_node node, TAlphaColor color, const std::string& colorText, float thickness)
{
    setAttribute(node, "stroke", colorText);
    // Opaque strokes get no opacity attribute; otherwise the alpha over 255 is written, so 128
    // gives "0.502".
    if (colorAlpha(color) != 0xFF)
        setAttribute(node, "stroke-opacity", formatExportFixed(colorAlpha(color) / 255.0, 3));
    // Thickness is scaled by a tenth: 5 gives "0.500".
    setAttribute(node, "stroke-width", mm(double(thickness) * 0.1));
}

void setDashArrayForSVG(const THW_Path& shape, pugi::xml_node node)
{
    // Without the flag no dash attribute is written, and readers draw the stroke solid.
    if (!shape.FExportStrokeDashToSVG)
        return;
    const char* pattern = nullptr;
    switch (shape.FDash) {
    case TStrokeDash::Dash:
        pattern = "3 1";
        break;
    case TStrokeDash::Dot:
        pattern = "1";
        break;
    case TStrokeDash::DashDot:
        pattern = "3 1 1 1";
        break;
    case TStrokeDash::DashDotDot:
        pattern = "3 1 1 1 1 1";
        break;
    case TStrokeDash::Solid:
    case TStrokeDash::Custom:
        break;
    }
    if (pattern)
        node.append_attribute("stroke-dasharray").set_value(pattern);
}

void addToSVG(const THW_Path& shape, pugi::xml_node svgNode, bool ConvertHolesToDots, float DotSize)
{
    const TShapeKind type = shape.FShapeType;
    if (type == TShapeKind::Line) {
        pugi::xml_node line = svgNode.append_child("line");
        setAttribute(line, "x1", mm(shape.FStartPt.x));
        setAttribute(line, "y1", mm(shape.FStartPt.y));
        setAttribute(line, "x2", mm(shape.FEndPt.x));
        setAttribute(line, "y2", mm(shape.FEndPt.y));
        setDashArrayForSVG(shape, line);
        setSvgStroke(line, shape.FColor, svgColorText(shape.FColor), shape.FThickness);
    } else if (type == TShapeKind::Bezier) {
        addBezierElement(shape, svgNode);
    } else if (type == TShapeKind::Ellipse) {
        // Exact equality decides: 10 by 10 gives a circle with r "5.000", and 10 by 6 an ellipse
        // with rx 5 and ry 3.
        const bool round = shape.FWidth == shape.FHeight;
        pugi::xml_node e = svgNode.append_child(round ? "circle" : "ellipse");
        setAttribute(e, "cx", mm(shape.FCenter.x));
        setAttribute(e, "cy", mm(shape.FCenter.y));
        if (round) {
            setAttribute(e, "r", mm(shape.FWidth / 2.0));
        } else {
            setAttribute(e, "rx", mm(shape.FWidth / 2.0));
            setAttribute(e, "ry", mm(shape.FHeight / 2.0));
        }
        setAttribute(e, "fill", "none");
        setDashArrayForSVG(shape, e);
        setSvgStroke(e, shape.FColor, svgColorText(shape.FColor), shape.FThickness);
    } else if (type == TShapeKind::Arc) {
        // Only the copy is converted, so the const shape stays an arc. The copy carries the
        // shape's dash-export flag, so the curve element is dashed as the shape would be.
        std::unique_ptr<THW_Path> copy = shape.createCopy();
        copy->FExportStrokeDashToSVG = shape.FExportStrokeDashToSVG;
        if (copy->convertArcToBezier())
            addBezierElement(*copy, svgNode);
        else
            addOutlineElement(shape, svgNode);  // more than half a turn: the drawn outline
    } else if (type == TShapeKind::Dot || (type == TShapeKind::Hole && ConvertHolesToDots)) {
        pugi::xml_node dot = svgNode.append_child("circle");
        setAttribute(dot, "cx", mm(shape.FCenter.x));
        setAttribute(dot, "cy", mm(shape.FCenter.y));
        // The radius is DotSize itself, the same for every dot whatever the shape's size; without
        // ConvertHolesToDots, holes fall to the outline branch instead.
        setAttribute(dot, "r", formatExportFixed(DotSize, 2));
        setAttribute(dot, "fill", "none");
        setSvgStroke(dot, shape.FColor, svgColorText(shape.FColor), shape.FThickness);
    } else {
        // Holes as cut, glyph outlines of text, free-form paths.
        addOutlineElement(shape, svgNode);
    }
}

std::string ToSVG_path(const THW_Path& shape, bool Skip_M)
{
    const TShapeKind type = shape.FShapeType;
    if (type == TShapeKind::Arc) {
        std::unique_ptr<THW_Path> copy = shape.createCopy();
        // The pieces split off come first, then the copy itself. Each becomes one cubic, and only
        // the first may open with a move, so the curves chain end to start.
        std::vector<std::unique_ptr<THW_Path>> pieces = copy->splitArc();
        pieces.push_back(std::move(copy));
        std::string d;
        for (size_t i = 0; i < pieces.size(); ++i) {
            THW_Path& piece = *pieces[i];
            piece.convertArcToBezier();
            if (i == 0 && !Skip_M)
                d += "M" + arcPoint(piece.FStartPt) + " ";
            d += "C" + arcPoint(piece.FBezierCp1) + " " + arcPoint(piece.FBezierCp2) + " " + arcPoint(piece.FEndPt) +
                 " ";
        }
        return d;
    }

    // Types other than line and curve add nothing after the move, so with Skip_M they give an
    // empty text. Every command ends in a space so the next piece can follow it directly.
    std::string d = Skip_M ? std::string() : "M" + point(shape.FStartPt) + " ";
    if (type == TShapeKind::Line)
        d += "L" + point(shape.FEndPt) + " ";
    else if (type == TShapeKind::Bezier)
        d += "C" + point(shape.FBezierCp1) + " " + point(shape.FBezierCp2) + " " + point(shape.FEndPt) + " ";
    return d;
}

TSvgDocument::TSvgDocument(const TRectF& bounds)
{
    pugi::xml_node svg = doc_.append_child("svg");
    setAttribute(svg, "xmlns", kSvgNamespace);
    setAttribute(svg, "xmlns:svg", kSvgNamespace);
    // Width and height come from the edges in double. The size in mm and the viewBox span carry
    // the same numbers, so one user unit is one millimetre, and the viewBox origin at Left, Top
    // lets shapes be written at their own coordinates.
    const double width = double(bounds.Right) - bounds.Left;
    const double height = double(bounds.Bottom) - bounds.Top;
    setAttribute(svg, "width", mm(width) + "mm");
    setAttribute(svg, "height", mm(height) + "mm");
    setAttribute(svg, "version", "1.1");
    setAttribute(svg, "viewBox", mm(bounds.Left) + " " + mm(bounds.Top) + " " + mm(width) + " " + mm(height));
    setAttribute(svg, "preserveAspectRatio", "none");
    svg.append_child("desc").text().set(
        (std::string("Created with ") + kProgramName + " v" + kProgramVersion + " by Brindlemoor.").c_str());
    group_ = svg.append_child("g");
}

std::string TSvgDocument::text() const
{
    StringWriter writer;
    // Two-space indentation in UTF-8, collected in memory through StringWriter.
    doc_.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    return writer.text;
}

}  // namespace hw

#pragma once
// Reading the outlines of an SVG drawing into new shapes: paths, lines, rectangles, polygons,
// polylines, circles, ellipses and texts, nested in any elements, with simple transforms. The
// shapes come out at the drawing's size in millimetres where its root says what a user unit is
// (a width with a unit and a viewBox), otherwise one user unit per millimetre; the command that
// imports then scales them to the width the user asks for.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/geometry_types.h"
#include "common/result.h"
#include "model/path_splitting.h"

namespace hw {

class THW_Path;
class TextLayout;

// The first number in the text (optional sign, digits with at most one '.', optional
// exponent), read with '.' as decimal separator; 0 when there is none or it is out of range.
// Units around it are ignored: "210mm" gives 210.
double parseFirstNumber(std::string_view text);

// A transform attribute of one function: matrix(a,b,c,d,e,f) (or the six numbers separated by
// white space), translate(x,y), scale(x,y), skewX(a), skewY(a). Nothing for any other text (a
// rotate, one value, several functions), which the import warns about and leaves untransformed.
std::optional<TMatrix> parseSvgTransform(std::string_view text);

// The SVG text of a file: read whole, unpacked when gzip-compressed (.svgz), refused beyond
// kMaxSvgBytes.
inline constexpr std::size_t kMaxSvgBytes = std::size_t{256} << 20;
Result<std::string> readSvgFile(const std::filesystem::path& file);

struct TSvgImportOptions {
    // Separate LINE and BEZIER shapes instead of one free-form shape per element.
    bool split = false;
    TShapeMaker newShape;
    // Group ids: one per top-level element, one shared by the children of each element.
    std::function<int()> nextId;
    // Texts are set in this font; without a layout they get no outline.
    const TextLayout* textLayout = nullptr;
    std::string fontFamily;
    // An unsupported transform: the import goes on without it.
    std::function<void(const std::string& warning)> warn;
};

// The shapes of an SVG text in document order: circles, ellipses and texts as they are met,
// then the outlines of the other elements. A failure names what was wrong; nothing is made then.
Result<std::vector<std::unique_ptr<THW_Path>>> svgToShapes(std::string text, const TSvgImportOptions& options);

// False when a defining point or the outline of the shape is not a number or lies further than
// `limit` from the origin.
bool shapeWithinRange(const THW_Path& shape, double limit);

}  // namespace hw

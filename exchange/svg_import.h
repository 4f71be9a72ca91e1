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
#include <variant>
#include <vector>

#include "common/geometry_types.h"
#include "common/multi_lang.h"
#include "common/result.h"
#include "model/path_data.h"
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
inline constexpr std::size_t kMaxSvgBytes = std::size_t{128} << 20;
// Failures are worded by `translate` (English without it).
Result<std::string> readSvgFile(const std::filesystem::path& file, const TTranslate& translate = {});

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
    // Words the warnings and failures (English without it).
    TTranslate translate;
};

// What an SVG drawing holds, read but not yet made into shapes. They are made at the size the
// user wants, so that a drawing in tiny units is never first built kilometres wide.
struct TSvgDrawing {
    struct Ellipse {
        TPointF centre;
        double rx = 0, ry = 0;
        int group = 0;
    };
    struct Text {
        std::string text;
        TPointF start;
        int group = 0;
        // The outline points its letters become (the glyphs' points, whatever the size).
        std::size_t points = 0;
    };
    struct Outline {
        TPathData path;
        int group = 0;
    };

    TSvgImportOptions options;
    // Ellipses and texts in the order met, then the outlines.
    std::vector<std::variant<Ellipse, Text>> figures;
    std::vector<Outline> outlines;

    // What the shapes would span, curves by what they draw (not their control points), so that
    // the width asked for is the width that comes in; nothing when empty. Measured once, as the
    // drawing is read.
    std::optional<TRectF> bounds;
    // The point a scaling keeps in place: a lone free-form outline's own centre (the mean of its
    // points), otherwise the middle of the bounds.
    TPointF scaleCentre() const;
    // Upper bounds of the shapes and of the outline points they would hold at `ratio` times
    // the size: curves and ellipses are drawn as short pieces, texts as their glyphs.
    struct Size {
        double shapes = 0;
        double points = 0;
    };
    Size estimatedSize(double ratio) const;
    // Fails when, scaled by `ratio` about `centre`, the drawing would reach further from the
    // origin than kFarthestImport.
    Status checkRange(double ratio, TPointF centre) const;
    // The shapes with every coordinate scaled by `ratio` about `centre`; texts get a font size
    // `ratio` times theirs. Fails, before anything is built, when they would lie out of range,
    // or there would be more of them or of their outline points than an import may bring.
    Result<std::vector<std::unique_ptr<THW_Path>>> shapes(double ratio, TPointF centre) const;
};

// Ten kilometres: beyond, a number in a drawing is a mistake, and single-precision coordinates
// would no longer hold a tenth of a millimetre anyway.
inline constexpr double kFarthestImport = 1e7;

// Far more than any pattern holds, and still within a desktop's memory: about a gigabyte of
// shapes, a hundred megabytes of outline.
inline constexpr std::size_t kMaxImportShapes = std::size_t{1} << 21;
inline constexpr std::size_t kMaxImportPoints = std::size_t{1} << 23;

// Reads an SVG text. A failure names what was wrong; texts whose glyphs alone hold more shapes
// or points than an import may bring are refused here, before any of them is set.
Result<TSvgDrawing> readSvgDrawing(std::string text, const TSvgImportOptions& options);

// The shapes of an SVG text at the drawing's own size.
Result<std::vector<std::unique_ptr<THW_Path>>> svgToShapes(std::string text, const TSvgImportOptions& options);

// False when a defining point or the outline of the shape is not a number or lies further than
// `limit` from the origin.
bool shapeWithinRange(const THW_Path& shape, double limit);

}  // namespace hw

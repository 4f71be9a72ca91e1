// SVG files come from anywhere. Reading one either fails with a reason or gives shapes of the
// kinds the import makes: whole outlines (or their lines and curves when split), ellipses and
// texts, each in a group handed out by the import's own counter.

#include <string>

#include "exchange/svg_import.h"
#include "fuzz/fuzz_support.h"
#include "model/hw_path.h"

using namespace hw;

namespace {

constexpr double kMostPointsBuilt = 1 << 12;

const char* kindName(TShapeKind kind)
{
    switch (kind) {
    case TShapeKind::Line: return "LINE";
    case TShapeKind::Bezier: return "BEZIER";
    case TShapeKind::Arc: return "ARC";
    case TShapeKind::Ellipse: return "ELLIPSE";
    case TShapeKind::Dot: return "DOT";
    case TShapeKind::Hole: return "HOLE";
    case TShapeKind::Text: return "TEXT";
    case TShapeKind::Other: return "OTHER";
    }
    return "?";
}

bool expectedKind(TShapeKind kind, bool split)
{
    if (kind == TShapeKind::Ellipse || kind == TShapeKind::Text)
        return true;
    return split ? kind == TShapeKind::Line || kind == TShapeKind::Bezier : kind == TShapeKind::Other;
}

void importOnce(std::string_view text, bool split)
{
    int lastId = 0;
    TSvgImportOptions options;
    options.split = split;
    options.newShape = [] { return std::make_unique<THW_Path>(0, 0xFF000000u, 1.0f, TStrokeDash::Solid, -1); };
    options.nextId = [&lastId] { return ++lastId; };
    options.warn = [&text](const std::string& warning) {
        fuzz::check(!warning.empty(), [&] { return "an empty warning for " + fuzz::shown(text); });
    };

    const std::string mode = split ? " (split)" : "";
    const auto refused = [&](const std::string& reason) {
        fuzz::check(!reason.empty(), [&] { return "refused without a reason" + mode + ": " + fuzz::shown(text); });
    };
    const auto drawing = readSvgDrawing(std::string(text), options);
    if (!drawing)
        return refused(drawing.error());
    // A few bytes can describe a circle a hundred metres round, which the import rightly draws
    // as millions of points; building even tens of thousands takes a tenth of a second under
    // the sanitizers and finds nothing a small circle would not. The unit tests cover the size
    // limits.
    if (drawing->estimatedSize(1).points > kMostPointsBuilt)
        return;
    const auto shapes = drawing->shapes(1, {0, 0});
    if (!shapes)
        return refused(shapes.error());
    for (const auto& s : *shapes) {
        fuzz::check(s != nullptr, [&] { return "a null shape" + mode + " from " + fuzz::shown(text); });
        fuzz::check(expectedKind(s->FShapeType, split), [&] {
            return std::string("a shape of kind ") + kindName(s->FShapeType) + mode + " from " + fuzz::shown(text);
        });
        fuzz::check(s->FGroupID >= 1 && s->FGroupID <= lastId, [&] {
            return "group " + std::to_string(s->FGroupID) + " was never handed out" + mode + " from " + fuzz::shown(text);
        });
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::asText(data, size);
    importOnce(text, false);
    importOnce(text, true);
    return 0;
}

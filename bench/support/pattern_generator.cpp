/*
 * Builds benchmark drawings from a seeded random stream. PieceSheet draws one piece's outline,
 * fold and guide line, and turns point rows into chained stitch holes. Two builders lay pieces out
 * in a square grid. PatternBuilder keeps adding pieces until the list reaches a total shape count,
 * cutting off part way through a piece. SheetBuilder makes a fixed number of pieces, caps the
 * outline shapes and spreads a hole quota over them, aborting if either total misses. The public
 * functions append to a list, fill a document and recompute its intersections, or make a bare
 * list; ids come from the caller's counter.
 */
#include "bench/support/pattern_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "model/document_controller.h"
#include "model/draw_palette.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "stitching/hole_builders.h"

namespace hw::bench {

namespace {

constexpr float kStitchInset = 4.0f;  // mm from the edge to the row of holes
// Millimetres left between neighbouring pieces in the grid.
constexpr float kPieceGap = 15.0f;
// Every sixth piece, starting with the first, gets a label.
constexpr int kPiecesPerLabel = 6;

float degreesOf(TPointF v)
{
    // Direction of v in degrees from atan2, in -180..180: (0,1) gives 90 and (-1,0) gives 180.
    return static_cast<float>(std::atan2(v.y, v.x) * 180.0 / std::numbers::pi);
}

// What both generators share: the irons and layers, shape ids, one piece's outline drawn from
// the random stream, and rows of holes joined stitch to stitch.
class PieceSheet {
protected:
    static constexpr float kPieceWidth = 110;
    static constexpr float kPieceHeight = 80;
    using Row = std::vector<std::pair<TPointF, float>>;
    using AddShape = std::function<void(std::unique_ptr<THW_Path>, int layer)>;

    // One piece's measures: a closed outline (top line, rounded corner, right line, wavy Bézier
    // bottom, left line), a fold curve from side to side and a guide line crossing both.
    struct Piece {
        TPointF origin;
        float w, h, r;
        TPointF arcStart, centre, arcEnd, bottomRight, bottomLeft;
        CubicBezier bottom;
        CubicBezier fold;
        TPointF guideStart, guideEnd;
    };

    PieceSheet(TShapeList& list, int& lastId, std::uint32_t seed) : list_(list), lastId_(lastId), random_(seed)
    {
        const TPrickingIronGroups& irons = patternIrons();
        diamond_ = findPrickingIronGroup(irons, kBladeDiamond, false, 4.0f)->FPrickingIron;
        french_ = findPrickingIronGroup(irons, kBladeFrench, true, 0)->FPrickingIron;
        // A layer is added only if missing, so a list that already has these ids keeps its own
        // layer names.
        for (const auto& [id, name] : {std::pair{kOutlineLayer, "Outline"}, std::pair{kStitchingLayer, "Stitching"},
                                       std::pair{kLabelLayer, "Labels"}})
            if (!list_.hasLayer(id))
                list_.addLayer(id, name, true);
    }

    // Pieces in a square sheet, which keeps view and culling benchmarks realistic.
    static int columnsFor(int pieces)
    {
        // Smallest column count whose square holds all pieces: 10 pieces give 4 columns (9 < 10 ≤
        // 16); 0 or 1 give 1.
        int columns = 1;
        while (columns * columns < pieces)
            ++columns;
        return columns;
    }
    static TPointF pieceOrigin(int piece, int columns)
    {
        // Row-major cells of 125 x 95 mm (piece size plus gap): piece 5 with 4 columns sits at
        // (125, 95).
        return {static_cast<float>(piece % columns) * (kPieceWidth + kPieceGap),
                static_cast<float>(piece / columns) * (kPieceHeight + kPieceGap)};
    }

    std::unique_ptr<THW_Path> shape(int pallet, float thickness)
    {
        // Pre-increment, so lastId_ holds the id just taken.
        return std::make_unique<THW_Path>(pallet, 0xFFFFFFFF, thickness, TStrokeDash::Solid, ++lastId_);
    }

    // Pieces 2, 5, 8 and so on get the french iron; the rest get the diamond.
    const std::shared_ptr<TPrickingIron>& ironOf(int piece) const { return piece % 3 == 2 ? french_ : diamond_; }

    Piece drawPiece(TPointF o)
    {
        std::uniform_real_distribution<float> vary(-1.0f, 1.0f);
        Piece p;
        p.origin = o;
        // Width 80..100 mm, height 57..73 mm, radius 10..18 mm. Five draws are taken in a fixed
        // order, so reordering them changes every later piece of the same seed.
        p.w = kPieceWidth - 20 + 10 * vary(random_);
        p.h = kPieceHeight - 15 + 8 * vary(random_);
        p.r = 14 + 4 * vary(random_);
        const float w = p.w, h = p.h, r = p.r;
        p.arcStart = o + TPointF(w - r, 0);
        p.centre = o + TPointF(w - r, r);
        // The point where the right side line starts.
        p.arcEnd = rotatePointAround(p.arcStart, p.centre, 90);
        p.bottomRight = o + TPointF(w, h);
        p.bottomLeft = o + TPointF(0, h);
        // The first control point lies 6 mm above to 18 mm below the bottom, the second 0..12 mm
        // above it, which gives the bottom edge its wave.
        p.bottom = {p.bottomRight, p.bottomRight + TPointF(-w / 3, 12 * vary(random_) + 6),
                    p.bottomLeft + TPointF(w / 3, -6 + 6 * vary(random_)), p.bottomLeft};
        // The fold runs from 45% of the height on the left to 55% on the right, bowed by its
        // control points.
        const TPointF foldStart = o + TPointF(0, h * 0.45f);
        const TPointF foldEnd = o + TPointF(w, h * 0.55f);
        p.fold = {foldStart, foldStart + TPointF(w / 3, -10), foldEnd + TPointF(-w / 3, 10), foldEnd};
        // The guide slants from 3 mm above the top at 20% of the width to 3 mm below the bottom
        // height at 80%.
        p.guideStart = o + TPointF(w * 0.2f, -3);
        p.guideEnd = o + TPointF(w * 0.8f, h + 3);
        return p;
    }

    // The five edges meeting end to end, the fold and the guide line, in that order.
    void addOutline(const Piece& p, const AddShape& add)
    {
        auto line = [&](TPointF a, TPointF b, int layer) {
            auto s = shape(1, 0.5f);
            s->drawLinePath(a, b);
            add(std::move(s), layer);
        };
        // The edges chain origin, arcStart, arc, arcEnd, bottomRight, Bézier, bottomLeft and back
        // to origin. Each starts where the previous one ends, and the piece gets seven shapes
        // here.
        line(p.origin, p.arcStart, kOutlineLayer);
        {
            auto s = shape(1, 0.5f);
            s->drawArcPath(p.centre, {p.r, p.r}, p.arcStart, p.arcEnd, 90);
            add(std::move(s), kOutlineLayer);
        }
        line(p.arcEnd, p.bottomRight, kOutlineLayer);
        {
            auto s = shape(1, 0.5f);
            s->drawBezierPath(p.bottom.p0, p.bottom.p1, p.bottom.p2, p.bottom.p3);
            add(std::move(s), kOutlineLayer);
        }
        line(p.bottomLeft, p.origin, kOutlineLayer);
        {
            // A different palette entry and a thinner stroke set the fold apart from the edges.
            auto s = shape(3, 0.3f);
            s->drawBezierPath(p.fold.p0, p.fold.p1, p.fold.p2, p.fold.p3);
            add(std::move(s), kOutlineLayer);
        }
        line(p.guideStart, p.guideEnd, kLabelLayer);
    }

    // Holes along the top, round the corner and down the right side.
    static Row topAndRightRow(const Piece& p, float pitch)
    {
        Row row;
        // Starts 4 mm in from the left and stops before the corner begins at w - r.
        for (float x = kStitchInset; x <= p.w - p.r; x += pitch)
            row.emplace_back(p.origin + TPointF(x, kStitchInset), 0.0f);
        // The step is the pitch as an angle on the inset radius. With r = 14 and a 4 mm pitch,
        // 4/10 rad is about 22.9°, giving holes at 0, 22.9, 45.8 and 68.8°. Since r is at least
        // 10, the step stays positive.
        for (float a = 0; a <= 90; a += pitch / (p.r - kStitchInset) * 180 / std::numbers::pi_v<float>) {
            // The inset point straight above the centre, so a = 0 is the top of the corner.
            const TPointF start = p.centre + TPointF(0, -(p.r - kStitchInset));
            row.emplace_back(rotatePointAround(start, p.centre, a), a);
        }
        // Starts level with the corner's end at y = r, turned 90°.
        for (float y = p.r; y <= p.h - kStitchInset; y += pitch)
            row.emplace_back(p.origin + TPointF(p.w - kStitchInset, y), 90.0f);
        return row;
    }

    // Holes every pitch along a Bézier, `offset` away from it, turned with it.
    static void appendAlong(Row& row, const CubicBezier& curve, TPointF offset, float pitch)
    {
        const double length = bezierArcLength(curve);
        // Holes stop a pitch short of both ends, so the curve's ends are left free.
        for (double at = pitch; at < length - pitch; at += pitch) {
            const TPointF p = bezierPointAtLength(curve, at);
            // The rotation comes from a point 0.5 mm ahead, clamped to the curve's end.
            const TPointF ahead = bezierPointAtLength(curve, std::min(length, at + 0.5));
            row.emplace_back(p + offset, degreesOf(ahead - p));
        }
    }

    // Up to `limit` holes joined stitch to stitch, as the stitching tool leaves them; returns
    // how many it added.
    int addHoleRow(const Row& row, const std::shared_ptr<TPrickingIron>& iron, int limit)
    {
        THW_Path* previous = nullptr;
        int added = 0;
        for (const auto& [at, rotation] : row) {
            // With limit at 0 or below, nothing is added.
            if (added >= limit)
                break;
            auto hole = std::make_unique<THW_Path>(kStitchingHolePaletteIndex, 0xFFFFFFFF, 1.0f, TStrokeDash::Dot,
                                                   ++lastId_);
            // As the stitching tool makes them: the builder also records the hole's position,
            // which tells holes apart (the duplicate check looks at it).
            createStitchPath(*hole, at, false, iron, rotation, 0);
            // Each hole points back to the one before, and that one forward to it, by id. The
            // first has no previous set and the last no next.
            if (previous) {
                hole->FPrevStitchID = previous->FID;
                previous->FNextStitchID = hole->FID;
            }
            previous = hole.get();
            list_.add(std::move(hole), kStitchingLayer);
            ++added;
        }
        return added;
    }

    TShapeList& list_;
    int& lastId_;
    // The only source of variation; each piece's shape depends on every piece drawn before it.
    std::mt19937 random_;

private:
    std::shared_ptr<TPrickingIron> diamond_;
    std::shared_ptr<TPrickingIron> french_;
};

// The shared pattern: about 60 shapes a piece, stitching rows along three edges, labels.
class PatternBuilder : PieceSheet {
public:
    PatternBuilder(TShapeList& list, int& lastId, const PatternOptions& options, const TextLayout& text)
        : PieceSheet(list, lastId, options.seed), target_(list.Count() + options.shapes), text_(text)
    {
    }

    void build()
    {
        // Columns come from an estimate of 60 shapes per piece: 1,000 shapes give 17 pieces and 5
        // columns. Extra pieces continue in further rows.
        const int columns = columnsFor(std::max(1, (target_ - list_.Count()) / 60 + 1));
        // add(), room() and the label check all stop at the target, so the list ends exactly at
        // it. With no room left, no piece is drawn.
        for (int piece = 0; !full(); ++piece)
            addPiece(pieceOrigin(piece, columns), piece);
    }

private:
    bool full() const { return list_.Count() >= target_; }
    int room() const { return target_ - list_.Count(); }

    void add(std::unique_ptr<THW_Path> s, int layer)
    {
        if (!full())
            list_.add(std::move(s), layer);
    }

    void addPiece(TPointF o, int piece)
    {
        const Piece p = drawPiece(o);
        addOutline(p, [this](std::unique_ptr<THW_Path> s, int layer) { add(std::move(s), layer); });

        const auto& iron = ironOf(piece);
        const float pitch = iron->FPitch;
        // room() is read before each row, so a row stops exactly at the target.
        addHoleRow(topAndRightRow(p, pitch), iron, room());
        Row bottom;
        appendAlong(bottom, p.bottom, TPointF(0, -kStitchInset), pitch);
        addHoleRow(bottom, iron, room());

        if (piece % kPiecesPerLabel == 0 && !full()) {
            auto s = shape(5, 0.3f);
            s->drawTextPath(text_, "Piece " + std::to_string(piece + 1), o + TPointF(10, p.h * 0.6f), 6, 0, "Sans",
                            0, 1);
            add(std::move(s), kLabelLayer);
        }
    }

    // Absolute count the list must reach, including shapes it held before.
    int target_;
    const TextLayout& text_;
};

// Pieces of eight outline shapes with a given share of holes each; see SheetOptions.
class SheetBuilder : PieceSheet {
public:
    static constexpr int kOutlinesPerPiece = 8;

    SheetBuilder(TShapeList& list, int& lastId, const SheetOptions& options)
        : PieceSheet(list, lastId, options.seed), options_(options)
    {
    }

    void build()
    {
        // Rounds up: 2,001 outlines need 251 pieces, and there is always at least one piece.
        const int pieces = std::max(1, (options_.outlines + kOutlinesPerPiece - 1) / kOutlinesPerPiece);
        const int columns = columnsFor(pieces);
        // With 10 holes over 3 pieces, each taking its full share, the quotas are 3, 3 and 4.
        for (int piece = 0; piece < pieces; ++piece) {
            // An even share of what is left, so a piece that holds fewer leaves more to the next.
            addPiece(pieceOrigin(piece, columns), piece, (options_.holes - holes_) / (pieces - piece));
        }
        // The outline cap in add() may cut the last piece short. A miss in either count stops the
        // program, so no figures are taken on the wrong sheet.
        if (outlines_ != options_.outlines || holes_ != options_.holes) {
            std::fprintf(stderr, "appendSheet: made %d outline shapes and %d holes of %d and %d asked\n", outlines_,
                         holes_, options_.outlines, options_.holes);
            std::abort();
        }
    }

private:
    void add(std::unique_ptr<THW_Path> s, int layer)
    {
        // Outline and rivet shapes count towards the cap; holes do not.
        if (outlines_ >= options_.outlines)
            return;
        list_.add(std::move(s), layer);
        ++outlines_;
    }

    void addPiece(TPointF o, int piece, int holeQuota)
    {
        const Piece p = drawPiece(o);
        const AddShape addShape = [this](std::unique_ptr<THW_Path> s, int layer) { add(std::move(s), layer); };
        addOutline(p, addShape);
        {
            // A rivet hole on the guide line, crossing it twice.
            auto s = shape(1, 0.5f);
            // Placed 30% of the way along the guide.
            s->drawEllipsePath(p.guideStart + (p.guideEnd - p.guideStart) * 0.3f, 4, 4);
            add(std::move(s), kOutlineLayer);
        }

        // A piece without quota keeps only its outline shapes.
        if (holeQuota <= 0)
            return;
        const auto& iron = ironOf(piece);
        const float pitch = iron->FPitch;
        // Round the edges from the top left corner: top, corner, right, bottom, left.
        Row edges = topAndRightRow(p, pitch);
        appendAlong(edges, p.bottom, TPointF(0, -kStitchInset), pitch);
        // The left side runs upward from one pitch above the bottom corner, turned 270°, and ends
        // before it meets the top row.
        for (float y = p.h - kStitchInset - pitch; y > kStitchInset + pitch / 2; y -= pitch)
            edges.emplace_back(o + TPointF(kStitchInset, y), 270.0f);
        const int onEdges = addHoleRow(edges, iron, holeQuota);
        Row seam;
        appendAlong(seam, p.fold, TPointF(0, -3), pitch);
        // The seam beside the fold, 3 mm off it, takes whatever quota the edges left.
        holes_ += onEdges + addHoleRow(seam, iron, holeQuota - onEdges);
    }

    SheetOptions options_;
    int outlines_ = 0;
    int holes_ = 0;
};

}  // namespace

const TPrickingIronGroups& patternIrons()
{
    // Built on first call and kept for the program's life; initialization of a local static is
    // thread-safe in C++11.
    static const TPrickingIronGroups irons = [] {
        TPrickingIronGroups g;
        createDefaultPrickingIrons(g, "en");
        return g;
    }();
    return irons;
}

TextExtent BlockTextLayout::measure(std::string_view text, std::string_view, float fontSize) const
{
    // Every character, spaces included, is 0.6 of the font size wide: "Piece 1" at size 6 is 7 ×
    // 3.6 = 25.2 wide.
    return {0.6f * fontSize * static_cast<float>(text.size()), fontSize};
}

// Each character a box with a counter, about as many points as a simple glyph.
TPathData BlockTextLayout::outline(std::string_view text, std::string_view, float fontSize) const
{
    TPathData d;
    const float advance = 0.6f * fontSize;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Spaces advance but draw nothing.
        if (text[i] == ' ')
            continue;
        const float x = advance * static_cast<float>(i);
        const float w = advance * 0.8f;
        // The outer box is 0.8 of the advance wide. The inner box spans 30%..70% and runs the
        // opposite way round, so it forms the counter.
        d.MoveTo({x, 0});
        d.LineTo({x + w, 0});
        d.LineTo({x + w, fontSize});
        d.LineTo({x, fontSize});
        d.ClosePath();
        d.MoveTo({x + w * 0.3f, fontSize * 0.3f});
        d.LineTo({x + w * 0.3f, fontSize * 0.7f});
        d.LineTo({x + w * 0.7f, fontSize * 0.7f});
        d.LineTo({x + w * 0.7f, fontSize * 0.3f});
        d.ClosePath();
    }
    return d;
}

void appendPattern(TShapeList& list, int& lastId, const PatternOptions& options)
{
    // Default layout, built once and used when options.textLayout is null.
    static const BlockTextLayout blocks;
    PatternBuilder(list, lastId, options, options.textLayout ? *options.textLayout : blocks).build();
}

void fillPattern(TDocumentController& doc, const PatternOptions& options)
{
    // Intersections are recomputed over the whole list, including shapes the document already had.
    appendPattern(*doc.PathList, doc.FLastID, options);
    doc.FIntersections.recomputeAll(*doc.PathList);
}

std::unique_ptr<TShapeList> makePatternShapes(const PatternOptions& options)
{
    auto list = std::make_unique<TShapeList>();
    // A fresh counter, so ids start at 1.
    int lastId = 0;
    appendPattern(*list, lastId, options);
    return list;
}

void appendSheet(TShapeList& list, int& lastId, const SheetOptions& options)
{
    SheetBuilder(list, lastId, options).build();
}

void fillSheet(TDocumentController& doc, const SheetOptions& options)
{
    // The same as fillPattern, with the sheet builder.
    appendSheet(*doc.PathList, doc.FLastID, options);
    doc.FIntersections.recomputeAll(*doc.PathList);
}

std::unique_ptr<TShapeList> makeSheetShapes(const SheetOptions& options)
{
    auto list = std::make_unique<TShapeList>();
    int lastId = 0;
    appendSheet(*list, lastId, options);
    return list;
}

}  // namespace hw::bench

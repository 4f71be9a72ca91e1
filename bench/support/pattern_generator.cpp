#include "bench/support/pattern_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "canvas/draw_pallet.h"
#include "model/document_controller.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "stitching/hole_builders.h"

namespace hw::bench {

namespace {

constexpr float kStitchInset = 4.0f;  // mm from the edge to the row of holes
constexpr float kPieceGap = 15.0f;
constexpr int kPiecesPerLabel = 6;

float degreesOf(TPointF v)
{
    return static_cast<float>(std::atan2(v.y, v.x) * 180.0 / std::numbers::pi);
}

class PatternBuilder {
public:
    PatternBuilder(TShapeList& list, int& lastId, const PatternOptions& options, const TextLayout& text)
        : list_(list), lastId_(lastId), target_(list.Count() + options.shapes), random_(options.seed), text_(text)
    {
        const TPrickingIronGroups& irons = patternIrons();
        diamond_ = findPrickingIronGroup(irons, kBladeDiamond, false, 4.0f)->FPrickingIron;
        french_ = findPrickingIronGroup(irons, kBladeFrench, true, 0)->FPrickingIron;
        for (const auto& [id, name] : {std::pair{kOutlineLayer, "Outline"}, std::pair{kStitchingLayer, "Stitching"},
                                       std::pair{kLabelLayer, "Labels"}})
            if (!list_.hasLayer(id))
                list_.addLayer(id, name, true);
    }

    void build()
    {
        // About 60 shapes a piece; a square sheet keeps view and culling benchmarks realistic.
        const int pieces = std::max(1, (target_ - list_.Count()) / 60 + 1);
        int columns = 1;
        while (columns * columns < pieces)
            ++columns;
        for (int piece = 0; !full(); ++piece) {
            const TPointF origin(static_cast<float>(piece % columns) * (kPieceWidth + kPieceGap),
                                 static_cast<float>(piece / columns) * (kPieceHeight + kPieceGap));
            addPiece(origin, piece);
        }
    }

private:
    static constexpr float kPieceWidth = 110;
    static constexpr float kPieceHeight = 80;

    bool full() const { return list_.Count() >= target_; }

    std::unique_ptr<THW_Path> shape(int pallet, float thickness)
    {
        return std::make_unique<THW_Path>(pallet, 0xFFFFFFFF, thickness, TStrokeDash::Solid, ++lastId_);
    }

    void add(std::unique_ptr<THW_Path> s, int layer)
    {
        if (!full())
            list_.add(std::move(s), layer);
    }

    // One piece: a closed outline (top line, rounded corner, right line, wavy Bézier bottom,
    // left line), a seam curve and a guide line crossing it, stitching rows along three edges.
    void addPiece(TPointF o, int piece)
    {
        std::uniform_real_distribution<float> vary(-1.0f, 1.0f);
        const float w = kPieceWidth - 20 + 10 * vary(random_);
        const float h = kPieceHeight - 15 + 8 * vary(random_);
        const float r = 14 + 4 * vary(random_);

        const TPointF topLeft = o;
        const TPointF arcStart = o + TPointF(w - r, 0);
        const TPointF centre = o + TPointF(w - r, r);
        const TPointF arcEnd = rotatePointAround(arcStart, centre, 90);
        const TPointF bottomRight = o + TPointF(w, h);
        const TPointF bottomLeft = o + TPointF(0, h);
        const CubicBezier bottom{bottomRight, bottomRight + TPointF(-w / 3, 12 * vary(random_) + 6),
                                 bottomLeft + TPointF(w / 3, -6 + 6 * vary(random_)), bottomLeft};

        auto line = [&](TPointF a, TPointF b, int layer) {
            auto s = shape(1, 0.5f);
            s->drawLinePath(a, b);
            add(std::move(s), layer);
        };
        line(topLeft, arcStart, kOutlineLayer);
        {
            auto s = shape(1, 0.5f);
            s->drawArcPath(centre, {r, r}, arcStart, arcEnd, 90);
            add(std::move(s), kOutlineLayer);
        }
        line(arcEnd, bottomRight, kOutlineLayer);
        {
            auto s = shape(1, 0.5f);
            s->drawBezierPath(bottom.p0, bottom.p1, bottom.p2, bottom.p3);
            add(std::move(s), kOutlineLayer);
        }
        line(bottomLeft, topLeft, kOutlineLayer);
        {
            // Fold line from side to side, meeting both sides and crossing the guide.
            auto s = shape(3, 0.3f);
            const TPointF a = o + TPointF(0, h * 0.45f);
            const TPointF b = o + TPointF(w, h * 0.55f);
            s->drawBezierPath(a, a + TPointF(w / 3, -10), b + TPointF(-w / 3, 10), b);
            add(std::move(s), kOutlineLayer);
        }
        line(o + TPointF(w * 0.2f, -3), o + TPointF(w * 0.8f, h + 3), kLabelLayer);

        const auto& iron = piece % 3 == 2 ? french_ : diamond_;
        const float pitch = iron->FPitch;
        std::vector<std::pair<TPointF, float>> row;
        for (float x = kStitchInset; x <= w - r; x += pitch)
            row.emplace_back(o + TPointF(x, kStitchInset), 0.0f);
        for (float a = 0; a <= 90; a += pitch / (r - kStitchInset) * 180 / std::numbers::pi_v<float>) {
            const TPointF start = centre + TPointF(0, -(r - kStitchInset));
            row.emplace_back(rotatePointAround(start, centre, a), a);
        }
        for (float y = r; y <= h - kStitchInset; y += pitch)
            row.emplace_back(o + TPointF(w - kStitchInset, y), 90.0f);
        addHoleRow(row, iron);

        row.clear();
        const double length = bezierArcLength(bottom);
        for (double at = pitch; at < length - pitch; at += pitch) {
            const TPointF p = bezierPointAtLength(bottom, at);
            const TPointF ahead = bezierPointAtLength(bottom, std::min(length, at + 0.5));
            row.emplace_back(p + TPointF(0, -kStitchInset), degreesOf(ahead - p));
        }
        addHoleRow(row, iron);

        if (piece % kPiecesPerLabel == 0 && !full()) {
            auto s = shape(5, 0.3f);
            s->drawTextPath(text_, "Piece " + std::to_string(piece + 1), o + TPointF(10, h * 0.6f), 6, 0, "Sans",
                            0, 1);
            add(std::move(s), kLabelLayer);
        }
    }

    // Holes joined stitch to stitch, as the stitching tool leaves them.
    void addHoleRow(const std::vector<std::pair<TPointF, float>>& row, const std::shared_ptr<TPrickingIron>& iron)
    {
        THW_Path* previous = nullptr;
        for (const auto& [at, rotation] : row) {
            if (full())
                return;
            auto hole = std::make_unique<THW_Path>(kStitchingHolePalletIndex, 0xFFFFFFFF, 1.0f, TStrokeDash::Dot,
                                                   ++lastId_);
            if (iron->FBladeType == kBladeFrench)
                setAsFrenchHole(*hole, at, iron, false, rotation, 0);
            else
                setAsDiamondHole(*hole, at, iron, false, rotation, 0);
            if (previous) {
                hole->FPrevStitchID = previous->FID;
                previous->FNextStitchID = hole->FID;
            }
            previous = hole.get();
            list_.add(std::move(hole), kStitchingLayer);
        }
    }

    TShapeList& list_;
    int& lastId_;
    int target_;
    std::mt19937 random_;
    const TextLayout& text_;
    std::shared_ptr<TPrickingIron> diamond_;
    std::shared_ptr<TPrickingIron> french_;
};


// Pieces of eight outline shapes with a given share of holes each; see SheetOptions.
class SheetBuilder {
public:
    static constexpr int kOutlinesPerPiece = 8;

    SheetBuilder(TShapeList& list, int& lastId, const SheetOptions& options)
        : list_(list), lastId_(lastId), options_(options), random_(options.seed)
    {
        const TPrickingIronGroups& irons = patternIrons();
        diamond_ = findPrickingIronGroup(irons, kBladeDiamond, false, 4.0f)->FPrickingIron;
        french_ = findPrickingIronGroup(irons, kBladeFrench, true, 0)->FPrickingIron;
        for (const auto& [id, name] : {std::pair{kOutlineLayer, "Outline"}, std::pair{kStitchingLayer, "Stitching"},
                                       std::pair{kLabelLayer, "Labels"}})
            if (!list_.hasLayer(id))
                list_.addLayer(id, name, true);
    }

    void build()
    {
        const int pieces = std::max(1, (options_.outlines + kOutlinesPerPiece - 1) / kOutlinesPerPiece);
        int columns = 1;
        while (columns * columns < pieces)
            ++columns;
        for (int piece = 0; piece < pieces; ++piece) {
            const TPointF origin(static_cast<float>(piece % columns) * (kPieceWidth + kPieceGap),
                                 static_cast<float>(piece / columns) * (kPieceHeight + kPieceGap));
            // An even share of what is left, so a piece that holds fewer leaves more to the next.
            addPiece(origin, piece, (options_.holes - holes_) / (pieces - piece));
        }
        if (outlines_ != options_.outlines || holes_ != options_.holes) {
            std::fprintf(stderr, "appendSheet: made %d outline shapes and %d holes of %d and %d asked\n", outlines_,
                         holes_, options_.outlines, options_.holes);
            std::abort();
        }
    }

private:
    static constexpr float kPieceWidth = 110;
    static constexpr float kPieceHeight = 80;
    using Row = std::vector<std::pair<TPointF, float>>;

    std::unique_ptr<THW_Path> shape(int pallet, float thickness)
    {
        return std::make_unique<THW_Path>(pallet, 0xFFFFFFFF, thickness, TStrokeDash::Solid, ++lastId_);
    }

    void addOutline(std::unique_ptr<THW_Path> s, int layer)
    {
        if (outlines_ >= options_.outlines)
            return;
        list_.add(std::move(s), layer);
        ++outlines_;
    }

    // Holes every pitch along a Bézier, `offset` away from it, turned with it.
    static void appendAlong(Row& row, const CubicBezier& curve, TPointF offset, float pitch)
    {
        const double length = bezierArcLength(curve);
        for (double at = pitch; at < length - pitch; at += pitch) {
            const TPointF p = bezierPointAtLength(curve, at);
            const TPointF ahead = bezierPointAtLength(curve, std::min(length, at + 0.5));
            row.emplace_back(p + offset, degreesOf(ahead - p));
        }
    }

    void addPiece(TPointF o, int piece, int holeQuota)
    {
        std::uniform_real_distribution<float> vary(-1.0f, 1.0f);
        const float w = kPieceWidth - 20 + 10 * vary(random_);
        const float h = kPieceHeight - 15 + 8 * vary(random_);
        const float r = 14 + 4 * vary(random_);

        const TPointF topLeft = o;
        const TPointF arcStart = o + TPointF(w - r, 0);
        const TPointF centre = o + TPointF(w - r, r);
        const TPointF arcEnd = rotatePointAround(arcStart, centre, 90);
        const TPointF bottomRight = o + TPointF(w, h);
        const TPointF bottomLeft = o + TPointF(0, h);
        const CubicBezier bottom{bottomRight, bottomRight + TPointF(-w / 3, 12 * vary(random_) + 6),
                                 bottomLeft + TPointF(w / 3, -6 + 6 * vary(random_)), bottomLeft};
        const TPointF foldStart = o + TPointF(0, h * 0.45f);
        const TPointF foldEnd = o + TPointF(w, h * 0.55f);
        const CubicBezier fold{foldStart, foldStart + TPointF(w / 3, -10), foldEnd + TPointF(-w / 3, 10), foldEnd};
        const TPointF guideStart = o + TPointF(w * 0.2f, -3);
        const TPointF guideEnd = o + TPointF(w * 0.8f, h + 3);

        auto line = [&](TPointF a, TPointF b, int layer) {
            auto s = shape(1, 0.5f);
            s->drawLinePath(a, b);
            addOutline(std::move(s), layer);
        };
        line(topLeft, arcStart, kOutlineLayer);
        {
            auto s = shape(1, 0.5f);
            s->drawArcPath(centre, {r, r}, arcStart, arcEnd, 90);
            addOutline(std::move(s), kOutlineLayer);
        }
        line(arcEnd, bottomRight, kOutlineLayer);
        {
            auto s = shape(1, 0.5f);
            s->drawBezierPath(bottom.p0, bottom.p1, bottom.p2, bottom.p3);
            addOutline(std::move(s), kOutlineLayer);
        }
        line(bottomLeft, topLeft, kOutlineLayer);
        {
            auto s = shape(3, 0.3f);
            s->drawBezierPath(fold.p0, fold.p1, fold.p2, fold.p3);
            addOutline(std::move(s), kOutlineLayer);
        }
        line(guideStart, guideEnd, kLabelLayer);
        {
            // A rivet hole on the guide line, crossing it twice.
            auto s = shape(1, 0.5f);
            s->drawEllipsePath(guideStart + (guideEnd - guideStart) * 0.3f, 4, 4);
            addOutline(std::move(s), kOutlineLayer);
        }

        if (holeQuota <= 0)
            return;
        const auto& iron = piece % 3 == 2 ? french_ : diamond_;
        const float pitch = iron->FPitch;
        // Round the edges from the top left corner: top, corner, right, bottom, left.
        Row edges;
        for (float x = kStitchInset; x <= w - r; x += pitch)
            edges.emplace_back(o + TPointF(x, kStitchInset), 0.0f);
        for (float a = 0; a <= 90; a += pitch / (r - kStitchInset) * 180 / std::numbers::pi_v<float>) {
            const TPointF start = centre + TPointF(0, -(r - kStitchInset));
            edges.emplace_back(rotatePointAround(start, centre, a), a);
        }
        for (float y = r; y <= h - kStitchInset; y += pitch)
            edges.emplace_back(o + TPointF(w - kStitchInset, y), 90.0f);
        appendAlong(edges, bottom, TPointF(0, -kStitchInset), pitch);
        for (float y = h - kStitchInset - pitch; y > kStitchInset + pitch / 2; y -= pitch)
            edges.emplace_back(o + TPointF(kStitchInset, y), 270.0f);
        holeQuota -= addHoleRow(edges, iron, holeQuota);

        Row seam;
        appendAlong(seam, fold, TPointF(0, -3), pitch);
        addHoleRow(seam, iron, holeQuota);
    }

    // Up to `limit` holes joined stitch to stitch, as the stitching tool leaves them; returns
    // how many it added.
    int addHoleRow(const Row& row, const std::shared_ptr<TPrickingIron>& iron, int limit)
    {
        THW_Path* previous = nullptr;
        int added = 0;
        for (const auto& [at, rotation] : row) {
            if (added >= limit)
                break;
            auto hole = std::make_unique<THW_Path>(kStitchingHolePalletIndex, 0xFFFFFFFF, 1.0f, TStrokeDash::Dot,
                                                   ++lastId_);
            if (iron->FBladeType == kBladeFrench)
                setAsFrenchHole(*hole, at, iron, false, rotation, 0);
            else
                setAsDiamondHole(*hole, at, iron, false, rotation, 0);
            if (previous) {
                hole->FPrevStitchID = previous->FID;
                previous->FNextStitchID = hole->FID;
            }
            previous = hole.get();
            list_.add(std::move(hole), kStitchingLayer);
            ++added;
        }
        holes_ += added;
        return added;
    }

    TShapeList& list_;
    int& lastId_;
    SheetOptions options_;
    std::mt19937 random_;
    std::shared_ptr<TPrickingIron> diamond_;
    std::shared_ptr<TPrickingIron> french_;
    int outlines_ = 0;
    int holes_ = 0;
};

}  // namespace

const TPrickingIronGroups& patternIrons()
{
    static const TPrickingIronGroups irons = [] {
        TPrickingIronGroups g;
        createDefaultPrickingIrons(g, "en");
        return g;
    }();
    return irons;
}

TextExtent BlockTextLayout::measure(std::string_view text, std::string_view, float fontSize) const
{
    return {0.6f * fontSize * static_cast<float>(text.size()), fontSize};
}

// Each character a box with a counter, about as many points as a simple glyph.
TPathData BlockTextLayout::outline(std::string_view text, std::string_view, float fontSize) const
{
    TPathData d;
    const float advance = 0.6f * fontSize;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ')
            continue;
        const float x = advance * static_cast<float>(i);
        const float w = advance * 0.8f;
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
    static const BlockTextLayout blocks;
    PatternBuilder(list, lastId, options, options.textLayout ? *options.textLayout : blocks).build();
}

void fillPattern(TDocumentController& doc, const PatternOptions& options)
{
    appendPattern(*doc.PathList, doc.FLastID, options);
    doc.FIntersections.recomputeAll(*doc.PathList);
}

std::unique_ptr<TShapeList> makePatternShapes(const PatternOptions& options)
{
    auto list = std::make_unique<TShapeList>();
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

#include "bench/support/pattern_generator.h"

#include <algorithm>
#include <cmath>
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

}  // namespace hw::bench

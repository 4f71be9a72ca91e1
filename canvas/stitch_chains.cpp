#include "canvas/stitch_chains.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "model/hw_path.h"
#include "model/shape_list.h"

namespace hw {

namespace {

const THW_Path* shapeWithId(const TShapeList& shapes, int id)
{
    if (id < 0)
        return nullptr;
    for (const auto& s : shapes)
        if (s->FID == id)
            return s.get();
    return nullptr;
}

// The closest pair of thread points; on equal distances the earlier pair wins, which keeps
// the thread leaving by the out point and entering by the in point where it can.
std::pair<TPointF, TPointF> threadEnds(const THW_Path& h, const THW_Path& n)
{
    const std::array<std::pair<TPointF, TPointF>, 4> pairs = {{{h.FStitchOut, n.FStitchIn},
                                                               {h.FStitchIn, n.FStitchOut},
                                                               {h.FStitchIn, n.FStitchIn},
                                                               {h.FStitchOut, n.FStitchOut}}};
    size_t best = 0;
    float bestDistance = (pairs[0].first - pairs[0].second).length();
    for (size_t i = 1; i < pairs.size(); ++i) {
        const float d = (pairs[i].first - pairs[i].second).length();
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return pairs[best];
}

class ChainWalker {
public:
    ChainWalker(const TShapeList& shapes, bool odd, bool even) : shapes_(shapes), odd_(odd), even_(even)
    {
        for (const auto& s : shapes)
            if (s->FShapeType == TShapeKind::Hole && (s->FPrevStitchID >= 0 || s->FNextStitchID >= 0))
                pending_.push_back(s.get());
    }

    std::vector<TStitchSegment> run()
    {
        // Every chain takes at least its start out of the pending list.
        while (!pending_.empty())
            drawChain(chainStart(pending_.front()));
        return std::move(out_);
    }

private:
    const THW_Path* pendingWithId(int id) const
    {
        if (id < 0)
            return nullptr;
        const auto it =
            std::find_if(pending_.begin(), pending_.end(), [id](const THW_Path* h) { return h->FID == id; });
        return it == pending_.end() ? nullptr : *it;
    }

    // Back along the previous links as far as they go. A ring starts at `first`; a loop
    // further back stops the walk where it would come round again.
    const THW_Path* chainStart(const THW_Path* first) const
    {
        std::set<const THW_Path*> seen{first};
        const THW_Path* at = first;
        while (const THW_Path* prev = pendingWithId(at->FPrevStitchID)) {
            if (prev == first)
                return first;
            if (!seen.insert(prev).second)
                break;
            at = prev;
        }
        return at;
    }

    void drawChain(const THW_Path* start)
    {
        const bool forward = start->FNextStitchID >= 0;
        std::set<const THW_Path*> drawn;
        int k = 0;
        for (const THW_Path* h = start;;) {
            ++k;
            const THW_Path* n = shapeWithId(shapes_, forward ? h->FNextStitchID : h->FPrevStitchID);
            const bool shown = k % 2 == 1 ? odd_ : even_;
            if (n && shown && shapes_.layerVisible(h->FLayerID)) {
                const auto [from, to] = threadEnds(*h, *n);
                out_.push_back({from, to, h->FThreadColor});
            }
            pending_.erase(std::remove(pending_.begin(), pending_.end(), h), pending_.end());
            if (!drawn.insert(h).second || !n || !pendingWithId(n->FID))
                return;
            h = n;
        }
    }

    const TShapeList& shapes_;
    const bool odd_;
    const bool even_;
    std::vector<const THW_Path*> pending_;
    std::vector<TStitchSegment> out_;
};

}  // namespace

std::vector<TStitchSegment> stitchChains(const TShapeList& shapes, bool odd, bool even)
{
    return ChainWalker(shapes, odd, even).run();
}

}  // namespace hw

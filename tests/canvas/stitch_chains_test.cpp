// The simulator's stitches from the sewing-order links: which chains form, which stitches the
// odd/even filters and hidden layers leave, and which thread points each stitch joins.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "canvas/stitch_chains.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

struct Link {
    int id, prev, next;
};

// Holes along y = 0, hole `id` at x = 10·id, the thread entering above the centre and leaving
// below it; added in the order given.
std::unique_ptr<TShapeList> row(const std::vector<Link>& links, int layer = 0)
{
    auto list = std::make_unique<TShapeList>();
    TShapeList& doc = *list;
    doc.addLayer(1, "Hidden", false);
    for (const Link& l : links) {
        const TPointF c{10.0f * static_cast<float>(l.id), 0};
        THW_Path& h = test::add(doc, test::hole(c, test::diamond(0.6f), {.id = l.id, .layer = layer}));
        h.FPrevStitchID = l.prev;
        h.FNextStitchID = l.next;
        h.FStitchIn = c + TPointF{0, -1};
        h.FStitchOut = c + TPointF{0, 1};
    }
    return list;
}

// Each stitch as the ids of the holes it joins.
std::vector<std::pair<int, int>> stitches(const TShapeList& doc, bool odd = true, bool even = true)
{
    std::vector<std::pair<int, int>> out;
    for (const TStitchSegment& s : stitchChains(doc, odd, even))
        out.emplace_back(static_cast<int>(std::lround(s.from.x / 10)), static_cast<int>(std::lround(s.to.x / 10)));
    return out;
}

using Stitches = std::vector<std::pair<int, int>>;

TEST(StitchChains, ChainsAndFilters)
{
    const std::vector<Link> chain = {{1, -1, 2}, {2, 1, 3}, {3, 2, 4}, {4, 3, 5}, {5, 4, 6}, {6, 5, -1}};
    // Ended at hole 3: two chains, each counting its stitches from 1.
    const std::vector<Link> split = {{1, -1, 2}, {2, 1, 3}, {3, 2, -1}, {4, -1, 5}, {5, 4, 6}, {6, 5, -1}};
    const std::vector<Link> ring = {{1, 3, 2}, {2, 1, 3}, {3, 2, 1}};
    // Listed from the middle: the chain is still drawn from its first hole.
    const std::vector<Link> middleFirst = {{2, 1, 3}, {3, 2, -1}, {1, -1, 2}};
    // Only previous links: the chain runs along them.
    const std::vector<Link> backwards = {{3, 2, -1}, {2, 1, -1}, {1, -1, -1}};
    struct Case {
        const char* name;
        std::vector<Link> links;
        bool odd, even;
        Stitches expected;
    };
    const Case cases[] = {
        {"both", chain, true, true, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}},
        {"odd only", chain, true, false, {{1, 2}, {3, 4}, {5, 6}}},
        {"even only", chain, false, true, {{2, 3}, {4, 5}}},
        {"split, both", split, true, true, {{1, 2}, {2, 3}, {4, 5}, {5, 6}}},
        {"split, even only", split, false, true, {{2, 3}, {5, 6}}},
        {"ring closes once", ring, true, true, {{1, 2}, {2, 3}, {3, 1}}},
        {"ring, odd off", ring, false, true, {{2, 3}}},
        {"listed from the middle", middleFirst, true, true, {{1, 2}, {2, 3}}},
        {"previous links only", backwards, true, true, {{2, 1}, {3, 2}}},
        {"link to a missing hole", {{1, -1, 9}}, true, true, {}},
        {"no links", {{1, -1, -1}, {2, -1, -1}}, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stitches(*row(c.links), c.odd, c.even), c.expected);
    }
}

TEST(StitchChains, StitchesOnAHiddenLayerDoNotShow)
{
    EXPECT_TRUE(stitches(*row({{1, -1, 2}, {2, 1, -1}}, 1)).empty());
}

TEST(StitchChains, ThreadEndsAndColour)
{
    const auto list = row({{1, -1, 2}, {2, 1, -1}});
    const TShapeList& doc = *list;
    THW_Path& h = *doc.begin()->get();
    THW_Path& n = *std::next(doc.begin())->get();
    h.FThreadColor = 0xFFFF0000;
    struct Case {
        const char* name;
        TPointF hIn, hOut, nIn, nOut;
        TPointF from, to;
    };
    const Case cases[] = {
        {"the closest pair", {0, -1}, {1, 0}, {9, 0}, {10, 1}, {1, 0}, {9, 0}},
        {"out to in wins a tie", {0, -1}, {0, 1}, {10, 1}, {10, -1}, {0, 1}, {10, 1}},
        {"in to out next", {0, -1}, {0, 1}, {10, 5}, {10, -1}, {0, -1}, {10, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.FStitchIn = c.hIn;
        h.FStitchOut = c.hOut;
        n.FStitchIn = c.nIn;
        n.FStitchOut = c.nOut;
        const auto segments = stitchChains(doc, true, true);
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0].from, c.from);
        EXPECT_EQ(segments[0].to, c.to);
        EXPECT_EQ(segments[0].color, 0xFFFF0000u);
    }
}

}  // namespace
}  // namespace hw

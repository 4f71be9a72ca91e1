#pragma once
// The order in which export writes one sub-list of shapes, and which of them join into one path:
// touching lines, curves and arcs of one line type are written as one outline.

#include <functional>
#include <vector>

namespace hw {

class THW_Path;

// Ends closer than this belong to one outline.
inline constexpr float kExportJoinDistance = 0.2f;

struct TJoinStep {
    THW_Path* shape = nullptr;
    bool joinsNext = false;  // the next step continues this shape's outline

    bool operator==(const TJoinStep&) const = default;
};

// Whether a shape is written at all (text, dimension lines and templates may be left out).
using TExportWanted = std::function<bool(const THW_Path&)>;

// Called for every shape whose outline could be turned round only part of the way
// (THW_Path::reversePath).
using TUnfinishedReversal = std::function<void()>;

// Every wanted shape of `shapes` once, in writing order. An outline starts at the first shape
// left, walked back to the start of its chain; each shape is then followed by the first shape
// of the list, in list order, that continues it. Shapes are reversed where that makes their ends
// meet; the document keeps those reversals.
std::vector<TJoinStep> planJoinedOutlines(const std::vector<THW_Path*>& shapes, const TExportWanted& wanted,
                                          const TUnfinishedReversal& onUnfinishedReversal = {});

// Lines, curves and arcs join; nothing else does.
bool joinableForExport(const THW_Path& s);

}  // namespace hw

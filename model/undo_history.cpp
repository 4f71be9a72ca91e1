#include "model/undo_history.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/document_controller.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/hw_path_fields.h"

namespace hw {

namespace {

bool sameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool sameBits(TPointF a, TPointF b)
{
    return sameBits(a.x, b.x) && sameBits(a.y, b.y);
}

bool sameBits(const TPathData& a, const TPathData& b)
{
    const auto& pa = a.points();
    const auto& pb = b.points();
    if (pa.size() != pb.size())
        return false;
    for (size_t i = 0; i < pa.size(); ++i)
        if (pa[i].Kind != pb[i].Kind || !sameBits(pa[i].Point, pb[i].Point))
            return false;
    return true;
}

bool sameRecords(const std::vector<TIntersection>& a, const std::vector<TIntersection>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].FPathID1 != b[i].FPathID1 || a[i].FPathID2 != b[i].FPathID2 ||
            a[i].FIsCrossing != b[i].FIsCrossing || !sameBits(a[i].FPoint, b[i].FPoint))
            return false;
    return true;
}

std::size_t heapBytes(const std::string& s)
{
    // Short strings live inside the object.
    return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0;
}

// The separate allocation of a shared_ptr's control block.
constexpr std::size_t kControlBlockBytes = 32;
// A red-black tree node besides its value.
constexpr std::size_t kMapNodeBytes = 32;

std::size_t recordsFootprint(const std::vector<TIntersection>& records)
{
    return kControlBlockBytes + sizeof(records) + records.capacity() * sizeof(TIntersection);
}

std::size_t tablesFootprint(const TUndoSnapshot& s)
{
    std::size_t bytes = sizeof(TUndoSnapshot) + s.shapes.capacity() * sizeof(s.shapes[0]) +
                        s.FLayers.capacity() * sizeof(int);
    for (const auto& [id, name] : s.FLayerDict)
        bytes += kMapNodeBytes + sizeof(id) + sizeof(name) + heapBytes(name);
    bytes += (s.FLayerVisible.size() + s.FIsIndependentLayer.size()) * (kMapNodeBytes + sizeof(int) + sizeof(bool));
    return bytes;
}

bool sameLayerTables(const TUndoSnapshot& a, const TUndoSnapshot& b)
{
    return a.FLayers == b.FLayers && a.FLayerDict == b.FLayerDict && a.FLayerVisible == b.FLayerVisible &&
           a.FIsIndependentLayer == b.FIsIndependentLayer;
}

// Lines are stored with their end points on a 1e-4 mm grid, so equal drawings compare equal
// and a file round trip does not move them.
void normaliseLines(TShapeList& shapes)
{
    for (const auto& shape : shapes) {
        if (shape->FShapeType != TShapeKind::Line)
            continue;
        const TPointF st = roundPointTo4(shape->FStartPt);
        const TPointF ep = roundPointTo4(shape->FEndPt);
        const auto& pts = shape->FData.points();
        const bool inShape = sameBits(st, shape->FStartPt) && sameBits(ep, shape->FEndPt) && pts.size() == 2 &&
                             pts[0].Kind == TPathPointKind::MoveTo && sameBits(pts[0].Point, st) &&
                             pts[1].Kind == TPathPointKind::LineTo && sameBits(pts[1].Point, ep);
        // Rebuilding an already clean line would only throw away its cached boundary.
        if (!inShape)
            shape->drawLinePath(st, ep);
        shape->FCenter = roundPointTo4(shape->FCenter);
    }
}

}  // namespace

TDateTime systemNow()
{
    return std::chrono::system_clock::now();
}

void markChanged(TShapeList& shapes, bool changed, TDateTime now)
{
    shapes.FIsChanged = changed;
    if (changed)
        shapes.FLastChangeTime = now;
}

std::size_t shapeFootprint(const THW_Path& shape)
{
    std::size_t bytes = kControlBlockBytes + sizeof(THW_Path) + shape.FData.points().capacity() * sizeof(TPathPoint);
    forEachSavedField([&](const auto& field) {
        if constexpr (std::is_same_v<std::decay_t<decltype(shape.*field.member)>, std::string>)
            bytes += heapBytes(shape.*field.member);
    });
    return bytes;
}

// Floats compare by their bits, so that a change to -0 or between NaNs is still a change.
template <class T>
bool sameValue(const T& a, const T& b)
{
    return a == b;
}
bool sameValue(float a, float b)
{
    return sameBits(a, b);
}
bool sameValue(TPointF a, TPointF b)
{
    return sameBits(a, b);
}
bool sameValue(const TPathData& a, const TPathData& b)
{
    return sameBits(a, b);
}

bool sameSavedFields(const THW_Path& a, const THW_Path& b)
{
    return allSavedFields([&](const auto& field) { return sameValue(a.*field.member, b.*field.member); });
}

// Everything createCopy carries over: a field left out would let an edit of it vanish from
// the undo history.
bool sameRecordedState(const THW_Path& a, const THW_Path& b)
{
    return sameSavedFields(a, b) && a.FSelected == b.FSelected && sameBits(a.FClickedPoint, b.FClickedPoint);
}

TUndoHistory::TUndoHistory(TDocumentController& document, TClock clock)
    : document_(document), clock_(std::move(clock))
{
    document_.onCommit = [this] { commit(); };
}

TUndoHistory::~TUndoHistory()
{
    document_.onCommit = nullptr;
    clearRedo();
    clearUndo();
}

TDateTime TUndoHistory::now() const
{
    return clock_ ? clock_() : systemNow();
}

void TUndoHistory::markChanged(bool changed)
{
    hw::markChanged(*document_.PathList, changed, now());
}

void TUndoHistory::notify()
{
    ++revision_;
    if (onStateChanged)
        onStateChanged();
}

std::unique_ptr<TUndoSnapshot> TUndoHistory::buildSnapshot(std::size_t& newBytes)
{
    const TShapeList& doc = *document_.PathList;
    const TUndoSnapshot* previous = FUndoList.empty() ? nullptr : FUndoList.back().get();
    auto snapshot = std::make_unique<TUndoSnapshot>();
    snapshot->shapes.reserve(static_cast<size_t>(doc.Count()));

    // Shapes mostly keep their place between commits; the id lookup is for the rest.
    std::unordered_map<int, const std::shared_ptr<const THW_Path>*> previousById;
    bool indexed = false;
    const auto candidateFor = [&](size_t i, int id) -> const std::shared_ptr<const THW_Path>* {
        if (!previous)
            return nullptr;
        if (i < previous->shapes.size() && previous->shapes[i]->FID == id)
            return &previous->shapes[i];
        if (!indexed) {
            previousById.reserve(previous->shapes.size());
            for (const auto& s : previous->shapes)
                previousById.emplace(s->FID, &s);
            indexed = true;
        }
        const auto it = previousById.find(id);
        return it == previousById.end() ? nullptr : it->second;
    };

    for (size_t i = 0; i < static_cast<size_t>(doc.Count()); ++i) {
        const THW_Path& live = *doc[static_cast<int>(i)];
        const auto* candidate = candidateFor(i, live.FID);
        if (candidate && sameRecordedState(**candidate, live)) {
            snapshot->shapes.push_back(*candidate);
        } else {
            std::shared_ptr<const THW_Path> copy = live.createCopy();
            newBytes += shapeFootprint(*copy);
            snapshot->shapes.push_back(std::move(copy));
        }
    }

    snapshot->FLayers = doc.FLayers;
    snapshot->FLayerDict = doc.FLayerDict;
    snapshot->FLayerVisible = doc.FLayerVisible;
    snapshot->FIsIndependentLayer = doc.FIsIndependentLayer;
    snapshot->FIsChanged = true;

    auto records = std::make_shared<std::vector<TIntersection>>();
    records->reserve(static_cast<size_t>(document_.FIntersections.Count()));
    for (const auto& ict : document_.FIntersections) {
        TIntersection& r = records->emplace_back(ict->FPoint, nullptr, nullptr);
        r.FIsCrossing = ict->FIsCrossing;
        r.FPathID1 = ict->FPath1 ? ict->FPath1->FID : ict->FPathID1;
        r.FPathID2 = ict->FPath2 ? ict->FPath2->FID : ict->FPathID2;
    }
    if (previous && previous->intersections && sameRecords(*previous->intersections, *records)) {
        snapshot->intersections = previous->intersections;
    } else {
        newBytes += recordsFootprint(*records);
        snapshot->intersections = std::move(records);
    }

    snapshot->ownBytes = tablesFootprint(*snapshot);
    return snapshot;
}

void TUndoHistory::commit()
{
    record();
}

std::uint64_t TUndoHistory::commitAmending(std::uint64_t mark)
{
    if (mark != 0 && mark == revision_ && FUndoList.size() > 1) {
        release(std::move(FUndoList.back()));
        FUndoList.pop_back();
    }
    return record() ? revision_ : 0;
}

bool TUndoHistory::record()
{
    normaliseLines(*document_.PathList);
    std::size_t newBytes = 0;
    auto snapshot = buildSnapshot(newBytes);

    if (!FUndoList.empty()) {
        const TUndoSnapshot& last = *FUndoList.back();
        bool same = snapshot->intersections == last.intersections && snapshot->shapes.size() == last.shapes.size() &&
                    sameLayerTables(*snapshot, last);
        for (size_t i = 0; same && i < last.shapes.size(); ++i)
            same = snapshot->shapes[i] == last.shapes[i];
        if (same) {
            notify();
            return false;
        }
    }

    TShapeList& doc = *document_.PathList;
    const TDateTime t = now();
    doc.FLastOperatedTime = t;
    hw::markChanged(doc, true, t);
    memoryUsed_ += newBytes + snapshot->ownBytes;
    FUndoList.push_back(std::move(snapshot));
    clearRedo();
    enforceBudget();
    notify();
    return true;
}

void TUndoHistory::takeStartingSnapshot()
{
    clearRedo();
    clearUndo();
    commit();
    TShapeList& doc = *document_.PathList;
    doc.FIsChanged = false;
    doc.FLastChangeTime = doc.FLastSavedTime = TDateTime{};
}

void TUndoHistory::release(std::unique_ptr<TUndoSnapshot> snapshot)
{
    if (!snapshot)
        return;
    // Dropping each reference before looking at the next counts a shape listed twice once.
    for (auto& shape : snapshot->shapes) {
        if (shape.use_count() == 1)
            memoryUsed_ -= shapeFootprint(*shape);
        shape.reset();
    }
    if (snapshot->intersections && snapshot->intersections.use_count() == 1)
        memoryUsed_ -= recordsFootprint(*snapshot->intersections);
    memoryUsed_ -= snapshot->ownBytes;
}

void TUndoHistory::clearUndo()
{
    while (!FUndoList.empty()) {
        release(std::move(FUndoList.back()));
        FUndoList.pop_back();
    }
    notify();
}

void TUndoHistory::clearRedo()
{
    while (!FRedoList.empty()) {
        release(std::move(FRedoList.back()));
        FRedoList.pop_back();
    }
}

void TUndoHistory::setMemoryBudget(std::size_t bytes)
{
    memoryBudget_ = bytes;
    enforceBudget();
}

void TUndoHistory::enforceBudget()
{
    // The redo list is empty whenever this runs from a commit; it is never trimmed, so a
    // budget change cannot take away a redo the user is about to make.
    while (memoryUsed_ > memoryBudget_ && FUndoList.size() > 2) {
        auto dropped = std::move(FUndoList[1]);
        FUndoList.erase(FUndoList.begin() + 1);
        release(std::move(dropped));
    }
}

namespace {

// What createCopy leaves behind: a live shape kept through a restore starts its editing state
// afresh, as a copy would.
void startAfresh(THW_Path& shape)
{
    const THW_Path& fresh = defaultShapeRecord();
    shape.clearTempParams();
    shape.FIsSymmetryTarget = fresh.FIsSymmetryTarget;
    shape.FClickedPathIndex = fresh.FClickedPathIndex;
    shape.FArrowLen = fresh.FArrowLen;
    shape.FExportStrokeDashToSVG = fresh.FExportStrokeDashToSVG;
    shape.FIsManuallyClicked = fresh.FIsManuallyClicked;
}

// The live shapes of the document before a restore, found by id where they moved.
class TLiveShapes {
public:
    explicit TLiveShapes(std::vector<std::unique_ptr<THW_Path>>& shapes) : shapes_(shapes) {}

    // The unclaimed live shape with the id; null when there is none. Shapes mostly keep their
    // place, or all move by the same few places after an insert or delete.
    std::unique_ptr<THW_Path>* find(size_t position, int id)
    {
        for (const std::ptrdiff_t shift : {shift_, std::ptrdiff_t{0}}) {
            const auto i = static_cast<std::ptrdiff_t>(position) + shift;
            if (i >= 0 && i < static_cast<std::ptrdiff_t>(shapes_.size())) {
                auto& live = shapes_[static_cast<size_t>(i)];
                if (live && live->FID == id)
                    return &live;
            }
        }
        if (!indexed_) {
            byId_.reserve(shapes_.size());
            for (size_t i = 0; i < shapes_.size(); ++i)
                if (shapes_[i])
                    byId_.emplace(shapes_[i]->FID, i);
            indexed_ = true;
        }
        const auto it = byId_.find(id);
        if (it == byId_.end() || !shapes_[it->second])
            return nullptr;
        shift_ = static_cast<std::ptrdiff_t>(it->second) - static_cast<std::ptrdiff_t>(position);
        return &shapes_[it->second];
    }

private:
    std::vector<std::unique_ptr<THW_Path>>& shapes_;
    std::unordered_map<int, size_t> byId_;
    bool indexed_ = false;
    std::ptrdiff_t shift_ = 0;
};

// A live shape replaced by a fresh copy of its recorded state, by address.
using TReplacement = std::pair<const THW_Path*, THW_Path*>;

// The live records as a restore would make them from `records`: same order, points, flags and
// ids, each joining shapes that stay or were replaced by copies of their own (`leaving` and
// `replaced` sorted). False, with the records untouched, when they differ.
bool relinkRecords(TIntersections& live, const std::vector<TIntersection>& records,
                   const std::vector<const THW_Path*>& leaving, const std::vector<TReplacement>& replaced)
{
    if (static_cast<size_t>(live.Count()) != records.size())
        return false;
    const std::less<const THW_Path*> before;
    // The shape a record of `shape` joins after the restore; null when it leaves for good.
    const auto relinked = [&](THW_Path* shape) -> THW_Path* {
        if (leaving.empty() || !std::binary_search(leaving.begin(), leaving.end(), shape, before))
            return shape;
        const auto it = std::lower_bound(replaced.begin(), replaced.end(), shape,
                                         [&](const TReplacement& r, const THW_Path* s) { return before(r.first, s); });
        return it != replaced.end() && it->first == shape ? it->second : nullptr;
    };
    bool moved = false;
    for (size_t i = 0; i < records.size(); ++i) {
        const TIntersection& l = *live[static_cast<int>(i)];
        const TIntersection& r = records[i];
        if (!l.FPath1 || !l.FPath2 || l.FPath1->FID != r.FPathID1 || l.FPath2->FID != r.FPathID2 ||
            l.FPathID1 != r.FPathID1 || l.FPathID2 != r.FPathID2 || l.FIsCrossing != r.FIsCrossing ||
            !sameBits(l.FPoint, r.FPoint))
            return false;
        const THW_Path* a = relinked(l.FPath1);
        const THW_Path* b = relinked(l.FPath2);
        if (!a || !b)
            return false;
        moved = moved || a != l.FPath1 || b != l.FPath2;
    }
    if (!moved)
        return true;
    // The records are keyed by their shapes' addresses: they go in again, in their order.
    TIntersectionList relinkedRecords;
    relinkedRecords.reserve(records.size());
    for (const auto& l : live) {
        auto copy = std::make_unique<TIntersection>(l->FPoint, relinked(l->FPath1), relinked(l->FPath2));
        copy->FIsCrossing = l->FIsCrossing;
        copy->FPathID1 = l->FPathID1;
        copy->FPathID2 = l->FPathID2;
        relinkedRecords.push_back(std::move(copy));
    }
    live.clearRecords();
    for (auto& record : relinkedRecords)
        live.Add(std::move(record));
    return true;
}

// The document's records become `records`, the shapes are those after a restore. The live
// records stay, or are relinked to the copies that replaced their shapes, when they are the
// recorded ones; otherwise each is made again from the ids.
void restoreRecords(TDocumentController& document, const std::vector<TIntersection>& records,
                    const std::vector<const THW_Path*>& leaving, const std::vector<TReplacement>& replaced)
{
    TIntersections& intersections = document.FIntersections;
    const TShapeList& doc = *document.PathList;
    // When most shapes are new, measuring them all anew costs less than following each.
    if (leaving.size() > static_cast<size_t>(doc.Count()) / 4) {
        intersections.Clear();
    } else {
        intersections.forgetShapes(leaving);
        if (relinkRecords(intersections, records, leaving, replaced))
            return;
        intersections.clearRecords();
    }

    std::unordered_map<int, THW_Path*> byId;
    byId.reserve(static_cast<size_t>(doc.Count()));
    for (const auto& shape : doc)
        byId.emplace(shape->FID, shape.get());
    for (const TIntersection& r : records) {
        const auto a = byId.find(r.FPathID1);
        const auto b = byId.find(r.FPathID2);
        if (a == byId.end() || b == byId.end())
            continue;
        auto ict = std::make_unique<TIntersection>(r.FPoint, a->second, b->second);
        ict->FIsCrossing = r.FIsCrossing;
        ict->FPathID1 = r.FPathID1;
        ict->FPathID2 = r.FPathID2;
        intersections.Add(std::move(ict));
    }
}

}  // namespace

void TUndoHistory::restore(const TUndoSnapshot& snapshot, bool keepSelection)
{
    TShapeList& doc = *document_.PathList;

    // Print pages are not part of an undo step, and undoing a drawing step must not forget
    // when the file was last written; neither is touched here.
    doc.FLastChangeTime = doc.FLastOperatedTime = TDateTime{};
    // Sets the change mark and stamps the change time, so autosave writes the restored state too.
    hw::markChanged(doc, snapshot.FIsChanged, now());

    doc.FLayers = snapshot.FLayers;
    doc.FLayerDict = snapshot.FLayerDict;
    doc.FLayerVisible = snapshot.FLayerVisible;
    doc.FIsIndependentLayer = snapshot.FIsIndependentLayer;

    // A live shape that still equals its frozen copy stays, so an undo costs a comparison per
    // shape and copies of the shapes the step changed. The comparison, not the history, decides:
    // an edit that was never committed is undone too.
    std::vector<std::unique_ptr<THW_Path>> live;
    doc.swapShapes(live);
    std::vector<std::unique_ptr<THW_Path>> restored;
    restored.reserve(snapshot.shapes.size());
    TLiveShapes liveShapes(live);
    std::vector<TReplacement> replaced;
    for (size_t i = 0; i < snapshot.shapes.size(); ++i) {
        const THW_Path& frozen = *snapshot.shapes[i];
        std::unique_ptr<THW_Path>* kept = liveShapes.find(i, frozen.FID);
        std::unique_ptr<THW_Path> shape;
        if (kept && sameSavedFields(**kept, frozen)) {
            shape = std::move(*kept);
            startAfresh(*shape);
        } else {
            shape = frozen.createCopy();
            if (kept)
                replaced.emplace_back(kept->get(), shape.get());
        }
        shape->FSelected = keepSelection && frozen.FSelected;
        shape->FClickedPoint = frozen.FClickedPoint;
        restored.push_back(std::move(shape));
    }
    doc.swapShapes(restored);
    std::vector<const THW_Path*> leaving;
    for (const auto& shape : live)
        if (shape)
            leaving.push_back(shape.get());
    std::sort(leaving.begin(), leaving.end(), std::less<const THW_Path*>());
    std::sort(replaced.begin(), replaced.end(),
              [](const TReplacement& a, const TReplacement& b) { return std::less<const THW_Path*>()(a.first, b.first); });

    // Cheaper and safer to rebuild every group boundary than to work out which survived.
    document_.FGroupBoundary.clear();

    static const std::vector<TIntersection> kNoRecords;
    restoreRecords(document_, snapshot.intersections ? *snapshot.intersections : kNoRecords, leaving, replaced);
    // `live` frees the shapes that left only now, with no record pointing at them.
}

void TUndoHistory::finishRestore()
{
    document_.rebuildLayerPanel();
    if (document_.onRepaint)
        document_.onRepaint();
    if (onAfterRestore)
        onAfterRestore();
    document_.PathList->FLastOperatedTime = now();
    notify();
}

bool TUndoHistory::undo()
{
    if (onFlushPendingSteps)
        onFlushPendingSteps();
    if (FUndoList.size() <= 1)
        return false;
    if (onBeforeRestore)
        onBeforeRestore();
    FRedoList.push_back(std::move(FUndoList.back()));
    FUndoList.pop_back();
    restore(*FUndoList.back(), false);
    finishRestore();
    return true;
}

bool TUndoHistory::redo()
{
    if (FRedoList.empty())
        return false;
    if (onBeforeRestore)
        onBeforeRestore();
    FUndoList.push_back(std::move(FRedoList.back()));
    FRedoList.pop_back();
    restore(*FUndoList.back(), true);
    finishRestore();
    return true;
}

}  // namespace hw

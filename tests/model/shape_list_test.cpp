/*
 * Checks the shape list's layer table, shapes, print pages, clearing and cloning. Layers are kept
 * as an ordered id list with separate tables for name, visibility and independence. `layerRows`
 * flattens these in panel order, so a whole table, order included, is compared in one expectation.
 * Several cases show that setters on an id that isn't in the table change nothing, which is why
 * some tests add a layer before setting anything on it.
 */
#include "model/shape_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "common/multi_lang.h"
#include "model/hw_path.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

// Layer table in panel order with the name, visibility and independence of each layer.
struct LayerRow {
    int id;
    std::string name;
    bool visible;
    bool independent;
    friend bool operator==(const LayerRow&, const LayerRow&) = default;
};

// Reads through the public getters in `FLayers` order, so a layer missing from one of the tables
// shows up as an empty name or false.
std::vector<LayerRow> layerRows(const TShapeList& list)
{
    std::vector<LayerRow> rows;
    for (int id : list.FLayers)
        rows.push_back({id, list.LayerName(id), list.layerVisible(id), list.IsIndependentLayer(id)});
    return rows;
}

// Lets gtest print rows readably when a table comparison fails.
void PrintTo(const LayerRow& r, std::ostream* os)
{
    *os << "{" << r.id << ", \"" << r.name << "\", " << r.visible << ", " << r.independent << "}";
}

void expectOneDefaultPrintPage(const TShapeList& list)
{
    // Asserts, so the reads at index 0 below only run when each vector holds exactly one entry.
    ASSERT_EQ(list.FPrintOffset.size(), 1u);
    ASSERT_EQ(list.FPrintTarget.size(), 1u);
    ASSERT_EQ(list.FPrintScalePos.size(), 1u);
    EXPECT_EQ(list.FPrintOffset[0], TPointF(0, 0));
    EXPECT_TRUE(list.FPrintTarget[0]);
    EXPECT_EQ(list.FPrintScalePos[0], 0);
}

TEST(ShapeListNew, OneDefaultLayerNamedInTheDocumentLanguageAndOnePrintPage)
{
    const TMultiLang lang;
    struct Case {
        const TMultiLang* store;
        std::string langId;
        std::string name;
    } cases[] = {
        {&lang, "en", "Layer 1"},
        {&lang, "ja", "\u30EC\u30A4\u30E4\u30FC 1"},
        {&lang, "de", "Ebene 1"},
        {&lang, "xx", "Layer 1"},  // unknown language: the store has nothing at all
        {nullptr, "en", "Layer 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.langId);
        const TShapeList list(c.store, c.langId);
        EXPECT_EQ(list.Count(), 0);
        // A new list always holds layer 0, visible and not independent.
        EXPECT_EQ(layerRows(list), (std::vector<LayerRow>{{0, c.name, true, false}}));
        expectOneDefaultPrintPage(list);
        EXPECT_FALSE(list.FIsChanged);
        EXPECT_EQ(list.FLastChangeTime, TDateTime{});
    }
}

TEST(ShapeListLayers, AddLayerPicksTheNextIdAfterTheLargestOrUsesTheGivenOne)
{
    const TMultiLang lang;
    struct Case {
        const char* what;
        // `deleteLayer(0)` runs first, so this list is the whole table before `addLayer` is
        // called.
        std::vector<int> existing;  // added after the default layer 0 is removed
        int id;
        std::string name;
        bool visible;
        int expectedId;
        LayerRow expectedRow;
        size_t expectedLayerCount;
    } cases[] = {
        {"largest + 1, not count", {0, 3, 2}, -1, "ignored", false, 4, {4, "Layer 5", true, false}, 4},
        {"no layer at all", {}, -1, "", true, 0, {0, "Layer 1", true, false}, 1},
        {"given id", {0}, 7, "Cut lines", false, 7, {7, "Cut lines", false, false}, 2},
        {"given id already present", {0, 7}, 7, "Again", true, 7, {7, "Again", true, false}, 2},
        {"largest possible id", {INT_MAX, 0}, -1, "", true, 1, {1, "Layer 2", true, false}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TShapeList list(&lang, "en");
        list.deleteLayer(0);
        for (int id : c.existing)
            list.addLayer(id, "L" + std::to_string(id), true);
        // Only takes effect where layer 7 already exists, as in the re-added case.
        list.setIndependentLayer(7, true);

        EXPECT_EQ(list.addLayer(c.id, c.name, c.visible), c.expectedId);
        EXPECT_EQ(list.FLayers.size(), c.expectedLayerCount);
        const auto rows = layerRows(list);
        // The row is looked up by position, since a new layer need not land at the end.
        const int pos = list.layerIndex(c.expectedId);
        ASSERT_GE(pos, 0);
        EXPECT_EQ(rows[static_cast<size_t>(pos)], c.expectedRow);
    }
}

TEST(ShapeListLayers, RestoreLayersAddsMissingLayersUntranslated)
{
    const TMultiLang lang;
    struct Case {
        const char* what;
        std::vector<int> shapeLayers;
        std::vector<LayerRow> expected;
    } cases[] = {
        {"shapes on a layer the file did not list",
         {7},
         {{0, "\u30EC\u30A4\u30E4\u30FC 1", true, false}, {7, "Layer 8", true, false}}},
        {"several shapes, order of first appearance",
         {5, 0, 5, 2},
         {{0, "\u30EC\u30A4\u30E4\u30FC 1", true, false}, {5, "Layer 6", true, false}, {2, "Layer 3", true, false}}},
        {"every layer known", {0, 0}, {{0, "\u30EC\u30A4\u30E4\u30FC 1", true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list's own layer 0 keeps its Japanese name, while the layers added by
        // `restoreLayers` get English names: id 7 becomes "Layer 8".
        TShapeList list(&lang, "ja");
        // Distinct ids, so the shapes differ in nothing but their layer.
        int id = 1;
        for (int layer : c.shapeLayers)
            list.add(test::line({0, 0}, {10, 0}, {.id = id++}), layer);
        list.restoreLayers();
        EXPECT_EQ(layerRows(list), c.expected);
    }
}

TEST(ShapeListLayers, UnknownIdsReadAsNothingAndWritesDoNotInventLayers)
{
    TShapeList list;
    // Writes to layer 9, which doesn't exist, add no entry to any of the tables checked below.
    list.setLayerVisible(9, true);
    list.setIndependentLayer(9, true);
    list.setLayerName(9, "Ghost");
    EXPECT_FALSE(list.layerVisible(9));
    EXPECT_FALSE(list.IsIndependentLayer(9));
    EXPECT_EQ(list.LayerName(9), "");
    EXPECT_EQ(list.FLayers, std::vector<int>{0});
    EXPECT_EQ(list.FLayerDict.size(), 1u);
    EXPECT_EQ(list.FLayerVisible.size(), 1u);
    EXPECT_EQ(list.FIsIndependentLayer.size(), 1u);

    // The same writes on the existing layer 0 take effect.
    list.setLayerVisible(0, false);
    list.setIndependentLayer(0, true);
    list.setLayerName(0, "Outline");
    EXPECT_EQ(layerRows(list), (std::vector<LayerRow>{{0, "Outline", false, true}}));
}

TEST(ShapeListLayers, DeleteLayerLeavesTheShapesAlone)
{
    TShapeList list;
    // Id -1 picks 1, the largest existing id plus one.
    list.addLayer(-1, "", true);
    list.add(test::line({0, 0}, {10, 0}, {.id = 1}), 1);
    list.deleteLayer(1);
    EXPECT_EQ(list.FLayers, std::vector<int>{0});
    // The layer is gone from every table, but its shape remains and still names layer 1.
    EXPECT_FALSE(list.hasLayer(1));
    EXPECT_EQ(list.FLayerVisible.count(1), 0u);
    EXPECT_EQ(list.FIsIndependentLayer.count(1), 0u);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0]->FLayerID, 1);
}

TEST(ShapeListLayers, CopyLayersFromReplacesTheWholeTable)
{
    TShapeList source;
    source.addLayer(4, "Four", false);
    source.setIndependentLayer(4, true);
    // The source then holds layer 4 alone, and the copy must drop the target's layers 0 and 2.
    source.deleteLayer(0);
    TShapeList target;
    target.addLayer(2, "Two", true);

    target.copyLayersFrom(source);
    EXPECT_EQ(layerRows(target), (std::vector<LayerRow>{{4, "Four", false, true}}));
    EXPECT_FALSE(target.hasLayer(0));
    EXPECT_FALSE(target.hasLayer(2));
}

TEST(ShapeListShapes, AddSetsTheLayerAndReturnsTheIndex)
{
    TShapeList list;
    EXPECT_EQ(list.add(test::line({0, 0}, {10, 0}, {.id = 1}), 3), 0);
    EXPECT_EQ(list.add(test::line({0, 0}, {10, 0}, {.id = 2}), 0), 1);
    EXPECT_EQ(list[0]->FLayerID, 3);
    EXPECT_EQ(list[1]->FLayerID, 0);
    // A null shape gives -1 and is not counted.
    EXPECT_EQ(list.add(nullptr, 0), -1);
    EXPECT_EQ(list.Count(), 2);
}

TEST(ShapeListShapes, RemovingShapesClearsScratchPointersToThem)
{
    // A stitching tool's scratch pointer must never outlive the shape it points at.
    struct Case {
        const char* what;
        void (*remove)(TShapeList&);
    } cases[] = {
        {"removeAt", [](TShapeList& l) { l.removeAt(1); }},
        {"removeWhere", [](TShapeList& l) { l.removeWhere([](const THW_Path& s) { return s.FID == 2; }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TShapeList list;
        list.add(test::line({0, 0}, {10, 0}, {.id = 1}), 0);
        list.add(test::line({0, 0}, {10, 0}, {.id = 2}), 0);
        list.add(test::line({0, 0}, {10, 0}, {.id = 3}), 0);
        // Both neighbours point at the middle shape, the one each remove function takes out.
        list[0]->FTemp_OnPath = list[1];
        list[2]->FTemp_OnPath = list[1];
        c.remove(list);
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(list[0]->FID, 1);
        EXPECT_EQ(list[1]->FID, 3);
        EXPECT_EQ(list[0]->FTemp_OnPath, nullptr);
        EXPECT_EQ(list[1]->FTemp_OnPath, nullptr);
    }
}

TEST(ShapeListShapes, RemoveWhereKeepsTheDrawingOrderOfTheRest)
{
    TShapeList list;
    for (int id = 1; id <= 6; ++id)
        list.add(test::line({0, 0}, {10, 0}, {.id = id}), id % 2);
    // Odd ids sit on layer 1, so three go and the count removed is returned.
    EXPECT_EQ(list.removeWhere([](const THW_Path& s) { return s.FLayerID == 1; }), 3);
    std::vector<int> ids;
    for (const auto& s : list)
        ids.push_back(s->FID);
    EXPECT_EQ(ids, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(list.removeWhere([](const THW_Path&) { return false; }), 0);
}

// Each call below points past the end or below zero and must leave the one shape in place.
TEST(ShapeListShapes, OutOfRangeIndicesAreIgnored)
{
    TShapeList list;
    list.add(test::line({0, 0}, {10, 0}, {.id = 1}), 0);
    list.removeAt(5);
    list.removeAt(-1);
    list.move(3, 0);
    EXPECT_EQ(list.extract(1), nullptr);
    EXPECT_EQ(list.Count(), 1);
}

TEST(ShapeListClear, ClearAllStartsANewDocument)
{
    const TMultiLang lang;
    TShapeList list(&lang, "en");
    list.add(test::line({0, 0}, {10, 0}, {.id = 1}), 0);
    list.add(test::line({0, 0}, {10, 0}, {.id = 2}), 5);
    list.addLayer(5, "Five", false);
    list.setLayerName(0, "Renamed");
    list.setIndependentLayer(0, true);
    list.FPrintOffset = {{1, 2}, {3, 4}};
    list.FPrintTarget = {false, true};
    list.FPrintScalePos = {2, 3};
    list.FIsChanged = true;
    // Chained assignment sets all three times to one value, so each reset below is checked against
    // a non-default time.
    list.FLastChangeTime = list.FLastSavedTime = list.FLastOperatedTime = std::chrono::system_clock::now();

    list.clearAll();
    EXPECT_EQ(list.Count(), 0);
    // The translated store is "en", and the renamed layer 0 comes back under its default name.
    EXPECT_EQ(layerRows(list), (std::vector<LayerRow>{{0, "Layer 1", true, false}}));
    expectOneDefaultPrintPage(list);
    EXPECT_FALSE(list.FIsChanged);
    EXPECT_EQ(list.FLastChangeTime, TDateTime{});
    EXPECT_EQ(list.FLastSavedTime, TDateTime{});
    EXPECT_EQ(list.FLastOperatedTime, TDateTime{});
}

TEST(ShapeListClear, ClearPrintPagesLeavesOneDefaultPage)
{
    TShapeList list;
    list.FPrintOffset = {{1, 2}, {3, 4}};
    list.FPrintTarget = {false, false};
    list.FPrintScalePos = {1, 1};
    list.clearPrintPagesInfo();
    expectOneDefaultPrintPage(list);
}

TEST(ShapeListClone, CopiesShapesLayersPagesAndChangeState)
{
    TShapeList list;
    list.add(test::line({0, 0}, {5, 5}, {.id = 1}), 0);
    list.add(test::line({0, 0}, {10, 0}, {.id = 2}), 3);
    // Adds layer 3 for the second shape, so the following `setIndependentLayer(3, true)` has a
    // layer to act on.
    list.restoreLayers();
    list.setIndependentLayer(3, true);
    list.FPrintOffset = {{7, 8}};
    list.FIsChanged = true;

    const auto copy = list.clone();
    ASSERT_EQ(copy->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        // Different pointers with equal ids and GUIDs: the clone holds its own copies of the
        // shapes.
        EXPECT_NE((*copy)[i], list[i]);
        EXPECT_EQ((*copy)[i]->FID, list[i]->FID);
        EXPECT_EQ((*copy)[i]->FLayerID, list[i]->FLayerID);
        EXPECT_EQ((*copy)[i]->FGUID, list[i]->FGUID);
    }
    EXPECT_EQ(layerRows(*copy), layerRows(list));
    EXPECT_EQ(copy->FPrintOffset, list.FPrintOffset);
    EXPECT_TRUE(copy->FIsChanged);
}

}  // namespace
}  // namespace hw

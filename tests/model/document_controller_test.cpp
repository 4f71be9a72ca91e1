/*
 * Tests for the document controller's layer, group and id commands, run through a fixture that
 * counts the controller's commit, repaint and mandala-regeneration hooks. Doc builds a controller
 * and adds lines with put, which also records their intersections as a drawing tool would.
 * ThreeLayers extends it to three layers with the middle one active and its line selected, then
 * zeroes the counters so each test counts only its own action. Table-driven cases compare layer
 * order, active layer, the layer of each shape and the commit count with expected values, and
 * expectPanelMatchesDocument checks after each change that the layer panel mirrors the shape list.
 */
#include "model/document_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/multi_lang.h"
#include "model/hw_path.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

// A function-local static is built on the first call and lives until the program ends, so the
// pointer handed to every controller in this file stays valid for each test.
const TMultiLang& english()
{
    static const TMultiLang lang;
    return lang;
}

// A controller with its hooks counted.
struct Doc {
    TDocumentController doc{&english(), "en"};
    int commits = 0;
    int repaints = 0;
    std::vector<int> regenerated;

    // The hooks capture this, so the counters they bump are the ones on this Doc object.
    Doc()
    {
        doc.onCommit = [this] { ++commits; };
        doc.onRepaint = [this] { ++repaints; };
        doc.onRegenerateMandala = [this](int id) { regenerated.push_back(id); };
    }

    // A line on the layer, with its intersections, as a drawing tool leaves it.
    THW_Path* put(int layer, TPointF a, TPointF b, bool selected = false)
    {
        // The id comes from the controller's own counter, so FLastID advances just as it does for
        // shapes its commands create; the duplicate and id-counter tests depend on this.
        auto s = test::line(a, b, {.id = doc.newId()});
        s->FSelected = selected;
        // The raw pointer is taken before the move hands s to the list, which owns the shape from
        // then on.
        THW_Path* p = s.get();
        doc.PathList->add(std::move(s), layer);
        // Intersections are added only after the path is in the list, as a drawing tool leaves
        // them; LayerIntersections relies on two crossing lines producing exactly one intersection
        // this way.
        doc.FIntersections.addIntersectionsOf(p, *doc.PathList);
        return p;
    }

    // Lists the layer id of every shape in list order, for comparison with Case::shapeLayers.
    std::vector<int> shapeLayers() const
    {
        std::vector<int> layers;
        for (const auto& s : *doc.PathList)
            layers.push_back(s->FLayerID);
        return layers;
    }

    std::vector<std::string> itemTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& item : doc.layerPanel.items)
            texts.push_back(item.text);
        return texts;
    }

    // The panel shows the layer table as it is, with the active layer selected.
    void expectPanelMatchesDocument() const
    {
        const TShapeList& list = *doc.PathList;
        // The ASSERT comes first so the indexed loop below never reads past the panel's items; it
        // returns only from this helper, not from the calling test.
        ASSERT_EQ(doc.layerPanel.count(), static_cast<int>(list.FLayers.size()));
        for (size_t i = 0; i < list.FLayers.size(); ++i) {
            const TLayerPanelItem& item = doc.layerPanel.items[i];
            // Panel rows follow FLayers one to one: same order, the check box shows visibility and
            // the decoration shows independence.
            EXPECT_EQ(item.tag, list.FLayers[i]);
            EXPECT_EQ(item.checked, list.layerVisible(item.tag));
            EXPECT_EQ(item.decorated, list.IsIndependentLayer(item.tag));
        }
        EXPECT_EQ(doc.layerPanel.selectedLayer(), doc.FActiveLayer);
        // The enabled command states must be exactly what layerCommandStates gives for the
        // selected row and the row count.
        EXPECT_EQ(doc.layerPanel.enabled, layerCommandStates(doc.layerPanel.itemIndex, doc.layerPanel.count()));
    }
};

// Layers 0, 1, 2 in panel order, layer 1 active; one line on each, the one on layer 1 selected.
// The lines are parallel, so there are no intersections to think about.
struct ThreeLayers : Doc {
    THW_Path* a;
    THW_Path* b;
    THW_Path* c;

    ThreeLayers()
    {
        // Each call appends a layer, so the table becomes 0, 1, 2 after the default layer 0.
        doc.PathList->addLayer(-1, "", true);
        doc.PathList->addLayer(-1, "", true);
        a = put(0, {0, 0}, {10, 0});
        b = put(1, {0, 5}, {10, 5}, true);
        c = put(2, {0, 10}, {10, 10});
        doc.activateLayer(1);
        // Selected again after activateLayer, so the fixture starts with b selected whatever
        // activation does to the selection.
        b->FSelected = true;
        // Setup itself may commit and repaint; zeroing here makes every test count only what it
        // does.
        commits = repaints = 0;
    }
};

TEST(DocumentController, StartsWithTheDefaultLayerActiveAndSelected)
{
    Doc d;
    EXPECT_EQ(d.doc.FActiveLayer, 0);
    EXPECT_EQ(d.doc.FOldActiveLayer, 0);
    // A new document has one layer, named "Layer 1" although its id is 0, so a layer's name is its
    // id plus one.
    EXPECT_EQ(d.itemTexts(), std::vector<std::string>{"Layer 1"});
    EXPECT_EQ(d.doc.layerPanel.itemIndex, 0);
    d.expectPanelMatchesDocument();
}

TEST(LayerCommands, EffectOnLayersShapesActiveLayerAndUndoSteps)
{
    struct Case {
        const char* name;
        std::function<void(ThreeLayers&)> arrange;
        std::function<void(ThreeLayers&)> act;
        std::vector<int> layers;       // panel order afterwards
        int active;
        std::vector<int> shapeLayers;  // of every shape in drawing order
        int commits;
        std::function<void(ThreeLayers&)> alsoCheck;
    };
    // Builds an arrange step that makes the given layer active before the action runs.
    auto activate = [](int layer) { return [layer](ThreeLayers& t) { t.doc.activateLayer(layer); }; };
    // Each of the three lines still on its own layer, in drawing order.
    const std::vector<int> untouched{0, 1, 2};
    const Case cases[] = {
        {"add below the active layer", nullptr, [](ThreeLayers& t) { t.doc.addLayer(); },
         {0, 1, 3, 2}, 1, untouched, 1,
         [](ThreeLayers& t) {
             // The new layer takes the next id, 3, and the name "Layer 4", but it goes right after
             // the active layer, at panel position 2, and starts out visible.
             EXPECT_EQ(t.itemTexts(), (std::vector<std::string>{"Layer 1", "Layer 2", "Layer 4", "Layer 3"}));
             EXPECT_TRUE(t.doc.layerPanel.items[2].checked);
         }},
        {"add after the last layer", activate(2), [](ThreeLayers& t) { t.doc.addLayer(); },
         {0, 1, 2, 3}, 2, untouched, 1, nullptr},
        {"delete", nullptr, [](ThreeLayers& t) { t.doc.deleteActiveLayer(); }, {0, 2}, 2, {0, 2}, 1, nullptr},
        {"delete the last layer: the one above becomes active", activate(2),
         [](ThreeLayers& t) { t.doc.deleteActiveLayer(); }, {0, 1}, 1, {0, 1}, 1, nullptr},
        {"delete an empty layer asks nothing",
         [](ThreeLayers& t) {
             // An extra, empty layer 3 is appended and made active; deleting it needs no question,
             // and layer 2, above it, becomes active.
             t.doc.PathList->addLayer(-1, "", true);
             t.doc.activateLayer(3);
         },
         [](ThreeLayers& t) {
             EXPECT_EQ(t.doc.layerDeletion().question, "");
             t.doc.deleteActiveLayer();
         },
         {0, 1, 2}, 2, untouched, 1, nullptr},
        {"move up", nullptr, [](ThreeLayers& t) { t.doc.moveActiveLayerUp(); }, {1, 0, 2}, 1, untouched, 1,
         nullptr},
        {"move the first layer up", activate(0), [](ThreeLayers& t) { t.doc.moveActiveLayerUp(); },
         {0, 1, 2}, 0, untouched, 0, nullptr},
        {"move down", nullptr, [](ThreeLayers& t) { t.doc.moveActiveLayerDown(); }, {0, 2, 1}, 1, untouched,
         1, nullptr},
        {"move the last layer down", activate(2), [](ThreeLayers& t) { t.doc.moveActiveLayerDown(); },
         {0, 1, 2}, 2, untouched, 0, nullptr},
        {"merge the layer below into the active one", nullptr,
         [](ThreeLayers& t) { t.doc.mergeActiveLayerIntoBelow(); }, {0, 1}, 1, {0, 1, 1}, 1, nullptr},
        {"merge on the last layer", activate(2), [](ThreeLayers& t) { t.doc.mergeActiveLayerIntoBelow(); },
         {0, 1, 2}, 2, untouched, 0, nullptr},
        {"flatten", nullptr, [](ThreeLayers& t) { t.doc.flattenLayers(); }, {0}, 0, {0, 0, 0},
         1, nullptr},
        {"move the selection to the layer below", nullptr,
         [](ThreeLayers& t) { t.doc.moveSelectionToLayerBelow(); }, {0, 1, 2}, 2,
         {0, 2, 2}, 1, [](ThreeLayers& t) { EXPECT_TRUE(t.doc.selectedShapes().empty()); }},
        {"move the selection below the last layer",
         [](ThreeLayers& t) {
             // The last layer is made active with its line selected; having no layer below it, the
             // move changes nothing and commits nothing.
             t.doc.activateLayer(2);
             t.c->FSelected = true;
         },
         [](ThreeLayers& t) { t.doc.moveSelectionToLayerBelow(); }, {0, 1, 2}, 2,
         untouched, 0, nullptr},
        {"move an empty selection below", [](ThreeLayers& t) { t.doc.deselectAll(); },
         [](ThreeLayers& t) { t.doc.moveSelectionToLayerBelow(); }, {0, 1, 2}, 1,
         untouched, 0, nullptr},
        {"duplicate the selection on the layer below", nullptr,
         [](ThreeLayers& t) { t.doc.duplicateSelectionOnLayerBelow(); }, {0, 1, 2}, 2,
         {0, 1, 2, 2}, 1,
         [](ThreeLayers& t) {
             // The layer that receives the duplicate is marked independent, which shows as a name
             // wrapped in "** **".
             EXPECT_TRUE(t.doc.PathList->IsIndependentLayer(2));
             EXPECT_EQ(t.itemTexts()[2], "** Layer 3 **");
             const THW_Path* copy = (*t.doc.PathList)[3];
             EXPECT_NE(copy->FID, t.b->FID);
             // The copy's id is the newest one the counter has handed out.
             EXPECT_EQ(copy->FID, t.doc.FLastID);
             EXPECT_EQ(copy->FStartPt, t.b->FStartPt);
         }},
        {"duplicate with nothing selected", [](ThreeLayers& t) { t.doc.deselectAll(); },
         [](ThreeLayers& t) { t.doc.duplicateSelectionOnLayerBelow(); }, {0, 1, 2}, 1,
         untouched, 0, [](ThreeLayers& t) { EXPECT_FALSE(t.doc.PathList->IsIndependentLayer(2)); }},
        {"show all", [](ThreeLayers& t) { t.doc.PathList->setLayerVisible(0, false); },
         [](ThreeLayers& t) { t.doc.showAllLayers(); }, {0, 1, 2}, 1, untouched, 0,
         [](ThreeLayers& t) {
             // Every row ends up checked, but the shown visibility change is not an undo step, so
             // no commit is expected here.
             for (const auto& item : t.doc.layerPanel.items)
                 EXPECT_TRUE(item.checked);
         }},
        {"hide others", nullptr, [](ThreeLayers& t) { t.doc.hideOtherLayers(); }, {0, 1, 2}, 1,
         untouched, 0,
         [](ThreeLayers& t) {
             // Only the active layer 1 stays visible.
             EXPECT_FALSE(t.doc.PathList->layerVisible(0));
             EXPECT_TRUE(t.doc.PathList->layerVisible(1));
             EXPECT_FALSE(t.doc.PathList->layerVisible(2));
         }},
        {"toggle independent", nullptr, [](ThreeLayers& t) { t.doc.toggleIndependentLayer(); },
         {0, 1, 2}, 1, untouched, 1,
         [](ThreeLayers& t) {
             EXPECT_TRUE(t.doc.PathList->IsIndependentLayer(1));
             // Independence shows both in the row text and in the row colour.
             EXPECT_EQ(t.doc.layerPanel.items[1].text, "** Layer 2 **");
             EXPECT_EQ(t.doc.layerPanel.items[1].color, kIndependentLayerColor);
         }},
        {"rename", nullptr, [](ThreeLayers& t) { t.doc.renameActiveLayer("Stitch lines"); }, {0, 1, 2}, 1,
         untouched, 1, [](ThreeLayers& t) { EXPECT_EQ(t.doc.layerPanel.items[1].text, "Stitch lines"); }},
        {"rename cancelled", nullptr, [](ThreeLayers& t) { t.doc.renameActiveLayer(std::nullopt); }, {0, 1, 2},
         1, untouched, 0, nullptr},
        {"rename to nothing", nullptr, [](ThreeLayers& t) { t.doc.renameActiveLayer(""); }, {0, 1, 2}, 1,
         untouched, 0, [](ThreeLayers& t) { EXPECT_EQ(t.doc.PathList->LayerName(1), "Layer 2"); }},
        {"rename to the same name", nullptr, [](ThreeLayers& t) { t.doc.renameActiveLayer("Layer 2"); },
         {0, 1, 2}, 1, untouched, 0, nullptr},
        {"activate the layer of a shape", nullptr,
         [](ThreeLayers& t) { t.doc.activateLayerOfShape(t.c); }, {0, 1, 2}, 2,
         untouched, 0, nullptr},
        {"activate with no shape under the mouse", nullptr,
         [](ThreeLayers& t) { t.doc.activateLayerOfShape(nullptr); }, {0, 1, 2}, 1,
         untouched, 0, nullptr},
        {"arm the move mode", nullptr, [](ThreeLayers& t) { t.doc.startLayerMove(); },
         {0, 1, 2}, 1, untouched, 0, [](ThreeLayers& t) { EXPECT_TRUE(t.doc.FIsLayerMoveMode); }},
        {"ignore layers", nullptr, [](ThreeLayers& t) { t.doc.toggleIgnoreLayers(); }, {0, 1, 2}, 1,
         untouched, 0, [](ThreeLayers& t) { EXPECT_TRUE(t.doc.FIgnoreLayer); }},
        {"no layer highlight", nullptr,
         [](ThreeLayers& t) { t.doc.toggleLayerHighlight(); }, {0, 1, 2}, 1, untouched,
         0, [](ThreeLayers& t) { EXPECT_TRUE(t.doc.FNoLayerHighlight); }},
    };
    // Changes that are no undo step but still show on the canvas.
    const std::set<std::string> redrawOnly{"show all", "hide others", "activate the layer of a shape",
                                           "arm the move mode", "ignore layers", "no layer highlight"};
    // A fresh fixture for each case keeps the cases apart, and the counters are reset after
    // arrange so only act is counted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeLayers t;
        if (c.arrange)
            c.arrange(t);
        t.commits = t.repaints = 0;
        c.act(t);
        EXPECT_EQ(t.doc.PathList->FLayers, c.layers);
        EXPECT_EQ(t.doc.FActiveLayer, c.active);
        EXPECT_EQ(t.shapeLayers(), c.shapeLayers);
        EXPECT_EQ(t.commits, c.commits);
        // A repaint is required when the command committed or is listed as redraw-only; for other
        // cases with no commit, repaints are not checked.
        if (c.commits > 0 || redrawOnly.count(c.name) != 0) {
            EXPECT_GE(t.repaints, 1);
        }
        // The panel must be rebuilt in step with every command, including those that change
        // nothing.
        t.expectPanelMatchesDocument();
        if (c.alsoCheck)
            c.alsoCheck(t);
    }
}

TEST(LayerCommands, DeletingWarnsThatTheShapesGoTooAndFreesThem)
{
    ThreeLayers t;
    // layerDeletion can be asked before deleting, so a caller can show the question and only then
    // call deleteActiveLayer.
    const TDocumentController::TLayerDeletion deletion = t.doc.layerDeletion();
    EXPECT_TRUE(deletion.possible);
    EXPECT_EQ(deletion.question, "Deleting this layer will also delete all the shapes on the layer. Are you "
                                 "sure you want to delete this layer?");
    t.doc.deleteActiveLayer();
    // b was the only line on the deleted layer 1; it is gone from the list, which keeps a and c.
    EXPECT_EQ(t.doc.PathList->indexOf(t.b), -1);
    EXPECT_EQ(t.doc.PathList->Count(), 2);
}

TEST(LayerCommands, TheOnlyLayerIsNeverDeleted)
{
    Doc d;
    d.put(0, {0, 0}, {5, 5});
    // With a single layer, deletion is reported as not possible, and deleteActiveLayer below
    // leaves the layer, its shape and the commit count alone.
    EXPECT_FALSE(d.doc.layerDeletion().possible);  // nothing to ask either
    d.doc.deleteActiveLayer();
    EXPECT_EQ(d.doc.PathList->FLayers, std::vector<int>{0});
    EXPECT_EQ(d.doc.PathList->Count(), 1);
    EXPECT_EQ(d.commits, 0);
}

TEST(LayerCommands, RenameAsksWithTheCurrentNamePreset)
{
    ThreeLayers t;
    const TDocumentController::TLayerRename box = t.doc.layerRename();
    EXPECT_EQ(box.caption, "Change Layer Name");
    EXPECT_EQ(box.prompt, "New layer name:");
    // Layer 1 is shown as "Layer 2", the current name the rename box is preset with.
    EXPECT_EQ(box.currentName, "Layer 2");
}

TEST(LayerCommands, DuplicatesKeepGroupsHoleRowsAndMandalasTogether)
{
    ThreeLayers t;
    // Drops b's selection so only the shapes set up below count as selected.
    t.doc.deselectAll();
    // Two members of group 50, a hole row 1 -> 2 -> 3 of which the last is left behind, and a
    // mandala of three members of which one is selected.
    auto on1 = [&](float y, bool selected) { return t.put(1, {0, y}, {10, y}, selected); };
    THW_Path* g1 = on1(20, true);
    THW_Path* g2 = on1(21, true);
    g1->FGroupID = g2->FGroupID = 50;
    THW_Path* h1 = on1(30, true);
    THW_Path* h2 = on1(31, true);
    THW_Path* h3 = on1(32, false);
    h1->FNextStitchID = h2->FID;
    h2->FPrevStitchID = h1->FID;
    h2->FNextStitchID = h3->FID;
    h3->FPrevStitchID = h2->FID;
    THW_Path* m[3];
    for (int i = 0; i < 3; ++i) {
        m[i] = on1(40.0f + static_cast<float>(i), i == 1);
        m[i]->FMandalaID = 60;
        m[i]->FMandalaSectionID = i;
    }
    // Copies are appended to the end of the list, so everything from this index on is new.
    const int before = t.doc.PathList->Count();
    t.commits = 0;

    t.doc.duplicateSelectionOnLayerBelow();

    std::vector<THW_Path*> copies;
    for (int i = before; i < t.doc.PathList->Count(); ++i)
        copies.push_back((*t.doc.PathList)[i]);
    // Seven copies: the four selected lines plus all three mandala members, the two unselected
    // ones pulled in by m[1]. The indexes below assume copies keep their originals' order.
    ASSERT_EQ(copies.size(), 7u);  // g1 g2 h1 h2 and all three mandala members
    std::set<int> ids;
    for (const THW_Path* c : copies) {
        EXPECT_EQ(c->FLayerID, 2);
        ids.insert(c->FID);
    }
    EXPECT_EQ(ids.size(), copies.size()) << "every copy has an id of its own";
    EXPECT_EQ(ids.count(g1->FID), 0u);

    // The copied group gets a fresh, non-zero group id shared by both copies, not the original 50.
    EXPECT_NE(copies[0]->FGroupID, 50);
    EXPECT_NE(copies[0]->FGroupID, 0);
    EXPECT_EQ(copies[0]->FGroupID, copies[1]->FGroupID);

    // Links inside the copied part of the hole row point to the copies; the link to h3, which was
    // not copied, becomes -1, and the originals' links are unchanged.
    EXPECT_EQ(copies[2]->FNextStitchID, copies[3]->FID);
    EXPECT_EQ(copies[3]->FPrevStitchID, copies[2]->FID);
    EXPECT_EQ(copies[3]->FNextStitchID, -1) << "the copy must not lead into the original row";
    EXPECT_EQ(h2->FNextStitchID, h3->FID);
    EXPECT_EQ(h3->FPrevStitchID, h2->FID);

    // The copied mandala gets a new id but keeps each member's section number, and only the new
    // mandala is regenerated.
    const int mandala = copies[4]->FMandalaID;
    EXPECT_NE(mandala, 60);
    for (int i = 4; i < 7; ++i) {
        EXPECT_EQ(copies[static_cast<size_t>(i)]->FMandalaID, mandala);
        EXPECT_EQ(copies[static_cast<size_t>(i)]->FMandalaSectionID, i - 4);
    }
    EXPECT_EQ(t.regenerated, std::vector<int>{mandala});
    EXPECT_EQ(t.commits, 1);
}

TEST(LayerCommands, MovingAMandalaMemberMovesTheWholeMandalaOnce)
{
    ThreeLayers t;
    t.doc.deselectAll();
    THW_Path* m[3];
    for (int i = 0; i < 3; ++i) {
        // m[0] and m[2] are selected (i != 1) and m[1] is not, yet all three move.
        m[i] = t.put(1, {0, 20.0f + static_cast<float>(i)}, {10, 20.0f + static_cast<float>(i)}, i != 1);
        m[i]->FMandalaID = 70;
    }
    t.doc.moveSelectionToLayerBelow();
    for (const THW_Path* s : m)
        EXPECT_EQ(s->FLayerID, 2);
    EXPECT_EQ(t.b->FLayerID, 1) << "not selected, stays";
    // Moving keeps the mandala id, unlike duplicating, and the mandala is regenerated once though
    // two members were selected.
    EXPECT_EQ(t.regenerated, std::vector<int>{70});
    EXPECT_EQ(t.commits, 1);
}

TEST(LayerIntersections, FollowLayersAndIndependence)
{
    // Two crossing lines on layers 0 and 1: they meet unless an independent layer isolates one.
    struct Case {
        const char* what;
        std::function<void(Doc&)> act;
        int intersections;
        int commits;
    } cases[] = {
        {"nothing done", [](Doc&) {}, 1, 0},
        {"layer 1 made independent",
         [](Doc& d) {
             d.doc.activateLayer(1);
             d.doc.toggleIndependentLayer();
         },
         0, 1},
        {"independent twice",
         [](Doc& d) {
             // Here the active layer is the default layer 0; toggling twice commits twice and
             // leaves the crossing in place.
             d.doc.toggleIndependentLayer();
             d.doc.toggleIndependentLayer();
         },
         1, 2},
        {"layer 0 independent, then both on it by flattening",
         [](Doc& d) {
             d.doc.toggleIndependentLayer();
             // Flattening puts both lines on the independent layer 0, so they meet again.
             d.doc.flattenLayers();
         },
         1, 2},
        {"layer 1 independent, then its line moved up to layer 0 by merging",
         [](Doc& d) {
             // Independence is set directly, with no commit, and intersections are recomputed by
             // hand so only the merge counts; merging with layer 0 active moves layer 1's line
             // onto layer 0, where the two lines cross again.
             d.doc.PathList->setIndependentLayer(1, true);
             d.doc.FIntersections.recomputeAll(*d.doc.PathList);
             d.doc.mergeActiveLayerIntoBelow();
         },
         1, 1},
        {"the line on layer 1 deleted with its layer",
         [](Doc& d) {
             d.doc.activateLayer(1);
             d.doc.deleteActiveLayer();
         },
         0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc d;
        // The layer is added behind the controller's back, so the panel is rebuilt before the
        // action.
        d.doc.PathList->addLayer(-1, "", true);
        d.put(0, {0, 0}, {10, 10});
        d.put(1, {0, 10}, {10, 0});
        d.doc.rebuildLayerPanel();
        ASSERT_EQ(d.doc.FIntersections.Count(), 1);
        d.commits = 0;
        c.act(d);
        EXPECT_EQ(d.doc.FIntersections.Count(), c.intersections);
        EXPECT_EQ(d.commits, c.commits);
        // No remaining intersection may refer to a path that has left the list, as after deleting
        // a layer with its shapes.
        for (const auto& ict : d.doc.FIntersections) {
            EXPECT_GE(d.doc.PathList->indexOf(ict->FPath1), 0);
            EXPECT_GE(d.doc.PathList->indexOf(ict->FPath2), 0);
        }
    }
}

TEST(LayerPanel, ItemsShowNameVisibilityIndependenceAndId)
{
    ThreeLayers t;
    t.doc.PathList->setLayerVisible(0, false);
    t.doc.PathList->setIndependentLayer(2, true);
    t.doc.rebuildLayerPanel();
    const auto& items = t.doc.layerPanel.items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "Layer 1");
    EXPECT_FALSE(items[0].checked);
    EXPECT_FALSE(items[0].decorated);
    // A plain layer's colour is 0; an independent one uses 0xFFFF0000, red with full alpha in
    // alpha-red-green-blue order.
    EXPECT_EQ(items[0].color, 0u);
    EXPECT_EQ(items[2].text, "** Layer 3 **");
    EXPECT_TRUE(items[2].decorated);
    EXPECT_EQ(items[2].color, 0xFFFF0000u);
    EXPECT_EQ(items[2].tag, 2);
    // The panel selects the row of the active layer 1.
    EXPECT_EQ(t.doc.layerPanel.itemIndex, 1);
}

// With the active layer id pointing at no layer, rebuilding chooses the last visible layer in
// panel order, else the first layer; with no layers at all, a default layer 0 appears.
TEST(LayerPanel, RebuildPicksAnActiveLayerWhenTheOldOneIsGone)
{
    struct Case {
        const char* what;
        std::vector<bool> visible;  // layers 0, 1, 2
        bool removeAllLayers;
        int active;
    } cases[] = {
        {"last visible layer", {true, true, false}, false, 1},
        {"every layer visible", {true, true, true}, false, 2},
        {"no visible layer: the first", {false, false, false}, false, 0},
        {"no layer at all: a default one", {}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreeLayers t;
        for (size_t i = 0; i < c.visible.size(); ++i)
            t.doc.PathList->setLayerVisible(static_cast<int>(i), c.visible[i]);
        if (c.removeAllLayers)
            for (int id : {0, 1, 2})
                t.doc.PathList->deleteLayer(id);
        // 9 is a layer id that does not exist, forcing rebuildLayerPanel to choose another active
        // layer.
        t.doc.FActiveLayer = 9;
        t.doc.rebuildLayerPanel();
        EXPECT_EQ(t.doc.FActiveLayer, c.active);
        // The old active layer is set to the chosen one as well.
        EXPECT_EQ(t.doc.FOldActiveLayer, c.active);
        t.expectPanelMatchesDocument();
    }
}

TEST(LayerPanel, CommandStatesFollowTheSelectedItemAndTheLayerCount)
{
    struct Case {
        int selected;
        int count;
        bool up, down, several;
    } cases[] = {
        {0, 1, false, false, false}, {0, 3, false, true, true}, {1, 3, true, true, true},
        {2, 3, true, false, true},   {-1, 3, false, false, true}, {1, 2, true, false, true},
    };
    // From the table: moveUp needs a selected row above 0; moveDown and the merge need a selected
    // row from 0 up to count - 2; the other four commands need only two or more layers, even with
    // no row selected (-1).
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selected) + " of " + std::to_string(c.count));
        const TLayerCommandStates s = layerCommandStates(c.selected, c.count);
        EXPECT_EQ(s.moveUp, c.up);
        EXPECT_EQ(s.moveDown, c.down);
        EXPECT_EQ(s.mergeIntoBelow, c.down);
        EXPECT_EQ(s.flatten, c.several);
        EXPECT_EQ(s.deleteLayer, c.several);
        EXPECT_EQ(s.hideOthers, c.several);
        EXPECT_EQ(s.showAll, c.several);
    }
}

TEST(LayerPanel, ChoosingAnItemActivatesItsLayerAndDropsTheSelection)
{
    struct Case {
        bool byMouse;
        int oldActive;
    } cases[] = {{true, 2}, {false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byMouse ? "by mouse" : "by a check-box click");
        ThreeLayers t;
        t.doc.layerRowChosen(2, c.byMouse);
        EXPECT_EQ(t.doc.FActiveLayer, 2);
        // Choosing by mouse records the new layer as the old active layer too; a choice caused by
        // a check-box click leaves the previous active layer in FOldActiveLayer.
        EXPECT_EQ(t.doc.FOldActiveLayer, c.oldActive);
        EXPECT_EQ(t.doc.layerPanel.itemIndex, 2);
        EXPECT_TRUE(t.doc.selectedShapes().empty());
        // Choosing a row is no undo step, even though it clears the selection.
        EXPECT_EQ(t.commits, 0);
    }
}

TEST(LayerPanel, ACheckBoxClickNeverChangesTheActiveLayer)
{
    struct Case {
        const char* what;
        std::function<void(TDocumentController&)> clicks;
        int active;                 // afterwards
        std::vector<bool> visible;  // layers 0, 1, 2 afterwards
        int commits;
    } cases[] = {
        {"another layer's box; the click selected its item first",
         [](TDocumentController& d) {
             // A check-box click first reports the row as chosen (not by mouse) and then as
             // checked; the check puts the active layer back to FOldActiveLayer, here 1.
             d.layerRowChosen(2, false);
             d.layerRowChecked(2, false);
         },
         1, {true, true, false}, 1},
        {"another layer's box, reported alone", [](TDocumentController& d) { d.layerRowChecked(0, false); }, 1,
         {false, true, true}, 1},
        {"the active layer's box", [](TDocumentController& d) { d.layerRowChecked(1, false); }, 1,
         {true, false, true}, 1},
        {"a box already in that state", [](TDocumentController& d) { d.layerRowChecked(0, true); }, 1,
         {true, true, true}, 0},
        {"a box right after an item was chosen by mouse",
         [](TDocumentController& d) {
             d.layerRowChosen(0, true);
             d.layerRowChosen(2, false);
             // The mouse choice made layer 0 both active and old active, so the following box
             // click returns to 0.
             d.layerRowChecked(2, false);
         },
         0, {true, true, false}, 1},
        {"a box right after a command made another layer active",
         [](TDocumentController& d) {
             // The move commits once and makes layer 2 active; the box click then keeps 2 active
             // and adds the second commit.
             d.moveSelectionToLayerBelow();
             d.layerRowChecked(2, false);
         },
         2, {true, true, false}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreeLayers t;
        c.clicks(t.doc);
        EXPECT_EQ(t.doc.FActiveLayer, c.active);
        for (int id = 0; id < 3; ++id)
            EXPECT_EQ(t.doc.PathList->layerVisible(id), c.visible[static_cast<size_t>(id)]) << "layer " << id;
        EXPECT_EQ(t.commits, c.commits);
        t.expectPanelMatchesDocument();
    }
}

TEST(LayerPanel, MoveModeSendsTheSelectionToTheChosenLayerOnce)
{
    ThreeLayers t;
    // Arming the mode changes nothing yet; the next row chosen by mouse receives the selected
    // shapes.
    t.doc.startLayerMove();
    t.doc.layerRowChosen(0, true);
    EXPECT_EQ(t.b->FLayerID, 0);
    EXPECT_FALSE(t.doc.FIsLayerMoveMode);
    EXPECT_EQ(t.commits, 1);

    // The mode is spent: choosing another layer only activates it.
    t.b->FSelected = true;
    t.doc.layerRowChosen(2, true);
    EXPECT_EQ(t.b->FLayerID, 0);
    EXPECT_EQ(t.commits, 1);

    // Armed with nothing selected: the mode ends and nothing is committed.
    t.doc.startLayerMove();
    // The previous choice cleared the selection, so the armed mode has nothing to move.
    t.doc.layerRowChosen(1, true);
    EXPECT_FALSE(t.doc.FIsLayerMoveMode);
    EXPECT_EQ(t.commits, 1);
}

// From the cases: when every layer is already visible nothing changes; otherwise only the clicked
// layer is left visible. The active layer stays 1 either way.
TEST(LayerPanel, DoubleClickShowsTheLayerAndSetsTheOthers)
{
    struct Case {
        std::vector<bool> before;  // layers 0, 1, 2
        int clicked;
        std::vector<bool> after;
    } cases[] = {
        {{true, true, true}, 0, {true, true, true}},
        {{true, false, true}, 0, {true, false, false}},
        {{true, false, true}, 1, {false, true, false}},
        {{false, false, false}, 2, {false, false, true}},
    };
    for (const Case& c : cases) {
        ThreeLayers t;
        for (int id = 0; id < 3; ++id)
            t.doc.PathList->setLayerVisible(id, c.before[static_cast<size_t>(id)]);
        t.doc.rebuildLayerPanel();
        t.doc.isolateLayerRow(c.clicked);
        for (int id = 0; id < 3; ++id)
            EXPECT_EQ(t.doc.PathList->layerVisible(id), c.after[static_cast<size_t>(id)])
                << "clicked " << c.clicked << ", layer " << id;
        EXPECT_EQ(t.doc.FActiveLayer, 1);
        t.expectPanelMatchesDocument();
    }
}

TEST(LayerOpacity, OnlyShapesOffTheActiveLayerAreDimmed)
{
    struct Case {
        int shapeLayer;
        bool printing, noHighlight, ignoreLayers;
        float opacity;
    } cases[] = {
        {1, false, false, false, 1.0f}, {0, false, false, false, 0.5f}, {0, true, false, false, 1.0f},
        {0, false, true, false, 1.0f},  {0, false, false, true, 1.0f},
    };
    for (const Case& c : cases) {
        ThreeLayers t;
        t.doc.FNoLayerHighlight = c.noHighlight;
        t.doc.FIgnoreLayer = c.ignoreLayers;
        const THW_Path& shape = c.shapeLayer == 1 ? *t.b : *t.a;
        // A shape off the active layer is drawn at half opacity, unless printing, the no-highlight
        // flag or the ignore-layers flag applies; a shape on the active layer is always at full
        // opacity in these cases.
        EXPECT_EQ(t.doc.layerOpacity(shape, c.printing), c.opacity)
            << c.shapeLayer << c.printing << c.noHighlight << c.ignoreLayers;
    }
}

struct Grouped : Doc {
    THW_Path* s[4];
    Grouped()
    {
        for (int i = 0; i < 4; ++i) {
            const float x = static_cast<float>(i) * 10;
            // Shape i runs from (10i, 0) to (10i + 5, 5), so s[0] and s[1] together span the
            // rectangle (0, 0) to (15, 5).
            s[i] = put(0, {x, 0}, {x + 5, 5});
        }
        commits = repaints = 0;
    }
    void select(std::initializer_list<int> which)
    {
        for (int i : which)
            s[i]->FSelected = true;
    }
};

TEST(Groups, CreateTakesANewIdForTwoOrMoreSelectedShapes)
{
    Grouped g;
    g.select({0});
    g.doc.groupSelection();
    // One selected shape forms no group and makes no undo step.
    EXPECT_EQ(g.s[0]->FGroupID, 0) << "one shape is no group";
    EXPECT_EQ(g.commits, 0);

    g.select({2});
    // The group id comes from the same counter as shape ids: FLastID + 1, which the counter then
    // holds.
    const int expected = g.doc.FLastID + 1;
    g.doc.groupSelection();
    EXPECT_EQ(g.s[0]->FGroupID, expected);
    EXPECT_EQ(g.s[2]->FGroupID, expected);
    EXPECT_EQ(g.s[1]->FGroupID, 0);
    EXPECT_EQ(g.doc.FLastID, expected);
    EXPECT_EQ(g.commits, 1);
    EXPECT_EQ(g.repaints, 1);
}

TEST(Groups, UngroupFreesAndSelectsEveryMemberOfTheSelectedGroups)
{
    Grouped g;
    g.s[0]->FGroupID = g.s[1]->FGroupID = 90;
    g.s[2]->FGroupID = g.s[3]->FGroupID = 91;
    g.doc.deselectAll();
    g.doc.ungroupSelection();
    EXPECT_EQ(g.commits, 0) << "nothing selected, nothing changed";

    g.select({1});
    // Selecting s[1] ungroups the whole group 90, frees s[0] too and selects it; group 91 is
    // untouched.
    g.doc.ungroupSelection();
    EXPECT_EQ(g.s[0]->FGroupID, 0);
    EXPECT_TRUE(g.s[0]->FSelected);
    EXPECT_EQ(g.s[2]->FGroupID, 91);
    EXPECT_FALSE(g.s[2]->FSelected);
    EXPECT_EQ(g.commits, 1);

    // Nothing selected is in a group any more, so ungrouping commits nothing.
    g.doc.ungroupSelection();  // only ungrouped shapes selected now
    EXPECT_EQ(g.commits, 1);
}

TEST(Groups, SelectingOneMemberSelectsTheGroupAndCommitsOnlyOnChange)
{
    Grouped g;
    g.s[0]->FGroupID = g.s[2]->FGroupID = 90;
    g.select({0});
    // Returns true when the selection grew, and commits only then; the second call has nothing to
    // add.
    EXPECT_TRUE(g.doc.selectWholeGroups());
    EXPECT_TRUE(g.s[2]->FSelected);
    EXPECT_FALSE(g.s[1]->FSelected);
    EXPECT_EQ(g.commits, 1);
    EXPECT_FALSE(g.doc.selectWholeGroups());
    EXPECT_EQ(g.commits, 1);
}

TEST(Groups, BoundaryIsCachedUntilAMemberChanges)
{
    Grouped g;
    g.s[0]->FGroupID = g.s[1]->FGroupID = 90;
    EXPECT_EQ(g.doc.groupBoundary(90), TRectF(0, 0, 15, 5));
    EXPECT_EQ(g.doc.FGroupBoundary.count(90), 1u);

    // s[1] now runs from (10, 0) to (30, 8), but the cached boundary is used until invalidateGroup
    // drops it.
    g.s[1]->drawLinePath({10, 0}, {30, 8});
    EXPECT_EQ(g.doc.groupBoundary(90), TRectF(0, 0, 15, 5)) << "the cache stands until dropped";
    g.doc.invalidateGroup(90);
    EXPECT_EQ(g.doc.groupBoundary(90), TRectF(0, 0, 30, 8));

    g.select({0, 1});
    g.doc.ungroupSelection();
    // Ungrouping drops the group's cached boundary.
    EXPECT_EQ(g.doc.FGroupBoundary.count(90), 0u);
    EXPECT_EQ(g.doc.groupBoundary(90), TRectF());
    EXPECT_EQ(g.doc.FGroupBoundary.count(90), 0u) << "an empty group is not cached";
}

TEST(Groups, DeletingALayerDropsTheCachedBoundaryOfItsGroups)
{
    ThreeLayers t;
    t.a->FGroupID = t.b->FGroupID = 90;
    // a runs along y = 0 and b along y = 5, both from x 0 to 10.
    EXPECT_EQ(t.doc.groupBoundary(90), TRectF(0, 0, 10, 5));
    t.doc.deleteActiveLayer();
    // Deleting b's layer refreshes the cache, leaving only a: a rectangle of zero height, (0, 0,
    // 10, 0).
    EXPECT_EQ(t.doc.groupBoundary(90), TRectF(0, 0, 10, 0));
}

TEST(ShapeIds, TheCounterContinuesAboveEveryIdInUse)
{
    Doc d;
    THW_Path* a = d.put(0, {0, 0}, {1, 1});
    THW_Path* b = d.put(0, {2, 0}, {3, 1});
    a->updateId(40);
    b->updateId(12);
    b->FGroupID = 55;
    a->FMandalaID = 61;
    // The counter is set to the largest id in use among shape, group and mandala ids, here 40, 12,
    // 55 and 61, so the next id is 62.
    d.doc.setIdCounterFromDocument();
    EXPECT_EQ(d.doc.newId(), 62);
    EXPECT_EQ(d.doc.newId(), 63);
}

TEST(DocumentController, ClearAllLeavesAnEmptyDocumentOnTheDefaultLayer)
{
    ThreeLayers t;
    t.doc.FIsLayerMoveMode = true;
    t.a->FGroupID = 90;
    // Fills the boundary cache so clearAll can be seen to empty it.
    t.doc.groupBoundary(90);
    // clearAll also ends move mode, empties the list, the intersections and the cache, and leaves
    // the default layer 0 active.
    t.doc.clearAll();
    EXPECT_EQ(t.doc.PathList->Count(), 0);
    EXPECT_EQ(t.doc.FIntersections.Count(), 0);
    EXPECT_EQ(t.doc.PathList->FLayers, std::vector<int>{0});
    EXPECT_EQ(t.doc.FActiveLayer, 0);
    EXPECT_FALSE(t.doc.FIsLayerMoveMode);
    EXPECT_TRUE(t.doc.FGroupBoundary.empty());
    t.expectPanelMatchesDocument();
}

}  // namespace
}  // namespace hw

/*
 * These tests run the layer commands through the editor's command table, the way the menus do,
 * with scripted dialog answers. `LayerEditor` builds two layers with one line on each and makes
 * layer 1 active. Each case first queues its answers or changes the layers, then runs one command.
 * It then checks the remaining layer list, the Yes/No questions asked, the number of new undo
 * steps and the active layer's name. A final check confirms that every queued answer was used up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/editor.h"
#include "model/hw_path.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using test::ScriptedDialogs;
using Kind = ScriptedDialogs::Kind;

// Layers 0 and 1, a line on each, layer 1 active: the layer commands as the menus run them.
struct LayerEditor {
    ScriptedDialogs dialogs;
    TEditor editor{dialogs, nullptr};

    LayerEditor()
    {
        // The document already has one layer, so this call adds the second and layers 0 and 1 both
        // exist.
        editor.PathList().addLayer(-1, "", true);
        put(0);
        put(1);
        editor.FDocument.activateLayer(1);
    }

    void put(int layer)
    {
        // The line sits at y = 5 × layer, so the layer 0 line is at y 0 and the layer 1 line at y
        // 5, and each gets its own fresh document id.
        editor.PathList().add(test::line({0, 5.0f * layer}, {10, 5.0f * layer}, {.id = editor.FDocument.newId()}),
                              layer);
    }
};

TEST(EditorLayerCommands, AskWhatTheDocumentNamesAndFollowTheAnswer)
{
    const std::string deleteQuestion =
        "Deleting this layer will also delete all the shapes on the layer. Are you sure you want to delete this "
        "layer?";
    struct Case {
        const char* name;
        std::function<void(LayerEditor&)> arrange;
        const char* command;
        std::vector<int> layers;
        std::vector<std::string> questions;  // Yes/No questions asked, in order
        int undoSteps;
        std::string activeName;  // the active layer's name afterwards
    };
    // Layer 0 shows as "Layer 1" and layer 1 as "Layer 2". A case that deletes layer 1 therefore
    // ends with "Layer 1" active, and a case that keeps it ends with "Layer 2".
    const Case cases[] = {
        {"delete a layer with shapes, Yes", [](LayerEditor& e) { e.dialogs.answerYesNo(TDialogResult::Yes); },
         "actLayer_DeleteLayer", {0}, {deleteQuestion}, 1, "Layer 1"},
        {"delete a layer with shapes, No", [](LayerEditor& e) { e.dialogs.answerYesNo(TDialogResult::No); },
         "actLayer_DeleteLayer", {0, 1}, {deleteQuestion}, 0, "Layer 2"},
        {"delete an empty layer without asking",
         [](LayerEditor& e) {
             e.editor.PathList().addLayer(-1, "", true);
             e.editor.FDocument.activateLayer(2);
         },
         "actLayer_DeleteLayer", {0, 1}, {}, 1, "Layer 2"},
        {"the only layer: nothing asked, nothing deleted",
         [](LayerEditor& e) { e.editor.FDocument.deleteActiveLayer(); },
         "actLayer_DeleteLayer", {0}, {}, 0, "Layer 1"},
        {"rename", [](LayerEditor& e) { e.dialogs.answerInput("Seams"); }, "actLayer_ChangeName", {0, 1}, {}, 1,
         "Seams"},
        {"rename cancelled", [](LayerEditor& e) { e.dialogs.answerInput(std::nullopt); }, "actLayer_ChangeName",
         {0, 1}, {}, 0, "Layer 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerEditor e;
        c.arrange(e);
        // The undo count is read after `arrange`, so undo steps made while setting up, such as
        // deleting a layer in the "only layer" case, are not counted against the command.
        const int undoBefore = e.editor.FUndo.undoCount();
        e.editor.commands.execute(c.command);
        EXPECT_EQ(e.editor.PathList().FLayers, c.layers);
        EXPECT_EQ(e.dialogs.texts(Kind::YesNo), c.questions);
        EXPECT_EQ(e.editor.FUndo.undoCount() - undoBefore, c.undoSteps);
        EXPECT_EQ(e.editor.PathList().LayerName(e.editor.FDocument.FActiveLayer), c.activeName);
        // If a queued answer was never asked for, the case fails here, even when the layers look
        // right.
        EXPECT_TRUE(e.dialogs.allAnswered());
    }
}

TEST(EditorLayerCommands, RenameShowsTheInputBoxWithTheCurrentName)
{
    LayerEditor e;
    // A cancelled answer closes the box without renaming, so only what the box displayed is
    // checked.
    e.dialogs.answerInput(std::nullopt);
    e.editor.commands.execute("actLayer_ChangeName");
    ASSERT_EQ(e.dialogs.shown().size(), 1u);
    const ScriptedDialogs::Shown& box = e.dialogs.shown()[0];
    EXPECT_EQ(box.kind, Kind::Input);
    EXPECT_EQ(box.text, "Change Layer Name");
    EXPECT_EQ(box.detail, "New layer name:");
    // The preset is the active layer's current name: layer 1, shown as "Layer 2".
    EXPECT_EQ(box.preset, "Layer 2");
}

}  // namespace
}  // namespace hw

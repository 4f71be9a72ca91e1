#pragma once
// The document as the editor edits it: the live shape list and its intersections, the id
// counter, groups, the active layer with the layer panel, and the layer and group commands.
// It knows nothing of views or tools and asks the user nothing: where a command needs an answer
// it says what to ask, and the editor asks and passes the answer on. The editor owns it and
// fills the hooks.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/geometry_types.h"
#include "model/intersections.h"
#include "model/layer_panel.h"
#include "model/shape_list.h"

namespace hw {

class THW_Path;
class TMultiLang;

// Opacity of shapes off the active layer, so the layer being edited stands out.
inline constexpr float kInactiveLayerOpacity = 0.5f;

class TDocumentController {
public:
    // `multiLang` (not owned, may be null) gives message texts and default layer names.
    explicit TDocumentController(const TMultiLang* multiLang = nullptr, std::string langId = "en");
    ~TDocumentController();
    TDocumentController(const TDocumentController&) = delete;
    TDocumentController& operator=(const TDocumentController&) = delete;

    // The document. Declared before the intersections, which point into its shapes.
    std::unique_ptr<TShapeList> PathList;
    TIntersections FIntersections;

    // Shape ids and group ids (and mandala ids) share this counter.
    int FLastID = 0;
    int FActiveLayer = 0;
    // Where a check-box click in the panel returns to.
    int FOldActiveLayer = 0;
    // Group id -> union of its members' boundaries; filled on demand.
    mutable std::map<int, TRectF> FGroupBoundary;

    // Modes and check boxes the commands read and toggle.
    bool FIgnoreLayer = false;
    bool FIsLayerMoveMode = false;
    bool FNoLayerHighlight = false;  // "No layer highlight"

    TLayerPanel layerPanel;

    // Takes one undo step of the current document.
    std::function<void()> onCommit;
    std::function<void()> onRepaint;
    // The members of that mandala were copied or moved: bring the set in line again.
    std::function<void(int mandalaId)> onRegenerateMandala;

    const TMultiLang* FMultiLang = nullptr;
    std::string FLangID;
    std::string translate(std::string_view key) const;
    void setLanguage(std::string langId);

    int newId() { return ++FLastID; }
    // After a load: the counter continues above every id, group id and mandala id in use.
    void setIdCounterFromDocument();

    // --- shapes and selection ---
    // Appends to the active layer and adds its intersections; returns the shape. A shape made
    // without an id (a negative one) gets the next one here.
    THW_Path* addShape(std::unique_ptr<THW_Path> shape);
    // Appends to the layer (the active one when none is given), with an id when it has none (a
    // negative one); its intersections are the caller's.
    THW_Path* appendShape(std::unique_ptr<THW_Path> shape, std::optional<int> layer = {});
    // The same for many shapes at once, their intersections found in one pass.
    std::vector<THW_Path*> addShapes(std::vector<std::unique_ptr<THW_Path>> shapes);
    // Selected shapes in document order.
    std::vector<THW_Path*> selectedShapes() const;
    void deselectAll();
    // New document: no shapes, no intersections, the default layer active.
    void clearAll();
    // Full opacity when printing or previewing, with "No layer highlight" checked, when layers
    // are ignored, or on the active layer.
    float layerOpacity(const THW_Path& shape, bool printingOrPreviewing) const;

    // --- groups ---
    TRectF groupBoundary(int groupId) const;
    void invalidateGroup(int groupId);
    // Extends the selection to whole groups; commits when a selection flag changed.
    bool selectWholeGroups();
    void groupSelection();
    void ungroupSelection();

    // --- layers ---
    void addLayer();
    // Deleting the active layer: never the only one, and one holding shapes only after the user
    // said Yes to `question`.
    struct TLayerDeletion {
        bool possible = false;
        std::string question;  // empty: nothing to ask
    };
    TLayerDeletion layerDeletion() const;
    // Deletes the active layer with its shapes, without asking.
    void deleteActiveLayer();
    // Renaming the active layer: the input box to show, preset with the current name. The answer
    // (nothing when cancelled) goes to renameActiveLayer, which ignores an empty or unchanged name.
    struct TLayerRename {
        std::string caption;
        std::string prompt;
        std::string currentName;
    };
    TLayerRename layerRename() const;
    void renameActiveLayer(const std::optional<std::string>& name);
    void moveActiveLayerUp();
    void moveActiveLayerDown();
    void mergeActiveLayerIntoBelow();
    void flattenLayers();
    void duplicateSelectionOnLayerBelow();
    void moveSelectionToLayerBelow();
    void startLayerMove();
    void showAllLayers();
    void hideOtherLayers();
    void toggleIndependentLayer();
    // `shapeUnderMouse` is what the hit test found at the last mouse position (may be null).
    void activateLayerOfShape(const THW_Path* shapeUnderMouse);
    void toggleIgnoreLayers();
    void toggleLayerHighlight();

    // Makes the layer active and its item selected, as a command does; shapes are deselected.
    void activateLayer(int layerId);
    // Recomputes every intersection and takes an undo step.
    void recalcAllIntersections();

    // --- layer panel ---
    void rebuildLayerPanel();
    void updateLayerCommandStates();
    // The user chose an item. `byMouse` is false when the item got selected only because its
    // check box was clicked (layerRowChecked follows); a click on the item or the keyboard is a
    // deliberate choice and passes true.
    void layerRowChosen(int index, bool byMouse);
    void layerRowChecked(int index, bool checked);
    void isolateLayerRow(int index);

private:
    void commit();
    void repaint();
    // The layer after the active one in panel order, -1 when the active one is the last.
    int layerBelowActive() const;
    // Every mandala member of `shapes` brings the rest of its mandala along; document order.
    std::vector<THW_Path*> withWholeMandalas(const std::vector<THW_Path*>& shapes) const;
    // Puts the shapes on the layer with their intersections redone; false when none moved.
    bool moveShapesToLayer(const std::vector<THW_Path*>& shapes, int layerId, bool regenerateMandalas);
    void swapLayerWithNeighbour(int offset);
};

}  // namespace hw

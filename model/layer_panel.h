#pragma once
// What the layer panel shows: one checkable item per layer in panel order, which item is
// selected, and which layer commands are available. Plain data the window mirrors.

#include <string>
#include <vector>

#include "common/alpha_color.h"

namespace hw {

class TShapeList;

// Independent layers stand out in red so nobody wonders why their shapes meet no others.
inline constexpr TAlphaColor kIndependentLayerColor = 0xFFFF0000;

struct TLayerPanelItem {
    std::string text;       // the layer name, "** name **" when decorated
    bool decorated = false;  // the layer is independent
    TAlphaColor color = 0;  // 0: the list's own text colour
    bool checked = false;   // the layer is visible
    int tag = 0;            // the layer id
};

// Enabled state of the layer commands that depend on the panel; the others are always available.
struct TLayerCommandStates {
    bool moveUp = false;
    bool moveDown = false;
    bool mergeIntoBelow = false;
    bool flatten = false;
    bool deleteLayer = false;
    bool hideOthers = false;
    bool showAll = false;

    friend bool operator==(const TLayerCommandStates&, const TLayerCommandStates&) = default;
};

struct TLayerPanel {
    std::vector<TLayerPanelItem> items;
    int itemIndex = -1;  // the selected item, -1 for none
    TLayerCommandStates enabled;

    int count() const { return static_cast<int>(items.size()); }
    // Index of the item of that layer, -1 when it has none.
    int indexOfLayer(int layerId) const;
    // Layer id of the selected item, -1 when none is selected.
    int selectedLayer() const;
};

std::string decoratedLayerName(const std::string& name, bool independent);

// One item per layer of `shapes`, in panel order; the item of `activeLayer` is selected when
// there is one. Command states are left for layerCommandStates.
TLayerPanel layerPanelItems(const TShapeList& shapes, int activeLayer);

TLayerCommandStates layerCommandStates(int selectedIndex, int layerCount);

}  // namespace hw

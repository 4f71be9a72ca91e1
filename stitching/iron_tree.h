#pragma once
// The iron tree of the main window without the widget: one top item per group, one child per
// blade count, and what a click chooses for the stitch tool.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stitching/pricking_iron.h"

namespace hw {

// What the stitch tool works with after a choice in the tree.
struct TIronChoice {
    std::shared_ptr<TPrickingIron> iron;
    int numOfBlades = 1;
    float fixedPitch = 0;  // the value for the fixed-pitch box
};

struct TIronTreeItem {
    std::string text;
    // Shared so that an item outliving its group (deleted in the toolbox before the tree is
    // rebuilt) still answers with a valid iron.
    std::shared_ptr<TPrickingIronGroup> group;
    int numOfBlades = 0;  // children only
    bool expanded = false;
    std::vector<TIronTreeItem> children;
};

// A child's position; child is -1 for a top item.
struct TIronTreePos {
    int top = -1;
    int child = -1;
    friend bool operator==(const TIronTreePos&, const TIronTreePos&) = default;
};

class TPrickingIronTree {
public:
    // Replaces the items by the library's groups; nothing is expanded or selected.
    void buildPrickingIronTree(const TPrickingIronGroups& groups);

    const std::vector<TIronTreeItem>& items() const { return items_; }
    std::optional<TIronTreePos> selected() const { return selected_; }

    // A click on a top item (child -1) or a child. A collapsed top item becomes the only
    // expanded one and its first child is chosen; an expanded one ignores the click. Nothing is
    // returned when the click chose no iron.
    std::optional<TIronChoice> click(TIronTreePos pos);
    // A click on a child: that group's iron with the child's blade count.
    std::optional<TIronChoice> ClickedPrickingIron(int top, int child);

    // The start-up choice: the first diamond iron of pitch 4, one blade, its item expanded and
    // its one-blade child selected. Nothing when the library has no such iron.
    std::optional<TIronChoice> selectDefaultPrickingIron(const TPrickingIronGroups& groups);

private:
    void collapseAll();

    std::vector<TIronTreeItem> items_;
    std::optional<TIronTreePos> selected_;
};

}  // namespace hw

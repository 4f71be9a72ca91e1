/*
 * Keeps the pricking-iron tree as plain items. buildPrickingIronTree turns each group into a top
 * item with one child per available blade count. click and selectDefaultPrickingIron keep at most
 * one top item expanded through collapseAll. ClickedPrickingIron turns a child into a choice of
 * the group's iron, the child's blade count and the iron's pitch, and records that child in
 * selected_.
 */
#include "stitching/iron_tree.h"

#include "common/number_format.h"
#include "stitching/pricking_iron_library.h"

namespace hw {

void TPrickingIronTree::buildPrickingIronTree(const TPrickingIronGroups& groups)
{
    items_.clear();
    // Old positions would point into the new items, so the selection goes too.
    selected_.reset();
    items_.reserve(groups.size());
    for (const auto& group : groups) {
        TIronTreeItem top;
        const std::string& name = group->FPrickingIron->FName;
        top.text = name;
        top.group = group;
        for (int count : group->FAvailableBlades) {
            TIronTreeItem child;
            // The group's name followed by the blade count in brackets.
            child.text = name + "(" + formatInt(count) + ")";
            child.group = group;
            child.numOfBlades = count;
            top.children.push_back(std::move(child));
        }
        items_.push_back(std::move(top));
    }
}

void TPrickingIronTree::collapseAll()
{
    for (TIronTreeItem& item : items_)
        item.expanded = false;
}

std::optional<TIronChoice> TPrickingIronTree::click(TIronTreePos pos)
{
    if (pos.top < 0 || pos.top >= static_cast<int>(items_.size()))
        return std::nullopt;
    // A child click leaves expansion as it is; ClickedPrickingIron checks the child index.
    if (pos.child >= 0)
        return ClickedPrickingIron(pos.top, pos.child);
    TIronTreeItem& item = items_[static_cast<size_t>(pos.top)];
    if (item.expanded)
        return std::nullopt;
    collapseAll();
    item.expanded = true;
    // A group without blade counts still expands but chooses nothing.
    if (item.children.empty())
        return std::nullopt;
    return ClickedPrickingIron(pos.top, 0);
}

std::optional<TIronChoice> TPrickingIronTree::ClickedPrickingIron(int top, int child)
{
    if (top < 0 || top >= static_cast<int>(items_.size()))
        return std::nullopt;
    const TIronTreeItem& item = items_[static_cast<size_t>(top)];
    if (child < 0 || child >= static_cast<int>(item.children.size()))
        return std::nullopt;
    const TIronTreeItem& leaf = item.children[static_cast<size_t>(child)];
    // Set only after both indices pass, so an invalid click keeps the old selection.
    selected_ = TIronTreePos{top, child};
    const auto& iron = leaf.group->FPrickingIron;
    return TIronChoice{iron, leaf.numOfBlades, iron->FPitch};
}

std::optional<TIronChoice> TPrickingIronTree::selectDefaultPrickingIron(const TPrickingIronGroups& groups)
{
    const auto group = findPrickingIronGroup(groups, kBladeDiamond, false, 4.0f);
    if (!group)
        return std::nullopt;
    for (size_t top = 0; top < items_.size(); ++top) {
        TIronTreeItem& item = items_[top];
        if (item.group != group)
            continue;
        collapseAll();
        item.expanded = true;
        for (size_t child = 0; child < item.children.size(); ++child)
            if (item.children[child].numOfBlades == 1)
                selected_ = TIronTreePos{static_cast<int>(top), static_cast<int>(child)};
        break;
    }
    // The choice is given even when the group has no item in the tree.
    return TIronChoice{group->FPrickingIron, 1, group->FPrickingIron->FPitch};
}

}  // namespace hw

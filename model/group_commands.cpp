// Groups: shapes sharing a non-zero group id, selected and moved as one.

#include <set>

#include "model/document_controller.h"
#include "model/hw_path.h"

namespace hw {

namespace {

// Collects the distinct non-zero group ids among the given shapes. Ungrouped shapes (id 0) are
// skipped, so an empty set means none of them belongs to a group.
std::set<int> groupsOf(const std::vector<THW_Path*>& shapes)
{
    std::set<int> ids;
    for (const THW_Path* s : shapes)
        if (s->FGroupID != 0)
            ids.insert(s->FGroupID);
    return ids;
}

}  // namespace

TRectF TDocumentController::groupBoundary(int groupId) const
{
    // Group 0 means ungrouped and has no boundary.
    if (groupId == 0)
        return {};
    if (const auto it = FGroupBoundary.find(groupId); it != FGroupBoundary.end())
        return it->second;
    bool any = false;
    TRectF bounds;
    // On a cache miss, the boundaries of all members are united. The first member seeds the
    // rectangle, so the default empty TRectF never takes part in the union.
    for (const auto& shape : *PathList) {
        if (shape->FGroupID != groupId)
            continue;
        const TRectF r = shape->boundary();
        bounds = any ? bounds.united(r) : r;
        any = true;
    }
    // An empty group is not cached: a member added later must not find a stale rectangle.
    if (any)
        FGroupBoundary[groupId] = bounds;
    return bounds;
}

void TDocumentController::invalidateGroup(int groupId)
{
    FGroupBoundary.erase(groupId);
}

bool TDocumentController::selectWholeGroups()
{
    // Extends the selection to every member of any group a selected shape belongs to, and commits
    // only when at least one shape was newly selected.
    const std::set<int> ids = groupsOf(selectedShapes());
    bool changed = false;
    for (const auto& shape : *PathList) {
        if (!shape->FSelected && ids.count(shape->FGroupID) != 0) {
            shape->FSelected = true;
            changed = true;
        }
    }
    if (changed)
        commit();
    return changed;
}

void TDocumentController::groupSelection()
{
    const std::vector<THW_Path*> selected = selectedShapes();
    if (selected.size() < 2)
        return;
    // The cached boundaries of the groups the selected shapes are leaving are dropped before their
    // ids are overwritten. Those groups lose members, including groups that were only partly
    // selected.
    for (int old : groupsOf(selected))
        invalidateGroup(old);
    const int group = newId();
    for (THW_Path* s : selected)
        s->FGroupID = group;
    invalidateGroup(group);
    repaint();
    commit();
}

void TDocumentController::ungroupSelection()
{
    const std::set<int> ids = groupsOf(selectedShapes());
    if (ids.empty())
        return;
    // Every member of a touched group is ungrouped and selected, even members that were not
    // selected before.
    for (const auto& shape : *PathList) {
        if (ids.count(shape->FGroupID) != 0) {
            shape->FGroupID = 0;
            shape->FSelected = true;
        }
    }
    for (int id : ids)
        invalidateGroup(id);
    repaint();
    commit();
}

}  // namespace hw

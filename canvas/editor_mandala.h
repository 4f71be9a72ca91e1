#pragma once
// The editor's mandala mode: the switch and the boxes of its tab, the sets of linked copies the
// drawing tools make, keeping every member of a set in line with the one edited, the guides'
// values and the moving of the centre. Its state, which the paint shows, is
// renderFlags.tools.mandala.

#include <memory>
#include <vector>

#include "canvas/mandala.h"

namespace hw {

class TEdit;
class TEditor;
class THW_Path;

class TMandalaMode {
public:
    explicit TMandalaMode(TEditor& editor) : editor_(editor) {}
    TMandalaMode(const TMandalaMode&) = delete;
    TMandalaMode& operator=(const TMandalaMode&) = delete;

    // The boxes of its tab and its commands.
    void registerCommands();

    // The frame new sets take: the current centre and the boxes' section count and angle.
    TMandalaFrame currentFrame() const;
    // Replaces `shape` (not in the document) by its mandala set in `frame`, added in the edit:
    // one member per wedge, each with a new id, on the active layer, with intersections unless
    // they are skipped. With `select` the member in the shape's own wedge is selected. Returns
    // the members.
    std::vector<THW_Path*> createSet(TEdit& edit, std::unique_ptr<THW_Path> shape, const TMandalaFrame& frame,
                                     bool select);
    // Every other member of the member's mandala is rebuilt from it (made again when missing).
    void updateCopies(const THW_Path& member);
    // The members of the mandala in document order.
    std::vector<THW_Path*> members(int mandalaId) const;
    // A trim cut a member of the mandala: the mandala is made again from what is left, in the
    // member's frame, in the edit (`kept`: the curve cut in place, or null; `pieces`: the new
    // shapes, already in the document and their intersections measured).
    void memberTrimmed(TEdit& edit, int mandalaId, THW_Path* kept, const std::vector<THW_Path*>& pieces);
    // A selected member's centre, section count and angle become the current ones.
    void loadSettingsOf(const THW_Path& member);

    // The mode follows `swMandalaMode`.
    void modeChanged();
    // Q: the mode off while it is on, else the mandala tool with the mode on.
    void keyDown();
    // The guide circles follow the template, the multiplier and "Relative Diameter".
    void guidesChanged();
    // "Set New Center": the centre follows the mouse to the next release.
    void moveCentre();
    void calcIntersections();
    void clearIntersections();
    // "Mirror": the selected member's mandala is mirrored in its wedge.
    void mirrorSelectedMember();

private:
    TEditor& editor_;
};

}  // namespace hw

#pragma once
// Templates made from the selection and taken apart again, the boundary rectangle round the
// drawing, and the offset support marks of curves.

namespace hw {

class TEditor;
struct TKeyEvent;

// F9: the selected shapes joined into one template; the originals go unless Shift is in the
// modifiers last seen. F10 and the copy command keep them. A repeat within 400 ms of either
// is ignored: one key press can reach a command twice.
void actConvertToPathExecute(TEditor& editor);
void actConvertACopyToPathExecute(TEditor& editor);
// F8: every selected template becomes the lines and curves it is drawn with.
void actSeparateTemplateIntoShapesExecute(TEditor& editor);
// "Draw Boundary": four lines round the selection (or the whole drawing) at a margin asked for.
void btnDrawOuterOffsetEdgeClick(TEditor& editor);
// j: the offset support marks of the selected curves on or off; J: off on every curve.
void actShowHideBezierOffsetSupportLinesExecute(TEditor& editor);
void clearAllBezierOffsetSupport(TEditor& editor);

// F8, F9 and F10 with or without Shift (F9 forgets a Shift seen before); true when used.
bool templateFKeyDown(TEditor& editor, const TKeyEvent& e);
// j and J; true when used.
bool offsetSupportKeyDown(TEditor& editor, const TKeyEvent& e);

// The commands of this file; once, as the editor is made.
void registerTemplateCommands(TEditor& editor);

} // namespace hw

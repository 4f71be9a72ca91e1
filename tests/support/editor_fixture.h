#pragma once
// An editor whose canvas shows 10 pixels a millimetre with the origin in the corner, and the
// hand's events on it as the window sends them, so that positions written in millimetres land
// on exact pixels. Header only: it needs the canvas library, which the support library does not
// link.

#include "canvas/editor.h"
#include "tests/support/scripted_dialogs.h"

namespace hw::test {

struct EditorFixture {
    ScriptedDialogs dialogs;
    TEditor editor;

    // `layout` (may be null: texts get no outline) must outlive the fixture.
    explicit EditorFixture(const TextLayout* layout = nullptr) : editor(dialogs, layout)
    {
        editor.setCanvasSize(1000, 800);
        editor.FView.FScale = {10, 10};
        editor.FView.FOffset = {0, 0};
    }

    static TMouseEvent at(TPointF mm, TShiftState m = {}) { return {mm * 10, TMouseButton::Left, m}; }

    void hover(TPointF mm, TShiftState m = {}) { editor.pboxMouseMove(at(mm, m)); }

    // The pointer arrives, then the press and the release.
    void click(TPointF mm, TShiftState m = {})
    {
        editor.pboxMouseMove(at(mm, m));
        editor.pboxMouseDown(at(mm, m));
        editor.pboxMouseUp(at(mm, m));
    }
};

}  // namespace hw::test

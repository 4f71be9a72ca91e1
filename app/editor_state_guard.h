#pragma once
// Puts the editor's view, render flags and palette mode back as they were when the guard goes,
// however the painting it guards ends: exports and printing borrow them.

#include "canvas/editor.h"

namespace hw {

class EditorStateGuard {
public:
    explicit EditorStateGuard(TEditor& editor)
        : editor_(editor), view_(editor.FView), flags_(editor.renderFlags),
          blackPalette_(editor.FPalette.isBlackBackgroundMode())
    {
    }
    ~EditorStateGuard()
    {
        editor_.FView = view_;
        editor_.renderFlags = flags_;
        editor_.FPalette.setBlackBackgroundMode(blackPalette_);
    }
    EditorStateGuard(const EditorStateGuard&) = delete;
    EditorStateGuard& operator=(const EditorStateGuard&) = delete;

private:
    TEditor& editor_;
    TViewState view_;
    TRenderFlags flags_;
    bool blackPalette_;
};

}  // namespace hw

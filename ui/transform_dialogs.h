#pragma once
// The windows of the transform commands: the size window (a line's length, a circle's
// diameter, an arc's angle and radius, the angle of two lines) and "Move or Copy", Qt widgets
// bound to their headless rules. The widgets carry the component names, so translations and
// tests find them.

#include <QDialog>

#include <functional>

namespace hw {

class TfrmMoveOrCopy;
class TfrmShapeSize;

class ShapeSizeWindow : public QDialog {
public:
    // Shows the boxes of the form's page; they write into `form` as the user types.
    explicit ShapeSizeWindow(TfrmShapeSize& form, QWidget* parent = nullptr);
};

class MoveOrCopyWindow : public QDialog {
public:
    explicit MoveOrCopyWindow(TfrmMoveOrCopy& form, QWidget* parent = nullptr);
};

// Each runs its window modally over `parent`; true when the user chose OK. `translateForm`
// (may be empty) relabels the window's widgets by name before it shows.
bool showShapeSizeDialog(TfrmShapeSize& form, QWidget* parent,
                         const std::function<void(QWidget&)>& translateForm = {});
bool showMoveOrCopyDialog(TfrmMoveOrCopy& form, QWidget* parent,
                          const std::function<void(QWidget&)>& translateForm = {});

}  // namespace hw

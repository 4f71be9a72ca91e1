/*
 * Builds the two transform windows on top of their headless forms. Each constructor lays out
 * number edits bound to the form's boxes, each with a label named after its component, and ends
 * with OK and Cancel buttons. The size window takes its object name, title and rows from the
 * form's page. The move-or-copy window also writes its checkbox into the form and shows the offset
 * the two boxes give. The show functions build a window on the stack and run it modally through
 * runModal.
 */
#include "ui/transform_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "canvas/move_or_copy_dialog.h"
#include "canvas/shape_size_dialog.h"
#include "common/number_format.h"
#include "ui/dialog_widgets.h"
#include "ui/number_edit.h"

namespace hw {

namespace {

// The translation runs before exec, so the relabelled texts are in place when the window first
// shows. An empty function is skipped.
bool runModal(QDialog& dialog, const std::function<void(QWidget&)>& translateForm)
{
    if (translateForm)
        translateForm(dialog);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

ShapeSizeWindow::ShapeSizeWindow(TfrmShapeSize& form, QWidget* parent) : QDialog(parent)
{
    using Page = TfrmShapeSize::Page;
    auto* fields = new QFormLayout;
    NumberEdit* first = nullptr;
    const auto row = [&](const char* label, const char* component, NumberBox& box, double step) {
        NumberEdit* edit = numberEdit(component, box, step, this);
        edit->selectAllOnClick = true;
        // The label's name is the component name with its first two characters replaced by "lbl",
        // so "nbArcAngle" gives "lblArcAngle".
        fields->addRow(named(new QLabel(tr8(label), this), (std::string("lbl") + (component + 2)).c_str()), edit);
        // Only the first row's edit is kept. It takes the focus and, on one-row pages, also takes
        // Enter.
        if (!first)
            first = edit;
    };
    switch (form.page()) {
    // Each page is a window of its own name, so that each title has its translation.
    case Page::LineLength:
        setObjectName(QStringLiteral("frmShapeSize_LineLength"));
        setWindowTitle(tr8("Line length"));
        row("Line length (mm):", "nbLineLength", form.nbLineLength(), 1);
        break;
    case Page::Ellipse:
        setObjectName(QStringLiteral("frmShapeSize_Ellipse"));
        setWindowTitle(tr8("Circle"));
        row("Diameter (mm):", "nbEllipseXlen", form.nbEllipseXlen(), 1);
        break;
    case Page::Arc:
        setObjectName(QStringLiteral("frmShapeSize_Arc"));
        setWindowTitle(tr8("Arc"));
        row("Angle (degrees):", "nbArcAngle", form.nbArcAngle(), 1);
        row("Radius (mm):", "nbArcRadius", form.nbArcRadius(), 1);
        break;
    case Page::LineAngle:
        setObjectName(QStringLiteral("frmShapeSize_LineAngle"));
        setWindowTitle(tr8("Angle of two lines"));
        row("Angle (degrees):", "nbLineAngle", form.nbLineAngle(), 1);
        break;
    }
    // A single box: Enter takes its value and closes the window.
    if (fields->rowCount() == 1)
        first->enterAccepts = true;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(okCancelButtons(*this));
    first->setFocus();
}

MoveOrCopyWindow::MoveOrCopyWindow(TfrmMoveOrCopy& form, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMoveOrCopy"));
    setWindowTitle(tr8("Move or Copy"));
    NumberEdit* distance = numberEdit("nbDistance", form.nbDistance(), 1, this);
    NumberEdit* angle = numberEdit("nbAngle", form.nbAngle(), 1, this);
    distance->selectAllOnClick = true;
    angle->selectAllOnClick = true;
    auto* copy = named(new QCheckBox(tr8("Copy (the original stays)"), this), "chkCopy");
    copy->setChecked(form.chkCopy);
    // The lambda holds the form by reference, so the form must outlive the window. Every toggle
    // writes straight into chkCopy.
    connect(copy, &QCheckBox::toggled, this, [&form](bool on) { form.chkCopy = on; });
    // What the two boxes come to, in the drawing's x and y.
    auto* result = named(new QLabel(this), "lblOffset");
    // Reads form.offset() again on each call and writes both parts with two decimals.
    const auto showOffset = [&form, result] {
        const TPointF d = form.offset();
        result->setText(QString::fromStdString("dx = " + formatFixed(d.x, 2) + " mm, dy = " + formatFixed(d.y, 2) +
                                               " mm"));
    };
    distance->onChanged = showOffset;
    angle->onChanged = showOffset;
    // Called once here so the label has text before either box changes.
    showOffset();

    auto* fields = new QFormLayout;
    fields->addRow(named(new QLabel(tr8("Distance (mm):"), this), "lblDistance"), distance);
    fields->addRow(named(new QLabel(tr8("Angle (degrees, clockwise from the right):"), this), "lblAngle"), angle);
    fields->addRow(result);
    fields->addRow(copy);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(okCancelButtons(*this));
    // The distance box gets the focus, so typing can begin at once.
    distance->setFocus();
}

bool showShapeSizeDialog(TfrmShapeSize& form, QWidget* parent, const std::function<void(QWidget&)>& translateForm)
{
    // The window exists only for this modal run and is destroyed when the function returns.
    ShapeSizeWindow dialog(form, parent);
    return runModal(dialog, translateForm);
}

bool showMoveOrCopyDialog(TfrmMoveOrCopy& form, QWidget* parent, const std::function<void(QWidget&)>& translateForm)
{
    MoveOrCopyWindow dialog(form, parent);
    return runModal(dialog, translateForm);
}

}  // namespace hw

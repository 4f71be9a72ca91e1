/*
 * Builds the Options window as seven group boxes of checkboxes, pitch-mode radio buttons and
 * number edits, each bound to a field or box of an OptionsDialog form. Every control writes into
 * the form as soon as the user changes it, so the form holds all the state. showOptionsDialog
 * returns only whether OK was chosen, and the caller decides whether to apply. The widgets carry
 * component names, so translateForm can relabel them before exec.
 */
#include "ui/options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "canvas/options_dialog.h"
#include "ui/number_edit.h"
#include "ui/dialog_widgets.h"

namespace hw {

namespace {

// Binds a checkbox to a bool held by reference: the initial state is read once and every toggle
// writes back, so `value` must outlive the box.
QCheckBox* check(const char* component, const char* caption, bool& value, QWidget* parent)
{
    auto* box = named(new QCheckBox(tr8(caption), parent), component);
    box->setChecked(value);
    // With the box itself as the connection's context, the connection ends when the box is
    // destroyed.
    QObject::connect(box, &QCheckBox::toggled, box, [&value](bool on) { value = on; });
    return box;
}

}  // namespace

OptionsDialogWindow::OptionsDialogWindow(OptionsDialog& form, QWidget* parent) : QDialog(parent), form_(form)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(tr8("Options"));

    // Stitching.
    auto* mode = named(new QGroupBox(tr8("Default Auto Stitching Mode"), this), "gbDefaultStitchingMode");
    auto* rbAuto = named(new QRadioButton(tr8("Auto Pitch"), mode), "rbOptAutoPitch");
    auto* rbFixed = named(new QRadioButton(tr8("Fixed Pitch"), mode), "rbOptFixedPitch");
    // QButtonGroup is exclusive by default, so exactly one of the two pitch modes stays checked.
    auto* pitchModes = new QButtonGroup(this);
    pitchModes->addButton(rbAuto);
    pitchModes->addButton(rbFixed);
    // Both states come from form.fixedPitch before the connection below exists, so setup writes
    // nothing back.
    rbFixed->setChecked(form.fixedPitch);
    rbAuto->setChecked(!form.fixedPitch);
    // Watching only the fixed button is enough, because it toggles with every switch. For example,
    // clicking Auto Pitch turns it off, which sets fixedPitch to false.
    connect(rbFixed, &QRadioButton::toggled, this, [this](bool on) { form_.fixedPitch = on; });
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(named(new QLabel(tr8("Default Pitch Mode:"), mode), "lblDefaultPitchMode"));
    modeRow->addWidget(rbAuto);
    modeRow->addWidget(rbFixed);
    modeRow->addStretch();
    auto* modeLayout = new QVBoxLayout(mode);
    modeLayout->addLayout(modeRow);
    modeLayout->addWidget(
        check("chkForceFitLastPrick", "Force fit the last stitching hole to the end", form.forceFitLastPrick, mode));

    auto* autoPitch = named(new QGroupBox(tr8("Auto Pitch Related Parameters"), this), "gbAutoPitchParameters");
    auto* autoPitchLayout = new QFormLayout(autoPitch);
    // Each step suits its value's scale: precision moves by 0.001, the trial count by 1 and the
    // gap by 0.01 per arrow key.
    autoPitchLayout->addRow(named(new QLabel(tr8("Precision"), autoPitch), "lblAutoPitchPrecision"),
                            numberEdit("nbAutoPitchPrecision", form.precision, 0.001, autoPitch));
    autoPitchLayout->addRow(named(new QLabel(tr8("Trial Count:"), autoPitch), "lblAutoPitchSteps"),
                            numberEdit("nbAutoPitchSteps", form.trialCount, 1, autoPitch));
    autoPitchLayout->addRow(named(new QLabel(tr8("Gap Allowance:"), autoPitch), "lblAutoPitchStopGap"),
                            numberEdit("nbAutoPitchStopGap", form.stopGap, 0.01, autoPitch));

    auto* autoSave = named(new QGroupBox(tr8("Auto Save"), this), "gbAutoSave");
    auto* autoSaveLayout = new QVBoxLayout(autoSave);
    autoSaveLayout->addWidget(check("chkUseAutoSave", "Save automatically when 5 seconds have passed after the last edit.",
                                    form.useAutoSave, autoSave));

    auto* editing = named(new QGroupBox(tr8("Editing Related Options"), this), "gbEditingOptions");
    auto* editingLayout = new QVBoxLayout(editing);
    editingLayout->addWidget(check("chkIncrementalSelectionMode",
                                   "Do not require holding CTRL key for multiple shape selection",
                                   form.incrementalSelection, editing));
    editingLayout->addWidget(check("chkMentoriWithoutCtrl",
                                   "Do not require holding CTRL key for multiple line selection with the beveling tool",
                                   form.bevelWithoutCtrl, editing));

    auto* calibration = named(new QGroupBox(tr8("Print Scale Calibration"), this), "gbPrintCalibration");
    auto* calibrationLayout = new QFormLayout(calibration);
    // A measured length replaces the old one outright, so a click selects the whole text.
    NumberEdit* calibrationX = numberEdit("nbCalibrationX", form.calibrationX, 0.1, calibration);
    NumberEdit* calibrationY = numberEdit("nbCalibrationY", form.calibrationY, 0.1, calibration);
    calibrationX->selectAllOnClick = true;
    calibrationY->selectAllOnClick = true;
    calibrationLayout->addRow(
        named(new QLabel(tr8("Printed horizontal scale actual length:"), calibration), "lblCalibrationX"),
        calibrationX);
    calibrationLayout->addRow(
        named(new QLabel(tr8("Printed vertical scale actual length:"), calibration), "lblCalibrationY"), calibrationY);

    auto* boxStitch = named(new QGroupBox(tr8("Box Stitch Helper"), this), "gbBoxStitch");
    auto* boxStitchLayout = new QFormLayout(boxStitch);
    // The search distance steps by 1 per arrow key.
    boxStitchLayout->addRow(named(new QLabel(tr8("Search Distance (mm):"), boxStitch), "lblBoxStitchDistance"),
                            numberEdit("nbBoxStitchDistance", form.boxStitchDistance, 1, boxStitch));

    auto* zoom = named(new QGroupBox(tr8("Zoom and Scroll"), this), "gbZoomAndScroll");
    auto* zoomLayout = new QVBoxLayout(zoom);
    zoomLayout->addWidget(check("chkReverseMouseWheelZoomDirection", "Reverse the zoom direction of the mouse wheel",
                                form.reverseWheelZoom, zoom));
    zoomLayout->addWidget(check("chkReverseCursorKeyGridAreaMove", "Reverse the scroll direction of the arrow keys",
                                form.reverseCursorKeyMove, zoom));

    QDialogButtonBox* buttons = okCancelButtons(*this);

    auto* layout = new QVBoxLayout(this);
    // The groups stack top to bottom in this order, with the OK and Cancel buttons last.
    for (QWidget* w : std::initializer_list<QWidget*>{mode, autoPitch, autoSave, editing, calibration, boxStitch, zoom})
        layout->addWidget(w);
    layout->addWidget(buttons);
}

// `form` is borrowed by reference and lives beyond the stack dialog, as every bound checkbox and
// number edit requires.
bool showOptionsDialog(OptionsDialog& form, QWidget* parent, const std::function<void(QWidget&)>& translateForm)
{
    // translateForm relabels the window by its component names after construction and before exec
    // shows it.
    OptionsDialogWindow dialog(form, parent);
    if (translateForm)
        translateForm(dialog);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace hw

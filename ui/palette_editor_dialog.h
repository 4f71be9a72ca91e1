#pragma once
// The "Edit Line Settings" window: Qt widgets bound to the headless rules of PaletteEditor. The
// widgets carry component names, so translations and tests find them.

#include <QDialog>

#include <array>
#include <functional>

#include "canvas/palette_editor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace hw {

class NumberEdit;

class PaletteEditorDialog : public QDialog {
public:
    // exec() results beyond Accepted (OK) and Rejected (Cancel).
    static constexpr int kDefaultResult = 2;

    explicit PaletteEditorDialog(PaletteEditor& form, QWidget* parent = nullptr);

    // What the user chose, from an exec() result.
    static TPaletteEditorResult resultOf(int execResult);

private:
    // Shows the form's controls; `source` (may be null) is the widget the user is editing,
    // which keeps its text.
    void showControls(const QWidget* source);
    void chooseColor();

    PaletteEditor& form_;
    bool filling_ = false;
    QComboBox* cmbLineTypeNum_;
    QPushButton* btnColorPicker_;
    NumberEdit* nbThickness_;
    std::array<QRadioButton*, 5> dashButtons_{};
    QCheckBox* chkIgnoreInPrinting_;
    QSpinBox* nbRed_;
    QSpinBox* nbGreen_;
    QSpinBox* nbBlue_;
    QLineEdit* edColor_;
    QWidget* pbExample_;
};

// Runs the window modally over `parent`. `translateForm` (may be empty) relabels the window's
// widgets by name before it shows.
TPaletteEditorResult showPaletteEditor(PaletteEditor& form, QWidget* parent,
                                       const std::function<void(QWidget&)>& translateForm = {});

}  // namespace hw

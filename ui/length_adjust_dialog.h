#pragma once
// The "Stretch Compensation" window: Qt widgets bound to the headless rules of
// TfrmLengthAdjustDialog. The widgets carry the component names, so translations and tests find
// them.

#include <QDialog>

#include <functional>

class QRadioButton;

namespace hw {

class NumberEdit;
class TfrmLengthAdjustDialog;

class LengthAdjustWindow : public QDialog {
public:
    // The widgets write into `form` as the user changes them.
    explicit LengthAdjustWindow(TfrmLengthAdjustDialog& form, QWidget* parent = nullptr);

private:
    // Each box takes input only while its choice is on.
    void enableBoxes();

    TfrmLengthAdjustDialog& form_;
    NumberEdit* nbLength_;
    NumberEdit* nbAdjustRate_;
};

// Runs the window modally over `parent`; true when the user chose OK. `translateForm` (may be
// empty) relabels the window's widgets by name before it shows.
bool showLengthAdjustDialog(TfrmLengthAdjustDialog& form, QWidget* parent,
                            const std::function<void(QWidget&)>& translateForm = {});

}  // namespace hw

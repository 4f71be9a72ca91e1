#pragma once
// The "Options" window: Qt widgets bound to the headless rules of OptionsDialog. The widgets
// carry component names, so translations and tests find them.

#include <QDialog>

#include <functional>

namespace hw {

class OptionsDialog;

class OptionsDialogWindow : public QDialog {
public:
    // The widgets write into `form` as the user changes them; the caller applies the form only
    // when the window closes with OK.
    explicit OptionsDialogWindow(OptionsDialog& form, QWidget* parent = nullptr);

private:
    OptionsDialog& form_;
};

// Runs the window modally over `parent`; true when the user chose OK. `translateForm` (may be
// empty) relabels the window's widgets by name before it shows.
bool showOptionsDialog(OptionsDialog& form, QWidget* parent,
                       const std::function<void(QWidget&)>& translateForm = {});

}  // namespace hw

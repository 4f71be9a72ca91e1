#pragma once
// The "Font List" window: Qt widgets bound to the headless rules of TfrmFontList. The widgets
// carry the component names, so translations and tests find them.

#include <QDialog>

#include <functional>

class QComboBox;
class QPlainTextEdit;

namespace hw {

class TfrmFontList;

class FontListWindow : public QDialog {
public:
    // The widgets write into `form` as the user changes them; the caller applies the form only
    // when the window closes with OK.
    explicit FontListWindow(TfrmFontList& form, QWidget* parent = nullptr);

private:
    // The combo box and the preview as the form has them now.
    void showList();
    void showPreview();

    TfrmFontList& form_;
    QPlainTextEdit* memoFontList_;
    QComboBox* cmbFontList_;
    QPlainTextEdit* memoPreviewText_;
    // The window writes its widgets itself: their change signals are not the user's.
    bool showing_ = false;
};

// Runs the window modally over `parent`; true when the user chose OK. `translateForm` (may be
// empty) relabels the window's widgets by name before it shows.
bool showFontListDialog(TfrmFontList& form, QWidget* parent, const std::function<void(QWidget&)>& translateForm = {});

}  // namespace hw

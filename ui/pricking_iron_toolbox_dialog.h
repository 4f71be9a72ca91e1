#pragma once
// The "Pricking Iron Toolbox" window: Qt widgets bound to the headless rules of
// TfrmChangeStitchingHoleType, with its three live previews. The widgets carry the component
// names, so translations and tests find them.

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace hw {

class NumberEdit;
class TfrmChangeStitchingHoleType;

class PrickingIronToolboxDialog : public QDialog {
public:
    // The form must have its list filled. Library edits act on the library at once.
    explicit PrickingIronToolboxDialog(TfrmChangeStitchingHoleType& form, QWidget* parent = nullptr);

private:
    // Brings every widget in line with the form, except `source`, the one the user is editing.
    void showForm(const QWidget* source);
    // Apply, Delete and the properties follow the form's state.
    void showStates();
    void repaintPreviewsIfChanged();
    void okClicked();

    TfrmChangeStitchingHoleType& form_;
    bool filling_ = false;
    int shownPreviewVersion_ = -1;
    QListWidget* lbPrickingIronGroups_;
    QPushButton* btnDeletePrickingIronGroup_;
    QWidget* pnlProperties_;
    QLineEdit* edPrickingIronName_;
    QComboBox* cmbStitchingHoleType_;
    std::array<NumberEdit*, 4> numberEdits_{};
    QLineEdit* edNumOfBlades_;
    QCheckBox* chkPTB_Invert_;
    QCheckBox* chkShow5mm_;
    QPushButton* btnPTB_ApplyChange_;
    std::array<QWidget*, 3> previews_{};
};

// Runs the toolbox modally over `parent`; true when it closed with OK. `translateForm` (may be
// empty) relabels the window's widgets by name before it shows.
bool showPrickingIronToolbox(TfrmChangeStitchingHoleType& form, QWidget* parent,
                             const std::function<void(QWidget&)>& translateForm = {});

}  // namespace hw

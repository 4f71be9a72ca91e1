/*
 * Shows the stretch-compensation choice as three radio buttons and two number edits, bound to a
 * TfrmLengthAdjustDialog form that holds all the state. The constructor checks the button that
 * matches form_.choice(). Each button's toggle reports its choice back to the form and reruns
 * enableBoxes, which asks the form which edit may take input. The edits read and write the form's
 * boxes directly, so on OK the caller reads the form; showLengthAdjustDialog only reports whether
 * OK was chosen.
 */
#include "ui/length_adjust_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "canvas/length_adjust_dialog.h"
#include "ui/dialog_widgets.h"
#include "ui/number_edit.h"

namespace hw {

LengthAdjustWindow::LengthAdjustWindow(TfrmLengthAdjustDialog& form, QWidget* parent) : QDialog(parent), form_(form)
{
    using Choice = TfrmLengthAdjustDialog::Choice;
    setObjectName(QStringLiteral("frmLengthAdjustDialog"));
    setWindowTitle(tr8("Stretch Compensation"));

    auto* none = named(new QRadioButton(tr8("No compensation necessary"), this), "rbNoAdjustment");
    auto* useLength = named(new QRadioButton(tr8("Specify the actual length:"), this), "rbUseLength");
    auto* useRatio = named(new QRadioButton(tr8("Specify the stretch ratio:"), this), "rbUseRatio");
    // The arrow keys step the length by 1 and the ratio by 0.1. Both edits must exist before
    // enableBoxes runs at the end of the constructor.
    nbLength_ = numberEdit("nbLength", form_.nbLength(), 1, this);
    nbAdjustRate_ = numberEdit("nbAdjustRate", form_.nbAdjustRate(), 0.1, this);
    // Checked before the toggled connections exist, so setup writes nothing back into the form.
    // The buttons share one parent, which makes Qt keep them exclusive.
    none->setChecked(form_.choice() == Choice::NoAdjustment);
    useLength->setChecked(form_.choice() == Choice::UseLength);
    useRatio->setChecked(form_.choice() == Choice::UseRatio);

    const auto follow = [this](QRadioButton* button, Choice choice) {
        connect(button, &QRadioButton::toggled, this, [this, choice](bool on) {
            // A switch emits toggled twice, off for the old button and on for the new one; acting
            // only on "on" reaches the form once per change.
            if (!on)
                return;
            form_.choose(choice);
            enableBoxes();
        });
    };
    follow(none, Choice::NoAdjustment);
    follow(useLength, Choice::UseLength);
    follow(useRatio, Choice::UseRatio);

    auto* grid = new QGridLayout;
    // Spans both columns because this choice has no edit.
    grid->addWidget(none, 0, 0, 1, 2);
    grid->addWidget(useLength, 1, 0);
    grid->addWidget(nbLength_, 1, 1);
    grid->addWidget(useRatio, 2, 0);
    grid->addWidget(nbAdjustRate_, 2, 1);

    QDialogButtonBox* buttons = okCancelButtons(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // Sets the starting enabled state, since no toggled signal fires during construction.
    enableBoxes();
}

void LengthAdjustWindow::enableBoxes()
{
    nbLength_->setEnabled(form_.nbLengthEnabled());
    nbAdjustRate_->setEnabled(form_.nbAdjustRateEnabled());
}

bool showLengthAdjustDialog(TfrmLengthAdjustDialog& form, QWidget* parent,
                            const std::function<void(QWidget&)>& translateForm)
{
    LengthAdjustWindow dialog(form, parent);
    if (translateForm)
        translateForm(dialog);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace hw

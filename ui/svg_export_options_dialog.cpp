/*
 * A Qt dialog built around a TfrmSVGExportOptions form: the constructor creates each widget under
 * its component name with the form's caption, loads the form's values, and wires the R14 button
 * and the dot field so those two reach the form as they change. An event filter on the dot field
 * turns Enter into arithmetic evaluation and the arrow keys into steps, redrawing the field from
 * the form's number box each time. accept() copies every widget back into the form before closing,
 * and showSvgExportOptionsDialog runs the whole thing modally.
 */
#include "ui/svg_export_options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/number_format.h"
#include "exchange/svg_export_options.h"
#include "ui/dialog_widgets.h"

namespace hw {

namespace {

// Looks up the form's caption for a component and converts it from std::string for Qt.
QString text(const TfrmSVGExportOptions& form, const char* component)
{
    return QString::fromStdString(form.text(component));
}

}  // namespace

SvgExportOptionsDialog::SvgExportOptionsDialog(TfrmSVGExportOptions& form, QWidget* parent)
    : QDialog(parent), form_(form)
{
    setObjectName(QStringLiteral("frmSVGExportOptions"));
    setWindowTitle(QString::fromStdString(form.Caption));

    // Each widget carries its component name as object name, so translateForm and tests can find
    // it by that name.
    auto* holes = named(new QGroupBox(text(form, "gbSVGExportHoles"), this), "gbSVGExportHoles");
    rbHole_AsIs_ = named(new QRadioButton(text(form, "rbHole_AsIs"), holes), "rbHole_AsIs");
    rbHole_AsDot_ = named(new QRadioButton(text(form, "rbHole_AsDot"), holes), "rbHole_AsDot");
    // Left empty here; showDotDiameter fills it once the form's values are loaded.
    nbSVGDotRadius_ = named(new QLineEdit(holes), "nbSVGDotRadius");
    auto* diameterLabel = named(new QLabel(text(form, "lblSVGDotDiameter"), holes), "lblSVGDotDiameter");
    auto* hint = named(new QLabel(text(form, "lblSVGHoleAsLine"), holes), "lblSVGHoleAsLine");
    hint->setWordWrap(true);
    auto* diameterRow = new QHBoxLayout;
    diameterRow->addWidget(rbHole_AsDot_);
    diameterRow->addWidget(diameterLabel);
    diameterRow->addWidget(nbSVGDotRadius_);
    auto* holesLayout = new QVBoxLayout(holes);
    holesLayout->addWidget(rbHole_AsIs_);
    holesLayout->addLayout(diameterRow);
    holesLayout->addWidget(hint);

    auto* options = named(new QGroupBox(text(form, "gbSVGExportOptions"), this), "gbSVGExportOptions");
    // Builds a check box in the options group whose caption key and object name are both the
    // component name.
    const auto check = [&](const char* component) {
        return named(new QCheckBox(text(form, component), options), component);
    };
    chkSVG_Out_Text_ = check("chkSVG_Out_Text");
    chkSVG_Out_Template_ = check("chkSVG_Out_Template");
    chkSVGOPT_ExportOnlySelected_ = check("chkSVGOPT_ExportOnlySelected");
    chkSVGOPT_DoNotOutputStrokeDash_ = check("chkSVGOPT_DoNotOutputStrokeDash");
    chkSVGOPT_DoNotExportHiddenLineType_ = check("chkSVGOPT_DoNotExportHiddenLineType");
    chkDXFExportFlipY_ = check("chkDXFExportFlipY");
    rbDxfR12_ = named(new QRadioButton(text(form, "rbDxfR12"), options), "rbDxfR12");
    rbDxfR14_ = named(new QRadioButton(text(form, "rbDxfR14"), options), "rbDxfR14");
    // Groups the two DXF version buttons so that they exclude only each other.
    auto* versions = new QButtonGroup(this);
    versions->addButton(rbDxfR12_);
    versions->addButton(rbDxfR14_);
    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(rbDxfR12_);
    versionRow->addWidget(rbDxfR14_);
    versionRow->addStretch();
    auto* optionsLayout = new QVBoxLayout(options);
    for (QCheckBox* c : {chkSVG_Out_Text_, chkSVG_Out_Template_, chkSVGOPT_ExportOnlySelected_,
                         chkSVGOPT_DoNotOutputStrokeDash_, chkSVGOPT_DoNotExportHiddenLineType_, chkDXFExportFlipY_})
        optionsLayout->addWidget(c);
    optionsLayout->addLayout(versionRow);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* exportButton =
        named(buttons->addButton(text(form, "btnSVGExport"), QDialogButtonBox::AcceptRole), "btnSVGExport");
    named(buttons->addButton(text(form, "btnSVGExportCancel"), QDialogButtonBox::RejectRole), "btnSVGExportCancel");
    // Default button, so Enter in any widget other than the dot field accepts the dialog.
    exportButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(holes);
    layout->addWidget(options);
    layout->addWidget(buttons);

    // The form's values.
    rbHole_AsDot_->setChecked(form.rbHole_AsDot);
    // The as-is state is read through a method of the form rather than a stored flag, after the
    // dot state is set.
    rbHole_AsIs_->setChecked(form.rbHole_AsIs());
    // Writes the number box's value into the field, formatted to the box's own count of decimals.
    showDotDiameter();
    chkSVG_Out_Text_->setChecked(form.chkSVG_Out_Text);
    chkSVG_Out_Template_->setChecked(form.chkSVG_Out_Template);
    chkSVGOPT_ExportOnlySelected_->setChecked(form.chkSVGOPT_ExportOnlySelected);
    chkSVGOPT_DoNotOutputStrokeDash_->setChecked(form.chkSVGOPT_DoNotOutputStrokeDash);
    chkSVGOPT_DoNotExportHiddenLineType_->setChecked(form.chkSVGOPT_DoNotExportHiddenLineType);
    chkDXFExportFlipY_->setChecked(form.chkDXFExportFlipY);
    rbDxfR14_->setChecked(form.rbDxfR14);
    // R12 likewise comes from a form method, the counterpart of the stored R14 flag.
    rbDxfR12_->setChecked(form.rbDxfR12());
    chkDXFExportFlipY_->setEnabled(form.chkDXFExportFlipYEnabled);
    // The version buttons and the flip-Y box are shown or hidden together.
    for (QWidget* w : std::initializer_list<QWidget*>{rbDxfR12_, rbDxfR14_, chkDXFExportFlipY_})
        w->setVisible(form.dxfControlsVisible);

    // Toggled fires on uncheck as well, so choosing R12 sends false; the form is told at once, and
    // the flip-Y box's enabled state is then re-read from it.
    connect(rbDxfR14_, &QRadioButton::toggled, this, [this](bool r14) {
        form_.rbDxfR14Change(r14);
        chkDXFExportFlipY_->setEnabled(form_.chkDXFExportFlipYEnabled);
    });
    // textEdited fires only for user typing, not for setText, so showDotDiameter's rewrites do not
    // loop back into the form.
    connect(nbSVGDotRadius_, &QLineEdit::textEdited, this,
            [this](const QString& typed) { form_.nbSVGDotRadius.typeText(typed.toStdString()); });
    // The dialog sees the field's events before the line edit does, so keys can be taken over
    // here.
    nbSVGDotRadius_->installEventFilter(this);
}

void SvgExportOptionsDialog::showDotDiameter()
{
    const NumberBox& box = form_.nbSVGDotRadius;
    nbSVGDotRadius_->setText(QString::fromStdString(formatFixed(box.value(), box.decimals())));
}

bool SvgExportOptionsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == nbSVGDotRadius_) {
        // Selecting all on click or focus lets a new value replace the old one as it is typed.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) {
            // After Qt has placed the cursor, so the click does not undo the selection.
            QTimer::singleShot(0, nbSVGDotRadius_, &QLineEdit::selectAll);
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            NumberBox& box = form_.nbSVGDotRadius;
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter computes the typed arithmetic; it does not press "Export".
                form_.nbSVGDotRadiusEnter(nbSVGDotRadius_->text().toStdString());
                showDotDiameter();
                nbSVGDotRadius_->selectAll();
                // Consuming the key keeps it from reaching the dialog's default button.
                return true;
            }
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                const double step = TfrmSVGExportOptions::kDotDiameterIncrement;
                // Up adds kDotDiameterIncrement to the box's value and Down subtracts it; the
                // field is then redrawn from the box.
                box.setValue(box.value() + (key->key() == Qt::Key_Up ? step : -step));
                showDotDiameter();
                return true;
            }
        }
    }
    // Every other event, and every event of other widgets, goes to the base class.
    return QDialog::eventFilter(watched, event);
}

void SvgExportOptionsDialog::accept()
{
    form_.rbHole_AsDot = rbHole_AsDot_->isChecked();
    // Re-typing the field's final text leaves the number box holding what is shown, whether it was
    // reached by typing, Enter or the arrows.
    form_.nbSVGDotRadius.typeText(nbSVGDotRadius_->text().toStdString());
    form_.chkSVG_Out_Text = chkSVG_Out_Text_->isChecked();
    form_.chkSVG_Out_Template = chkSVG_Out_Template_->isChecked();
    form_.chkSVGOPT_ExportOnlySelected = chkSVGOPT_ExportOnlySelected_->isChecked();
    form_.chkSVGOPT_DoNotOutputStrokeDash = chkSVGOPT_DoNotOutputStrokeDash_->isChecked();
    form_.chkSVGOPT_DoNotExportHiddenLineType = chkSVGOPT_DoNotExportHiddenLineType_->isChecked();
    form_.chkDXFExportFlipY = chkDXFExportFlipY_->isChecked();
    // Passed through rbDxfR14Change rather than assigned, so the form applies its own rules for
    // the version.
    form_.rbDxfR14Change(rbDxfR14_->isChecked());
    // Closes with Accepted only after the form holds every value.
    QDialog::accept();
}

bool showSvgExportOptionsDialog(TfrmSVGExportOptions& form, QWidget* parent,
                                const std::function<void(QWidget&)>& translateForm)
{
    // The dialog lives on the stack and is destroyed when this function returns.
    SvgExportOptionsDialog dialog(form, parent);
    // The form has translated the components; the title is the window's.
    if (translateForm)
        translateForm(dialog);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace hw

/*
 * Builds the line-settings dialog over a PaletteEditor, which holds all the state. The line-type
 * combo, the colour widgets, the thickness edit, the dash radio buttons and the printing check box
 * each write one change into the form. Each then calls showControls, which refills every widget
 * from the form. While refilling, filling_ is set, so the signals that the refill itself fires do
 * not write back into the form. The sample box reads the form again each time it paints. The
 * dialog closes with Accepted, Rejected or kDefaultResult, and resultOf maps these to a
 * TPaletteEditorResult.
 */
#include "ui/palette_editor_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/qt/qpainter_canvas.h"
#include "ui/number_edit.h"
#include "ui/dialog_widgets.h"

namespace hw {

namespace {

// The three arrays run in parallel by index: dashButtons_[i] is captioned kDashCaptions[i], named
// kDashComponents[i] and stands for kDashes[i], which is how showControls finds the button to
// check.
constexpr std::array<TStrokeDash, 5> kDashes{TStrokeDash::Solid, TStrokeDash::Dash, TStrokeDash::Dot,
                                             TStrokeDash::DashDot, TStrokeDash::DashDotDot};
constexpr std::array<const char*, 5> kDashComponents{"rbSolid", "rbDash", "rbDot", "rbDashDot", "rbDashDotDot"};
constexpr std::array<const char*, 5> kDashCaptions{"Solid", "Dash", "Dot", "Dash-Dot", "Dash-Dot-Dot"};

// pbExample: the pen on a frame, straight lines, a circle, hatching and a curve, on black.
void paintSample(TCanvas2D& canvas, const TStroke& pen)
{
    const float w = canvas.width();
    const float h = canvas.height();
    canvas.clear(0xFF000000);
    // With the fixed 240x200 box, the frame runs from (8,8) to (232,192), both sloping lines start
    // at the apex (120,8), and the circle has radius 50 around (120,130).
    const float m = 8;
    canvas.strokeRect(TRectF(m, m, w - m, h - m), pen);
    canvas.strokeLine({w / 2, m}, {m, h - m}, pen);
    canvas.strokeLine({w / 2, m}, {w - m, h - m}, pen);
    const TPointF c{w / 2, h / 2 + 30};
    canvas.strokeEllipse(TRectF(c.x - 50, c.y - 50, c.x + 50, c.y + 50), pen);
    // Fifteen short diagonal strokes 6 px apart show the dash pattern at small lengths; the first
    // starts at (16,24), the last at (100,24), each running 10 px down and right.
    for (int i = 0; i < 15; ++i) {
        const float x = 2 * m + static_cast<float>(i) * 6;
        canvas.strokeLine({x, 3 * m}, {x + 10, 3 * m + 10}, pen);
    }
    TPathData curve;
    // On a 240 px wide box the curve runs from (132,24) to (224,24), pulled by the control points
    // (168,8) and (180,48).
    curve.MoveTo({w * 0.55f, 3 * m});
    curve.CurveTo({w * 0.7f, m}, {w * 0.75f, 6 * m}, {w - 2 * m, 3 * m});
    canvas.strokePath(curve, pen);
}

// Keeps only a reference to the form, so the form must outlive the widget; every paint reads the
// current colour, thickness and dash, so a call to update() is enough to show a change.
class SampleBox : public QWidget {
public:
    SampleBox(const PaletteEditor& form, QWidget* parent) : QWidget(parent), form_(form)
    {
        setObjectName(QStringLiteral("pbExample"));
        setFixedSize(240, 200);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QPainterCanvas canvas(painter, static_cast<float>(width()), static_cast<float>(height()));
        // The form's thickness is a double and is narrowed to float for the stroke.
        paintSample(canvas, TStroke{form_.pickerColor(), static_cast<float>(form_.thickness()), form_.dash(), 1.0f});
    }

private:
    const PaletteEditor& form_;
};

}  // namespace

PaletteEditorDialog::PaletteEditorDialog(PaletteEditor& form, QWidget* parent) : QDialog(parent), form_(form)
{
    setObjectName(QStringLiteral("frmEditPallet"));
    setWindowTitle(tr8("Edit Line Settings"));

    // The combo holds kPaletteSize captions in palette order, so a combo index can go straight to
    // selectLineType.
    cmbLineTypeNum_ = named(new QComboBox(this), "cmbLineTypeNum");
    for (int i = 0; i < kPaletteSize; ++i)
        cmbLineTypeNum_->addItem(QString::fromStdString(PaletteEditor::lineTypeCaption(i)));
    // currentIndexChanged also fires when showControls sets the index, hence the guard; a null
    // source then refreshes every widget from the newly selected entry.
    connect(cmbLineTypeNum_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_)
            return;
        form_.selectLineType(index);
        showControls(nullptr);
    });

    // Colour: the picker, the channels and the hex text all edit the same colour.
    auto* colorGroup = named(new QGroupBox(tr8("Color"), this), "gbColor");
    btnColorPicker_ = named(new QPushButton(colorGroup), "btnColorPicker");
    btnColorPicker_->setAutoDefault(false);
    btnColorPicker_->setMinimumSize(80, 28);
    connect(btnColorPicker_, &QPushButton::clicked, this, [this] { chooseColor(); });
    // Each spin box is matched by pointer when its value changes, not when it is connected, so
    // nbRed_ and nbGreen_ are already assigned by then; any box that is neither of them is treated
    // as blue.
    const auto channel = [this, colorGroup](const char* component) {
        auto* box = named(new QSpinBox(colorGroup), component);
        box->setRange(0, 255);
        connect(box, &QSpinBox::valueChanged, this, [this, box](int value) {
            if (filling_)
                return;
            if (box == nbRed_)
                form_.setRed(value);
            else if (box == nbGreen_)
                form_.setGreen(value);
            else
                form_.setBlue(value);
            // Passing the box as the source does not exempt it: all three spin boxes are set back
            // to the form's channels under the guard, so a value the form adjusts shows at once.
            showControls(box);
        });
        return box;
    };
    nbRed_ = channel("nbRed");
    nbGreen_ = channel("nbGreen");
    nbBlue_ = channel("nbBlue");
    edColor_ = named(new QLineEdit(colorGroup), "edColor");
    // textEdited fires only on user typing and never on setText, so this handler needs no guard;
    // passing edColor_ as the source keeps half-typed text from being replaced.
    connect(edColor_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        form_.typeColorText(typed.toStdString());
        showControls(edColor_);
    });
    auto* colorLayout = new QGridLayout(colorGroup);
    colorLayout->addWidget(btnColorPicker_, 0, 0, 1, 2);
    int row = 1;
    // R, G and B take rows 1 to 3 under the picker, which leaves the hex text on row 4 across both
    // columns.
    for (auto [label, component, box] : {std::tuple{"R", "lblRed", nbRed_}, std::tuple{"G", "lblGreen", nbGreen_},
                                         std::tuple{"B", "lblBlue", nbBlue_}}) {
        colorLayout->addWidget(named(new QLabel(tr8(label), colorGroup), component), row, 0);
        colorLayout->addWidget(box, row, 1);
        ++row;
    }
    colorLayout->addWidget(edColor_, row, 0, 1, 2);

    // Thickness, dash and printing.
    auto* lineGroup = named(new QGroupBox(tr8("Line"), this), "gbLine");
    // Thickness shows two decimals and steps by 0.1; typing, Enter and stepping each go to their
    // own form method, and onChanged then refreshes every widget except this edit.
    nbThickness_ = new NumberEdit("nbThickness", lineGroup);
    nbThickness_->value = [this] { return form_.thickness(); };
    nbThickness_->decimals = 2;
    nbThickness_->step = 0.1;
    nbThickness_->onTyped = [this](const std::string& text) { form_.typeThickness(text); };
    nbThickness_->onEnter = [this](const std::string& text) { return form_.enterThickness(text); };
    nbThickness_->onStep = [this](double value) { form_.setThickness(value); };
    nbThickness_->onChanged = [this] { showControls(nbThickness_); };
    // The group makes the radios exclusive, so each change fires toggled twice, once for the
    // button going off and once for the one going on; only the one going on sets the dash.
    auto* dashGroup = new QButtonGroup(this);
    for (size_t i = 0; i < kDashes.size(); ++i) {
        dashButtons_[i] = named(new QRadioButton(tr8(kDashCaptions[i]), lineGroup), kDashComponents[i]);
        dashGroup->addButton(dashButtons_[i]);
        connect(dashButtons_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (filling_ || !on)
                return;
            form_.setDash(kDashes[i]);
            showControls(dashButtons_[i]);
        });
    }
    chkIgnoreInPrinting_ = named(new QCheckBox(tr8("Ignore at printing"), lineGroup), "chkIgnoreInPrinting");
    connect(chkIgnoreInPrinting_, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_)
            return;
        form_.setIgnoreInPrinting(on);
        showControls(chkIgnoreInPrinting_);
    });
    auto* lineLayout = new QVBoxLayout(lineGroup);
    auto* thicknessRow = new QHBoxLayout;
    thicknessRow->addWidget(named(new QLabel(tr8("Thickness:"), lineGroup), "lblThickness"));
    thicknessRow->addWidget(nbThickness_);
    lineLayout->addLayout(thicknessRow);
    for (QRadioButton* b : dashButtons_)
        lineLayout->addWidget(b);
    lineLayout->addWidget(chkIgnoreInPrinting_);

    pbExample_ = new SampleBox(form_, this);

    auto* buttons = new QDialogButtonBox(this);
    // Default ends exec() with kDefaultResult (2), which differs from Accepted (1) and Rejected
    // (0); its autoDefault is off, so Enter presses OK.
    QPushButton* ok = named(buttons->addButton(tr8("OK"), QDialogButtonBox::AcceptRole), "btnOK");
    named(buttons->addButton(tr8("Cancel"), QDialogButtonBox::RejectRole), "btnCancel");
    QPushButton* defaults = named(buttons->addButton(tr8("Default"), QDialogButtonBox::ResetRole), "btnDefault");
    ok->setDefault(true);
    defaults->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(defaults, &QPushButton::clicked, this, [this] { done(kDefaultResult); });

    auto* controls = new QHBoxLayout;
    controls->addWidget(colorGroup);
    controls->addWidget(lineGroup);
    controls->addWidget(pbExample_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cmbLineTypeNum_);
    layout->addLayout(controls);
    layout->addWidget(buttons);

    // Fills every widget from the form's current entry before the dialog shows.
    showControls(nullptr);
}

void PaletteEditorDialog::showControls(const QWidget* source)
{
    // Filling the widgets must not write back into the entry.
    filling_ = true;
    // When the combo started the refresh it already shows the user's choice, so it is left as it
    // is.
    if (source != cmbLineTypeNum_)
        cmbLineTypeNum_->setCurrentIndex(form_.lineTypeIndex());
    const QColor color = QColor::fromRgba(form_.pickerColor());
    btnColorPicker_->setStyleSheet(QStringLiteral("background-color: %1;").arg(color.name()));
    // A focused thickness edit may hold text the user is still typing, so a change made elsewhere,
    // such as a colour, must not overwrite it.
    if (source != nbThickness_ && !nbThickness_->hasFocus())
        nbThickness_->showValue();
    // Checking the matching button lets the exclusive group uncheck the others; the toggled
    // signals this fires are dropped by the guard.
    for (size_t i = 0; i < kDashes.size(); ++i)
        if (kDashes[i] == form_.dash())
            dashButtons_[i]->setChecked(true);
    chkIgnoreInPrinting_->setChecked(form_.ignoreInPrinting());
    nbRed_->setValue(form_.red());
    nbGreen_->setValue(form_.green());
    nbBlue_->setValue(form_.blue());
    // The text being typed stays as typed until it reads as a colour.
    if (source != edColor_)
        edColor_->setText(QString::fromStdString(form_.colorText()));
    pbExample_->update();
    filling_ = false;
}

void PaletteEditorDialog::chooseColor()
{
    // A cancelled colour dialog returns an invalid colour, and then the form is left unchanged.
    const QColor chosen = QColorDialog::getColor(QColor::fromRgba(form_.pickerColor()), this);
    if (!chosen.isValid())
        return;
    form_.setPickerColor(chosen.rgba());
    showControls(nullptr);
}

// Any value other than Accepted or kDefaultResult, Rejected included, counts as Cancel.
TPaletteEditorResult PaletteEditorDialog::resultOf(int execResult)
{
    switch (execResult) {
    case QDialog::Accepted: return TPaletteEditorResult::Ok;
    case kDefaultResult: return TPaletteEditorResult::Default;
    default: return TPaletteEditorResult::Cancel;
    }
}

TPaletteEditorResult showPaletteEditor(PaletteEditor& form, QWidget* parent,
                                       const std::function<void(QWidget&)>& translateForm)
{
    // The translation runs after every widget has been built and named, and before exec() shows
    // the window.
    PaletteEditorDialog dialog(form, parent);
    if (translateForm)
        translateForm(dialog);
    return PaletteEditorDialog::resultOf(dialog.exec());
}

}  // namespace hw

/*
 * Runs the pricking-iron toolbox over a TfrmChangeStitchingHoleType, which holds the iron library
 * and every rule. The left side lists the library with add, delete and move buttons; the right
 * side shows the selected iron's fields, three previews and two check boxes. Each widget handler
 * hands one change to the form. Buttons then call showForm, which refills every widget with
 * filling_ set so that echoed signals are dropped; field edits call only showStates and
 * repaintPreviewsIfChanged, so the field being typed keeps its text and cursor. The previews
 * repaint only when the form's previewVersion moves, and OK asks the form whether to close.
 */
#include "ui/pricking_iron_toolbox_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <string>
#include <utility>

#include "canvas/stitching_hole_toolbox.h"
#include "platform/qt/qpainter_canvas.h"
#include "ui/dialog_widgets.h"
#include "ui/number_edit.h"

namespace hw {

namespace {

// These five arrays run in parallel by index, one entry per numeric field: the field, its
// component name, its label name, its English caption and its step (0.05 mm for pitch, 0.1 for the
// others).
constexpr std::array<TIronField, 4> kFields{TIronField::Width, TIronField::Height, TIronField::Angle,
                                            TIronField::Pitch};
constexpr std::array<const char*, 4> kFieldComponents{"nbWidth", "nbHeight", "nbAngle", "nbPitch"};
constexpr std::array<const char*, 4> kFieldLabels{"lblWidth", "lblHeight", "lblBladeAngle", "lblPitch"};
constexpr std::array<const char*, 4> kFieldCaptions{"Width (mm):", "Height (mm):", "Blade Angle:", "Pitch (mm):"};
constexpr std::array<double, 4> kFieldSteps{0.1, 0.1, 0.1, 0.05};

// The form's caption for a component, or the English one where the translations have none.
QString caption(const TfrmChangeStitchingHoleType& form, const char* component, const char* english)
{
    // An empty translation counts as none, so the English text is used instead.
    const std::string text = form.caption(component);
    return QString::fromStdString(text.empty() ? std::string(english) : text);
}

using PreviewOf = TIronPreview (TfrmChangeStitchingHoleType::*)(float, float) const;

// Strokes the preview's holes in white on black, one pixel wide.
void paintIronPreview(TCanvas2D& canvas, const TIronPreview& preview)
{
    // Each hole is scaled first and translated second, so origin is in pixels: with scale 10 and
    // origin (80,80), the hole point (1,-0.5) lands at (90,75). In the other order the offset
    // would be scaled as well.
    canvas.clear(0xFF000000);
    const TStroke outline{0xFFFFFFFF, 1.0f, TStrokeDash::Solid, 1.0f};
    for (const auto& hole : preview.holes) {
        TPathData path = hole->FData;
        path.Scale(preview.scale, preview.scale);
        path.Translate(preview.origin.x, preview.origin.y);
        canvas.strokePath(path, outline);
    }
}

// The member-function pointer picks which of the form's previews this box shows; the preview is
// asked for afresh at every paint, with the box's own pixel size.
class IronPreviewBox : public QWidget {
public:
    IronPreviewBox(const TfrmChangeStitchingHoleType& form, PreviewOf preview, const char* component, QSize size,
                   QWidget* parent)
        : QWidget(parent), form_(form), preview_(preview)
    {
        setObjectName(QString::fromLatin1(component));
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const auto w = static_cast<float>(width());
        const auto h = static_cast<float>(height());
        QPainterCanvas canvas(painter, w, h);
        paintIronPreview(canvas, (form_.*preview_)(w, h));
    }

private:
    const TfrmChangeStitchingHoleType& form_;
    PreviewOf preview_;
};

}  // namespace

PrickingIronToolboxDialog::PrickingIronToolboxDialog(TfrmChangeStitchingHoleType& form, QWidget* parent)
    : QDialog(parent), form_(form)
{
    setObjectName(QStringLiteral("frmChangeStitchingHoleType"));
    setWindowTitle(caption(form, "frmChangeStitchingHoleType", "Pricking Iron Toolbox"));
    // All buttons are made through this helper so that each gets its translated caption, its
    // component name and autoDefault turned off.
    const auto button = [&](const char* component, const char* english, QWidget* parentWidget) {
        auto* b = named(new QPushButton(caption(form, component, english), parentWidget), component);
        // Enter in a field must not close or change anything by pressing a button.
        b->setAutoDefault(false);
        return b;
    };

    // Left: the library.
    lbPrickingIronGroups_ = named(new QListWidget(this), "lbPrickingIronGroups");
    // Clearing, refilling or setting the row in showForm also fires currentRowChanged, hence the
    // guard; a user's choice skips resetting the list's own row.
    connect(lbPrickingIronGroups_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_)
            return;
        form_.selectItem(row);
        showForm(lbPrickingIronGroups_);
    });
    QPushButton* btnCreateNewGroup = button("btnCreateNewGroup", "Add New", this);
    btnDeletePrickingIronGroup_ = button("btnDeletePrickingIronGroup", "Delete", this);
    QPushButton* btnUp = button("btnUp", "\u25B3", this);
    QPushButton* btnDown = button("btnDown", "\u25BD", this);
    // Each button acts on the library, then the list and the fields show the result.
    const auto onClick = [this](QPushButton* b, std::function<void()> act) {
        connect(b, &QPushButton::clicked, this, [this, act = std::move(act)] {
            act();
            showForm(nullptr);
        });
    };
    onClick(btnCreateNewGroup, [this] { form_.btnCreateNewGroupClick(); });
    onClick(btnDeletePrickingIronGroup_, [this] { form_.btnDeletePrickingIronGroupClick(); });
    onClick(btnUp, [this] { form_.btnUpClick(); });
    onClick(btnDown, [this] { form_.btnDownClick(); });
    auto* listButtons = new QHBoxLayout;
    for (QPushButton* b : {btnCreateNewGroup, btnDeletePrickingIronGroup_, btnUp, btnDown})
        listButtons->addWidget(b);
    auto* left = new QVBoxLayout;
    left->addWidget(lbPrickingIronGroups_);
    left->addLayout(listButtons);

    // Right: the selected group's properties.
    pnlProperties_ = named(new QWidget(this), "pnlProperties");
    auto* fields = new QFormLayout(pnlProperties_);
    edPrickingIronName_ = named(new QLineEdit(pnlProperties_), "edPrickingIronName");
    // textEdited fires only on user typing, so no guard is needed; a full refresh is skipped so
    // the name being typed and its cursor stay untouched.
    connect(edPrickingIronName_, &QLineEdit::textEdited, this, [this](const QString& text) {
        form_.setIronName(text.toStdString());
        showStates();
        repaintPreviewsIfChanged();
    });
    fields->addRow(named(new QLabel(caption(form, "lblPrickingIronName", "Name:"), pnlProperties_),
                         "lblPrickingIronName"),
                   edPrickingIronName_);
    cmbStitchingHoleType_ = named(new QComboBox(pnlProperties_), "cmbStitchingHoleType");
    for (std::string_view kind : TfrmChangeStitchingHoleType::kHoleKinds)
        cmbStitchingHoleType_->addItem(QString::fromUtf8(kind.data(), static_cast<qsizetype>(kind.size())));
    // activated fires only on a user's choice and never on setCurrentIndex, so this handler needs
    // no guard.
    connect(cmbStitchingHoleType_, &QComboBox::activated, this, [this](int index) {
        form_.setKindIndex(index);
        showStates();
        repaintPreviewsIfChanged();
    });
    fields->addRow(named(new QLabel(caption(form, "lblStitchingHoleType", "Type:"), pnlProperties_),
                         "lblStitchingHoleType"),
                   cmbStitchingHoleType_);
    for (size_t i = 0; i < kFields.size(); ++i) {
        const TIronField field = kFields[i];
        auto* edit = new NumberEdit(kFieldComponents[i], pnlProperties_);
        edit->value = [this, field] { return form_.numberBox(field).value(); };
        // The decimal count is read once, here, from the form's number box for the field.
        edit->decimals = form.numberBox(field).decimals();
        edit->step = kFieldSteps[i];
        // Typing is parsed in a separate NumberBox taken from the form's; only text that parses is
        // stored with setNumber, so a half-typed number leaves the iron unchanged.
        edit->onTyped = [this, field](const std::string& text) {
            NumberBox typed = form_.numberBox(field);
            if (typed.typeText(text))
                form_.setNumber(field, typed.value());
        };
        // Enter passes the whole text to the form, which gives the edit its answer.
        edit->onEnter = [this, field](const std::string& text) { return form_.enterNumber(field, text); };
        edit->onStep = [this, field](double value) { form_.setNumber(field, value); };
        edit->onChanged = [this] {
            showStates();
            repaintPreviewsIfChanged();
        };
        numberEdits_[i] = edit;
        fields->addRow(named(new QLabel(caption(form, kFieldLabels[i], kFieldCaptions[i]), pnlProperties_),
                             kFieldLabels[i]),
                       edit);
    }
    edNumOfBlades_ = named(new QLineEdit(pnlProperties_), "edNumOfBlades");
    connect(edNumOfBlades_, &QLineEdit::textEdited, this, [this](const QString& text) {
        form_.setBladeText(text.toStdString());
        showStates();
        repaintPreviewsIfChanged();
    });
    fields->addRow(named(new QLabel(caption(form, "lblNumOfBlades", "Number of Blades:"), pnlProperties_),
                         "lblNumOfBlades"),
                   edNumOfBlades_);
    btnPTB_ApplyChange_ = button("btnPTB_ApplyChange", "Apply Changes Made", pnlProperties_);
    connect(btnPTB_ApplyChange_, &QPushButton::clicked, this, [this] {
        form_.btnPTB_ApplyChangeClick();
        showForm(nullptr);
    });
    fields->addRow(btnPTB_ApplyChange_);

    // The previews of the iron as the fields describe it.
    previews_[0] = new IronPreviewBox(form_, &TfrmChangeStitchingHoleType::magnifiedPreview, "pbMag", {160, 160}, this);
    previews_[1] =
        new IronPreviewBox(form_, &TfrmChangeStitchingHoleType::horizontalPreview, "pbHorizontal", {320, 48}, this);
    previews_[2] =
        new IronPreviewBox(form_, &TfrmChangeStitchingHoleType::verticalPreview, "pbVertical", {48, 160}, this);
    chkPTB_Invert_ = named(new QCheckBox(caption(form, "chkPTB_Invert", "Reverse Blade"), this), "chkPTB_Invert");
    chkShow5mm_ = named(new QCheckBox(caption(form, "chkShow5mm", "Show Axis"), this), "chkShow5mm");
    // setChecked in showForm fires toggled too, so both boxes are guarded; these options change
    // only the previews, not the list or the fields.
    connect(chkPTB_Invert_, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_)
            return;
        form_.setReverseBlade(on);
        repaintPreviewsIfChanged();
    });
    connect(chkShow5mm_, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_)
            return;
        form_.setShowAxis(on);
        repaintPreviewsIfChanged();
    });
    auto* previewGrid = new QGridLayout;
    previewGrid->addWidget(previews_[0], 0, 0);
    previewGrid->addWidget(previews_[2], 0, 1);
    previewGrid->addWidget(previews_[1], 1, 0, 1, 2);
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkPTB_Invert_);
    checks->addWidget(chkShow5mm_);
    checks->addStretch();

    QPushButton* btnOK = button("btnOK", "OK", this);
    QPushButton* btnCancel = button("btnCancel", "Cancel", this);
    // OK goes through okClicked, because the form decides whether the window closes.
    connect(btnOK, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* closeButtons = new QHBoxLayout;
    closeButtons->addStretch();
    closeButtons->addWidget(btnOK);
    closeButtons->addWidget(btnCancel);

    auto* right = new QVBoxLayout;
    right->addWidget(pnlProperties_);
    right->addLayout(previewGrid);
    right->addLayout(checks);
    right->addStretch();
    right->addLayout(closeButtons);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);

    // Fills the list, the fields and the previews before the window shows.
    showForm(nullptr);
}

void PrickingIronToolboxDialog::showForm(const QWidget* source)
{
    filling_ = true;
    const auto& items = form_.listItems();
    // The list is rebuilt only when the count or any name differs, which keeps the selection and
    // the scroll position through edits that do not touch the names; renaming one iron triggers a
    // rebuild.
    bool sameItems = lbPrickingIronGroups_->count() == static_cast<int>(items.size());
    for (int i = 0; sameItems && i < lbPrickingIronGroups_->count(); ++i)
        sameItems = lbPrickingIronGroups_->item(i)->text() == QString::fromStdString(items[static_cast<size_t>(i)]);
    if (!sameItems) {
        lbPrickingIronGroups_->clear();
        for (const std::string& name : items)
            lbPrickingIronGroups_->addItem(QString::fromStdString(name));
    }
    if (source != lbPrickingIronGroups_)
        lbPrickingIronGroups_->setCurrentRow(form_.itemIndex());

    // setText and setCurrentIndex do not fire textEdited or activated, so these refills reach no
    // handler.
    edPrickingIronName_->setText(QString::fromStdString(form_.ironName()));
    cmbStitchingHoleType_->setCurrentIndex(form_.kindIndex());
    for (NumberEdit* edit : numberEdits_)
        edit->showValue();
    edNumOfBlades_->setText(QString::fromStdString(form_.bladeText()));
    chkPTB_Invert_->setChecked(form_.reverseBlade());
    chkShow5mm_->setChecked(form_.showAxis());
    // The guard ends before showStates and the repaint, since these only enable widgets and
    // schedule paints.
    filling_ = false;
    showStates();
    repaintPreviewsIfChanged();
}

void PrickingIronToolboxDialog::showStates()
{
    // When the form disables the panel, every field and the Apply button inside it are disabled
    // too.
    pnlProperties_->setEnabled(form_.propertiesEnabled());
    btnDeletePrickingIronGroup_->setEnabled(form_.deleteEnabled());
    btnPTB_ApplyChange_->setEnabled(form_.applyEnabled());
}

void PrickingIronToolboxDialog::repaintPreviewsIfChanged()
{
    // shownPreviewVersion_ starts at -1, so the first call repaints unless the form reports -1;
    // after that, an edit that leaves the iron's geometry alone causes no repaint.
    if (form_.previewVersion() == shownPreviewVersion_)
        return;
    shownPreviewVersion_ = form_.previewVersion();
    for (QWidget* preview : previews_)
        preview->update();
}

void PrickingIronToolboxDialog::okClicked()
{
    switch (form_.btnOKClick()) {
    case TToolboxCloseResult::Ok: accept(); break;
    case TToolboxCloseResult::Cancel: reject(); break;
    // StayOpen leaves the dialog open and refreshes it, since the form may have changed its state
    // while refusing to close.
    case TToolboxCloseResult::StayOpen: showForm(nullptr); break;
    }
}

bool showPrickingIronToolbox(TfrmChangeStitchingHoleType& form, QWidget* parent,
                             const std::function<void(QWidget&)>& translateForm)
{
    PrickingIronToolboxDialog dialog(form, parent);
    if (translateForm)
        translateForm(dialog);
    // True only when OK led the form to answer Ok; Cancel, closing the window and a Cancel answer
    // from the form all return false.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace hw

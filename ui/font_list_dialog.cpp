/*
 * Builds the font list window: an editable list of font families on the left, a combo box and a
 * preview text on the right, and OK, Cancel and Reset buttons. Each user edit is written into the
 * form at once, and the combo box and preview are then rebuilt from what the form holds. showList
 * refills the combo box and then calls showPreview, which sets the preview's family, size, colour
 * and text. While either of them writes the widgets, showing_ is set, so the change handlers
 * ignore the signals this raises.
 */
#include "ui/font_list_dialog.h"

#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "canvas/font_list_dialog.h"
#include "ui/dialog_widgets.h"

namespace hw {

namespace {

// Large enough to judge a face by.
constexpr int kPreviewPointSize = 14;

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

FontListWindow::FontListWindow(TfrmFontList& form, QWidget* parent) : QDialog(parent), form_(form)
{
    setObjectName(QStringLiteral("frmFontList"));
    setWindowTitle(tr8("Font List"));

    memoFontList_ = named(new QPlainTextEdit(this), "memoFontList");
    memoFontList_->setLineWrapMode(QPlainTextEdit::NoWrap);
    cmbFontList_ = named(new QComboBox(this), "cmbFontList");
    memoPreviewText_ = named(new QPlainTextEdit(this), "memoPreviewText");
    memoPreviewText_->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* grid = new QGridLayout;
    grid->addWidget(named(new QLabel(tr8("Font List:"), this), "lblFontList"), 0, 0);
    grid->addWidget(memoFontList_, 1, 0, 2, 1);
    grid->addWidget(named(new QLabel(tr8("Preview:"), this), "lblPreview"), 0, 1);
    grid->addWidget(cmbFontList_, 1, 1);
    grid->addWidget(memoPreviewText_, 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(2, 1);

    QDialogButtonBox* buttons = okCancelButtons(*this);
    QPushButton* reset = named(buttons->addButton(tr8("Reset"), QDialogButtonBox::ResetRole), "btnReset");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(buttons);
    resize(640, 420);

    // The list's text is set before its textChanged handler is connected, so this first text is
    // not written back into the form.
    memoFontList_->setPlainText(qs(form_.memoFontList()));
    showList();
    connect(memoFontList_, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_)
            return;
        form_.setMemoFontList(memoFontList_->toPlainText().toStdString());
        showList();
    });
    connect(cmbFontList_, &QComboBox::currentTextChanged, this, [this](const QString& family) {
        if (showing_)
            return;
        form_.chooseFont(family.toStdString());
        showPreview();
    });
    connect(memoPreviewText_, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_)
            form_.setMemoPreviewText(memoPreviewText_->toPlainText().toStdString());
    });
    connect(reset, &QPushButton::clicked, this, [this] {
        form_.btnResetClick();
        {
            // The blocker keeps the list's handler from writing the reset text back into the form;
            // showList then rebuilds the combo box once.
            const QSignalBlocker blocker(memoFontList_);
            memoFontList_->setPlainText(qs(form_.memoFontList()));
        }
        showList();
    });
}

void FontListWindow::showList()
{
    showing_ = true;
    // Clearing and refilling emit currentTextChanged, which showing_ keeps from choosing a font.
    cmbFontList_->clear();
    for (const std::string& family : form_.cmbFontListItems())
        cmbFontList_->addItem(qs(family));
    cmbFontList_->setCurrentText(qs(form_.chosenFont()));
    showing_ = false;
    showPreview();
}

void FontListWindow::showPreview()
{
    showing_ = true;
    QFont font = memoPreviewText_->font();
    // With no chosen font the box keeps its current family, and only the size changes.
    if (!form_.chosenFont().empty())
        font.setFamily(qs(form_.chosenFont()));
    font.setPointSize(kPreviewPointSize);
    memoPreviewText_->setFont(font);
    QPalette palette = memoPreviewText_->palette();
    palette.setColor(QPalette::Text, QColor::fromRgba(form_.previewColor()));
    memoPreviewText_->setPalette(palette);
    // The text is replaced only when it differs, so an edit the user just typed, already in the
    // form, is left as it stands.
    if (memoPreviewText_->toPlainText().toStdString() != form_.memoPreviewText())
        memoPreviewText_->setPlainText(qs(form_.memoPreviewText()));
    showing_ = false;
}

bool showFontListDialog(TfrmFontList& form, QWidget* parent, const std::function<void(QWidget&)>& translateForm)
{
    FontListWindow dialog(form, parent);
    if (translateForm)
        translateForm(dialog);
    // The form holds the user's edits whichever button closed the window; the result only tells
    // the caller whether to apply them.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace hw

#include "ui/help_windows.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/help_commands.h"
#include "ui/app_icon.h"
#include "ui/dialog_widgets.h"

namespace hw {

namespace {

// Converts the help data's std::string fields to QString; fromStdString reads the bytes as UTF-8.
QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// One button that closes the window, default for Enter and Escape alike.
QDialogButtonBox* closeButton(QDialog& dialog, const char* caption, const char* component)
{
    auto* buttons = new QDialogButtonBox(&dialog);
    // AcceptRole makes a click emit the box's accepted signal, and `component` is the name a
    // translation or test looks the button up by.
    QPushButton* button = named(buttons->addButton(tr8(caption), QDialogButtonBox::AcceptRole), component);
    button->setDefault(true);
    // accept ends exec with Accepted; the show functions below ignore that result.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    return buttons;
}

}  // namespace

DocumentsWindow::DocumentsWindow(const THelpDocument& document, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDocuments"));
    setWindowTitle(qs(document.title));

    auto* memo = named(new QPlainTextEdit(this), "memoDocument");
    // Read-only keeps the document fixed, and setPlainText shows it as plain text with no markup
    // interpretation.
    memo->setReadOnly(true);
    memo->setPlainText(qs(document.text));
    // Keyboard users can still select and copy (an address, say), and the text scrolls.
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo);
    layout->addWidget(closeButton(*this, "Close", "btnClose"));
    // Only the starting size; the user can still resize the window.
    resize(640, 480);
}

AboutBox::AboutBox(const THelpAbout& about, QWidget* parent, const QString& versionCaption) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(qs(about.title));

    auto* icon = named(new QLabel(this), "imgIcon");
    icon->setPixmap(applicationIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignTop);

    auto* program = named(new QLabel(qs(about.program), this), "lblProgramName");
    QFont big = program->font();
    big.setBold(true);
    // Scales the label's own font, e.g. 9 pt becomes 14.4 pt, so the name follows the system font
    // size.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    program->setFont(big);
    // versionCaption must hold %1, which arg replaces with the version text: "Version %1" with
    // version V gives "Version V".
    auto* version = named(new QLabel(versionCaption.arg(qs(about.version)), this), "lblVersion");
    auto* description = named(new QLabel(qs(about.description), this), "lblDescription");
    description->setWordWrap(true);
    auto* copyright = named(new QLabel(qs(about.copyright), this), "lblCopyright");

    auto* texts = new QVBoxLayout;
    texts->addWidget(program);
    texts->addWidget(version);
    texts->addSpacing(8);
    texts->addWidget(description);
    texts->addWidget(copyright);
    // Spare height goes below the labels, so they stay at the top beside the top-aligned icon.
    texts->addStretch();

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    // Stretch factor 1 gives all spare width to the text column, while the icon keeps its size.
    row->addLayout(texts, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(closeButton(*this, "OK", "btnOK"));
    // Fixes the window at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void showDocumentsWindow(const THelpDocument& document, QWidget* parent,
                         const std::function<void(QWidget&)>& translateForm)
{
    DocumentsWindow window(document, parent);
    // Runs after construction, so every named widget exists to be relabelled, and before exec, so
    // the untranslated captions never show.
    if (translateForm)
        translateForm(window);
    window.exec();
}

void showAboutBox(const THelpAbout& about, QWidget* parent, const std::function<void(QWidget&)>& translateForm,
                  const QString& versionCaption)
{
    AboutBox box(about, parent, versionCaption);
    if (translateForm)
        translateForm(box);
    box.exec();
}

}  // namespace hw

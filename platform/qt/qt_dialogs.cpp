/*
 * Implements the program's messages, questions and pickers with Qt widgets. Each public method
 * first creates an ArrowCursorWhileAsking, then builds its dialog over dialogParent() and runs it
 * modally with exec(). It maps the outcome to a plain value, which is std::nullopt or the most
 * cautious answer when the user backs out. Message and input boxes get their button words through
 * word(), which keeps Qt's text when there is no translation. Both toQtFileFilter and
 * defaultSuffixOf read the pipe-separated filter format through filterPairs.
 */
#include "platform/qt/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

#include "common/version.h"

namespace hw {

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// QString::toStdString yields UTF-8, the inverse of qs.
std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString programName()
{
    return QString::fromLatin1(kProgramName);
}

// "Desc|pat|Desc2|pat2" as (description, patterns) pairs; a trailing description without
// patterns is dropped.
QList<QPair<QString, QStringList>> filterPairs(const std::string& filter)
{
    QList<QPair<QString, QStringList>> pairs;
    const QStringList parts = qs(filter).split(QLatin1Char('|'));
    // The loop takes two parts at a time. For "A|*.a;*.b|B" the parts are [A, *.a;*.b, B]: i=0
    // yields (A, [*.a, *.b]), and at i=2 the loop stops because no pattern part follows B.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        // SkipEmptyParts drops the empty pieces that a trailing or doubled ';' would leave.
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << p.trimmed();
        pairs.append({parts[i].trimmed(), patterns});
    }
    return pairs;
}

// The user is asked something while long work shows the busy cursor: the arrow comes back for
// as long as the question is up.
class ArrowCursorWhileAsking {
public:
    ArrowCursorWhileAsking()
    {
        const QCursor* current = QApplication::overrideCursor();
        // Only a wait cursor is swapped; any other override cursor, or none, is left alone.
        // pushed_ records whether the destructor must pop the arrow pushed here.
        pushed_ = current && current->shape() == Qt::WaitCursor;
        if (pushed_)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowCursorWhileAsking()
    {
        if (pushed_)
            QApplication::restoreOverrideCursor();
    }
    // Copying is disabled, so the one cursor pushed by a constructor is popped by exactly one
    // destructor.
    ArrowCursorWhileAsking(const ArrowCursorWhileAsking&) = delete;
    ArrowCursorWhileAsking& operator=(const ArrowCursorWhileAsking&) = delete;

private:
    bool pushed_ = false;
};

}  // namespace

QWidget* QtDialogs::dialogParent() const
{
    // A question asked from inside a modal dialog opens over that dialog, not behind it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // parent_ is a QPointer, so it reads null once that window is destroyed, and the dialog then
    // opens without a parent.
    return parent_;
}

QString QtDialogs::word(std::string_view key, const QString& fallback) const
{
    // A missing translate function and an empty phrase both count as untranslated, and both give
    // the fallback.
    const std::string phrase = translate_ ? translate_(key) : std::string();
    return phrase.empty() ? fallback : qs(phrase);
}

void QtDialogs::relabel(QMessageBox& box) const
{
    // Each standard button is paired with its phrase key. The box.button() null check below skips
    // buttons the box does not have.
    static const struct {
        QMessageBox::StandardButton button;
        std::string_view key;
    } words[] = {
        {QMessageBox::Ok, "btnOK"},
        {QMessageBox::Cancel, "btnCancel"},
        {QMessageBox::Yes, "DialogYes"},
        {QMessageBox::No, "DialogNo"},
    };
    for (const auto& w : words)
        if (QAbstractButton* button = box.button(w.button))
            button->setText(word(w.key, button->text()));
}

QString toQtFileFilter(const std::string& filter)
{
    QStringList filters;
    for (const auto& [description, patterns] : filterPairs(filter))
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    return filters.join(QStringLiteral(";;"));
}

QString defaultSuffixOf(const std::string& filter)
{
    const auto pairs = filterPairs(filter);
    // Only the first pattern of the first pair counts: "Pictures|*.png;*.jpg" gives "png".
    if (pairs.isEmpty() || pairs.front().second.isEmpty())
        return {};
    const QString& pattern = pairs.front().second.front();
    // lastIndexOf takes the final extension, so "*.tar.gz" gives "gz".
    const qsizetype dot = pattern.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QString suffix = pattern.mid(dot + 1);
    // "*.*" and "*.hw?" name no single extension to add.
    if (suffix.isEmpty() || suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')))
        return {};
    return suffix;
}

void QtDialogs::showMessage(const std::string& text)
{
    const ArrowCursorWhileAsking arrow;
    QMessageBox box(QMessageBox::Information, programName(), qs(text), QMessageBox::Ok, dialogParent());
    relabel(box);
    box.exec();
}

TDialogResult QtDialogs::askYesNo(const std::string& text, bool withCancel)
{
    const ArrowCursorWhileAsking arrow;
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, programName(), qs(text), buttons, dialogParent());
    relabel(box);
    // Enter answers Yes.
    box.setDefaultButton(QMessageBox::Yes);
    // Escape and the window's close button mean the most cautious answer.
    box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return TDialogResult::Yes;
    case QMessageBox::No:
        return TDialogResult::No;
    default:
        // Any other exec result becomes Cancel only when a Cancel button was offered, and No
        // otherwise.
        return withCancel ? TDialogResult::Cancel : TDialogResult::No;
    }
}

std::optional<std::string> QtDialogs::inputBox(const std::string& title, const std::string& prompt,
                                               const std::string& preset)
{
    const ArrowCursorWhileAsking arrow;
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(qs(title));
    dialog.setLabelText(qs(prompt));
    dialog.setTextValue(qs(preset));
    // The OK and Cancel texts stay Qt's own unless the interface language has a phrase for them.
    dialog.setOkButtonText(word("btnOK", dialog.okButtonText()));
    dialog.setCancelButtonText(word("btnCancel", dialog.cancelButtonText()));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return utf8(dialog.textValue());
}

std::optional<std::string> QtDialogs::openFile(const std::string& title, const std::string& filter)
{
    const ArrowCursorWhileAsking arrow;
    QFileDialog dialog(dialogParent(), qs(title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(toQtFileFilter(filter));
    // Both a cancelled dialog and an accepted one with nothing selected give nullopt. ExistingFile
    // allows a single existing file, so the front entry is the choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return utf8(dialog.selectedFiles().front());
}

std::optional<std::string> QtDialogs::saveFile(const std::string& title, const std::string& filter,
                                               const std::string& suggestedName)
{
    const ArrowCursorWhileAsking arrow;
    QFileDialog dialog(dialogParent(), qs(title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(toQtFileFilter(filter));
    // Replacing an existing file is confirmed by the dialog itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // An empty suffix means no extension is added to the typed name.
    dialog.setDefaultSuffix(defaultSuffixOf(filter));
    if (!suggestedName.empty())
        dialog.selectFile(qs(suggestedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return utf8(dialog.selectedFiles().front());
}

std::optional<TAlphaColor> QtDialogs::chooseColor(TAlphaColor initial)
{
    const ArrowCursorWhileAsking arrow;
    // The initial value is read as ARGB through QColor::fromRgba, and ShowAlphaChannel lets the
    // user edit its opacity too.
    const QColor chosen = QColorDialog::getColor(QColor::fromRgba(initial), dialogParent(), QString(),
                                                 QColorDialog::ShowAlphaChannel);
    // A cancelled colour dialog returns an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return static_cast<TAlphaColor>(chosen.rgba());
}

}  // namespace hw

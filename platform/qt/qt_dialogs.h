#pragma once
// The questions and messages of the program's logic as Qt dialogs: message boxes, the input box,
// file dialogs and the colour picker, modal over the main window or over the modal dialog that
// asks.

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <utility>

#include "common/dialogs.h"
#include "common/multi_lang.h"

namespace hw {

class QtDialogs final : public TDialogs {
public:
    // `parent` (may be null) is the window the dialogs open over; it can be set later, once the
    // main window exists.
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParentWidget(QWidget* parent) { parent_ = parent; }
    // Where the buttons of the message and input boxes take their words (the interface
    // language); Qt's own words while there is none.
    void setTranslate(TTranslate translate) { translate_ = std::move(translate); }

    void showMessage(const std::string& text) override;
    TDialogResult askYesNo(const std::string& text, bool withCancel = false) override;
    std::optional<std::string> inputBox(const std::string& title, const std::string& prompt,
                                        const std::string& preset) override;
    std::optional<std::string> openFile(const std::string& title, const std::string& filter) override;
    std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                        const std::string& suggestedName) override;
    std::optional<TAlphaColor> chooseColor(TAlphaColor initial) override;

private:
    // The modal dialog open now, else the main window.
    QWidget* dialogParent() const;
    // The key's phrase, or `fallback` without a translation.
    QString word(std::string_view key, const QString& fallback) const;
    // The box's standard buttons in the interface language.
    void relabel(QMessageBox& box) const;

    QPointer<QWidget> parent_;
    TTranslate translate_;
};

// "Hidewright|*.hwc|Pictures|*.png;*.jpg" -> "Hidewright (*.hwc);;Pictures (*.png *.jpg)".
QString toQtFileFilter(const std::string& filter);
// The extension of the filter's first pattern ("hwc"), empty when it names none ("*.*", "*").
QString defaultSuffixOf(const std::string& filter);

}  // namespace hw

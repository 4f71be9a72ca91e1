#pragma once
// The Help menu's windows: the documents window (licence, donation page) and the about box.
// The widgets carry component names, so translations and tests find them.

#include <QDialog>
#include <QString>

#include <functional>

namespace hw {

struct THelpAbout;
struct THelpDocument;

class DocumentsWindow : public QDialog {
public:
    explicit DocumentsWindow(const THelpDocument& document, QWidget* parent = nullptr);
};

class AboutBox : public QDialog {
public:
    // `versionCaption` is the version line with %1 for the version, in the window's language.
    explicit AboutBox(const THelpAbout& about, QWidget* parent = nullptr,
                      const QString& versionCaption = QStringLiteral("Version %1"));
};

// Each runs its window modally over `parent`, after `translateForm` has relabelled it.
void showDocumentsWindow(const THelpDocument& document, QWidget* parent,
                         const std::function<void(QWidget&)>& translateForm = {});
void showAboutBox(const THelpAbout& about, QWidget* parent, const std::function<void(QWidget&)>& translateForm = {},
                  const QString& versionCaption = QStringLiteral("Version %1"));

}  // namespace hw

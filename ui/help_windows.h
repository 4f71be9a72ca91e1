#pragma once
// The Help menu's windows: the documents window (licence, donation page) and the about box.
// The widgets carry component names, so translations and tests find them.

#include <QDialog>

namespace hw {

struct THelpAbout;
struct THelpDocument;

class DocumentsWindow : public QDialog {
public:
    explicit DocumentsWindow(const THelpDocument& document, QWidget* parent = nullptr);
};

class AboutBox : public QDialog {
public:
    explicit AboutBox(const THelpAbout& about, QWidget* parent = nullptr);
};

// Each runs its window modally over `parent`.
void showDocumentsWindow(const THelpDocument& document, QWidget* parent);
void showAboutBox(const THelpAbout& about, QWidget* parent);

}  // namespace hw

#pragma once
// The SVG/DXF export options window: Qt widgets bound to the headless rules of
// TfrmSVGExportOptions. The widgets carry the component names, so translations and tests find
// them.

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace hw {

class TfrmSVGExportOptions;

class SvgExportOptionsDialog : public QDialog {
public:
    // Shows the form's values; they are written back only when the user chooses "Export".
    explicit SvgExportOptionsDialog(TfrmSVGExportOptions& form, QWidget* parent = nullptr);

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDotDiameter();

    TfrmSVGExportOptions& form_;
    QRadioButton* rbHole_AsIs_;
    QRadioButton* rbHole_AsDot_;
    QLineEdit* nbSVGDotRadius_;
    QCheckBox* chkSVG_Out_Text_;
    QCheckBox* chkSVG_Out_Template_;
    QCheckBox* chkSVGOPT_ExportOnlySelected_;
    QCheckBox* chkSVGOPT_DoNotOutputStrokeDash_;
    QCheckBox* chkSVGOPT_DoNotExportHiddenLineType_;
    QCheckBox* chkDXFExportFlipY_;
    QRadioButton* rbDxfR12_;
    QRadioButton* rbDxfR14_;
};

// Runs the window modally over `parent`; true when the user chose "Export".
bool showSvgExportOptionsDialog(TfrmSVGExportOptions& form, QWidget* parent,
                                const std::function<void(QWidget&)>& translateForm = {});

}  // namespace hw

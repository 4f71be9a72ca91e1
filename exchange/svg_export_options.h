#pragma once
// The rules of the SVG/DXF export options window, without the window. The options it shows
// live in the application options; the check boxes that are not stored keep their state from
// one export to the next because the one instance is reused.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/number_box.h"
#include "common/result.h"

namespace hw {

class TMultiLang;

class TfrmSVGExportOptions {
public:
    TfrmSVGExportOptions();

    std::string Caption;

    // "Stitching Holes Shape": as dots, else as is.
    bool rbHole_AsDot = true;
    bool rbHole_AsIs() const { return !rbHole_AsDot; }
    // The dots' diameter in mm, although the box keeps its historical name.
    NumberBox nbSVGDotRadius{0.01, 3, 2, 1};
    static constexpr double kDotDiameterIncrement = 0.05;

    // "Export Options".
    bool chkSVG_Out_Text = false;
    bool chkSVG_Out_Template = false;
    bool chkSVGOPT_ExportOnlySelected = false;
    bool chkSVGOPT_DoNotOutputStrokeDash = true;
    bool chkSVGOPT_DoNotExportHiddenLineType = true;
    bool chkDXFExportFlipY = true;
    bool rbDxfR14 = true;
    bool rbDxfR12() const { return !rbDxfR14; }

    // rbDxfR12, rbDxfR14 and chkDXFExportFlipY are shown for DXF only.
    bool dxfControlsVisible = true;
    // R14 always turns y up, so the choice matters for R12 only.
    bool chkDXFExportFlipYEnabled = false;

    // Choosing R12 or R14.
    void rbDxfR14Change(bool r14);
    // Enter in the number box: the typed arithmetic becomes its value.
    Status nbSVGDotRadiusEnter(std::string_view text);

    // The window's texts by component name: captions of the controls, group boxes, the hint
    // label and the buttons.
    static const std::vector<std::string>& componentNames();
    const std::string& text(const std::string& component) const;
    // Phrases the language lacks keep the English text.
    void translate(const TMultiLang& multiLang, const std::string& langId);

private:
    std::map<std::string, std::string> texts_;
};

}  // namespace hw

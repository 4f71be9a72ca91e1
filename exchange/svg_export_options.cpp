/*
 * Holds the captions of the SVG/DXF export options dialog, keyed by component name, together with
 * the state that the R14 switch and the dot-radius field change. englishTexts is the single table
 * behind all of it: the constructor fills texts_ from it, componentNames lists its keys, and
 * translate replaces each caption with its translation.
 */
#include "exchange/svg_export_options.h"

#include <utility>

#include "common/multi_lang.h"

namespace hw {

namespace {

const std::vector<std::pair<std::string, std::string>>& englishTexts()
{
    // This static table is built on the first call and shared by every dialog.
    static const std::vector<std::pair<std::string, std::string>> texts = {
        {"gbSVGExportHoles", "Stitching Holes Shape"},
        {"rbHole_AsIs", "Export as is"},
        {"rbHole_AsDot", "Export as dots"},
        {"lblSVGDotDiameter", "Dot diameter (mm)"},
        {"lblSVGHoleAsLine",
         "To export a stitching hole as a single line, set the blade width of its pricking iron to 0."},
        {"gbSVGExportOptions", "Export Options"},
        {"chkSVG_Out_Text", "Include text shapes to SVG/DXF"},
        {"chkSVG_Out_Template", "Include repository templates to SVG/DXF"},
        {"chkSVGOPT_ExportOnlySelected", "Export only the selected shapes to SVG/DXF."},
        {"chkSVGOPT_DoNotOutputStrokeDash", "Do not include stroke dash information in SVG export"},
        {"chkSVGOPT_DoNotExportHiddenLineType", "Do not export the shapes with hidden line type(s)."},
        {"chkDXFExportFlipY", "Invert Y-Axis when exporting as DXF"},
        {"rbDxfR12", "DXF R12"},
        {"rbDxfR14", "DXF R14"},
        {"btnSVGExport", "Export"},
        {"btnSVGExportCancel", "Cancel"},
    };
    return texts;
}

}  // namespace

TfrmSVGExportOptions::TfrmSVGExportOptions() : Caption("SVG Export Options")
{
    for (const auto& [name, text] : englishTexts())
        texts_[name] = text;
}

void TfrmSVGExportOptions::rbDxfR14Change(bool r14)
{
    rbDxfR14 = r14;
    // The Y flip only applies to R12, so choosing R14 disables its checkbox.
    chkDXFExportFlipYEnabled = !r14;
}

Status TfrmSVGExportOptions::nbSVGDotRadiusEnter(std::string_view text)
{
    return nbSVGDotRadius.enterText(text);
}

const std::vector<std::string>& TfrmSVGExportOptions::componentNames()
{
    // The list is built once, in table order, so its order matches englishTexts.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : englishTexts())
            out.push_back(entry.first);
        return out;
    }();
    return names;
}

const std::string& TfrmSVGExportOptions::text(const std::string& component) const
{
    // An unknown component gets a reference to this static empty string, which outlives the call.
    static const std::string none;
    const auto it = texts_.find(component);
    return it != texts_.end() ? it->second : none;
}

void TfrmSVGExportOptions::translate(const TMultiLang& multiLang, const std::string& langId)
{
    for (const auto& [name, english] : englishTexts()) {
        std::string phrase = multiLang.getTranslation(langId, name);
        // An empty translation counts as missing, so the English caption stays. Each call starts
        // from the table, not from the previous language's captions.
        texts_[name] = phrase.empty() ? english : std::move(phrase);
    }
}

}  // namespace hw

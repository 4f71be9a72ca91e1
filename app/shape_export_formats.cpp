/*
 * Turns command-line flags into the settings of the SVG and DXF shape exports and registers both
 * formats. The settings start from the options window's defaults. Each flag then switches one
 * choice, and `--dot-diameter` is checked against the window's number box. Each registered format
 * lists the flags it accepts and calls writeShapeExport. That builds the settings first, then
 * exports the editor's paths, and fails when nothing was written.
 */
#include "app/shape_export_formats.h"

#include "app/export_command.h"
#include "canvas/editor.h"
#include "common/number_format.h"
#include "exchange/svg_export_options.h"

namespace hw {

namespace {

// These strings are both the flag names each format accepts and the keys looked up in
// `settings.extra`.
const char* const kHolesAsDots = "--holes-as-dots";
const char* const kDotDiameter = "--dot-diameter";
const char* const kWithText = "--with-text";
const char* const kWithTemplates = "--with-templates";
const char* const kDxfR12 = "--dxf-r12";
const char* const kNoInvertY = "--no-invert-y";

}  // namespace

Result<TShapeExportSettings> shapeExportSettings(const TEditor& editor, TShapeExportFormat format,
                                                 const TExportSettings& settings)
{
    // A flag counts as given when its key is present at all, whatever value it carries.
    const auto given = [&](const char* flag) { return settings.extra.count(flag) != 0; };
    // The options window's defaults, not the user's last choices: a command line gives the same
    // file on every machine.
    const TfrmSVGExportOptions window;
    TShapeExportSettings s = exportSettingsFromOptions(THW_Options{}, editor.FPalette);
    s.skipHiddenLineTypes = window.chkSVGOPT_DoNotExportHiddenLineType;
    s.withoutStrokeDash = window.chkSVGOPT_DoNotOutputStrokeDash;
    s.onlySelected = false;
    s.dimensionLinesShown = editor.renderFlags.shows.FShowDimensionShapes;
    s.holesAsDots = given(kHolesAsDots);
    s.includeText = given(kWithText);
    s.includeTemplates = given(kWithTemplates);
    // R14 and an inverted y are the defaults; each flag turns one of them off.
    s.dxfR14 = !given(kDxfR12);
    s.dxfInvertY = !given(kNoInvertY);

    // The box supplies the default and the allowed range; the flag gives a diameter, which is
    // halved into the stored radius below.
    NumberBox diameter = window.nbSVGDotRadius;
    if (given(kDotDiameter)) {
        if (!s.holesAsDots)
            return Failure{std::string(kDotDiameter) + " needs " + kHolesAsDots};
        const std::string& text = settings.extra.at(kDotDiameter);
        const auto value = parseDouble(text);
        // The range is inclusive. Text that does not parse fails the same way, quoting the text as
        // given.
        if (!value || *value < diameter.min() || *value > diameter.max())
            return Failure{std::string(kDotDiameter) + " needs a number from " + formatGeneral15(diameter.min()) +
                           " to " + formatGeneral15(diameter.max()) + ", not \"" + text + "\""};
        diameter.setValue(*value);
    }
    // For example, `--dot-diameter 1.2` gives a dotRadius of 0.6.
    s.dotRadius = static_cast<float>(diameter.value() / 2);
    // Checked after the dot diameter, so a bad diameter is reported first.
    if (format == TShapeExportFormat::DXF && given(kNoInvertY) && s.dxfR14)
        return Failure{std::string(kNoInvertY) + " applies to " + kDxfR12 + " only: DXF R14 always turns y up"};
    return s;
}

Status writeShapeExport(TEditor& editor, const std::filesystem::path& file, TShapeExportFormat format,
                        const TExportSettings& settings)
{
    const Result<TShapeExportSettings> s = shapeExportSettings(editor, format, settings);
    if (!s)
        return Failure{s.error()};
    const Result<int> written = exportShapes(editor.PathList(), editor.FPalette, file, format, *s);
    if (!written)
        return Failure{written.error()};
    // An export that wrote zero shapes is a failure naming the file.
    if (*written == 0)
        return Failure{file.string() + ": " + editor.translate("NothingToExport")};
    return {};
}

void addShapeExportFormats(TExportFormats& formats)
{
    // SVG takes these four flags; DXF takes them plus the two DXF-only flags.
    const std::vector<std::string> common = {kHolesAsDots, kDotDiameter, kWithText, kWithTemplates};
    std::vector<std::string> dxf = common;
    dxf.push_back(kDxfR12);
    dxf.push_back(kNoInvertY);
    formats.add(".svg", TExportFormat{common, [](TEditor& editor, const std::filesystem::path& file,
                                                 const TExportSettings& settings) {
                                          return writeShapeExport(editor, file, TShapeExportFormat::SVG, settings);
                                      }});
    formats.add(".dxf", TExportFormat{dxf, [](TEditor& editor, const std::filesystem::path& file,
                                              const TExportSettings& settings) {
                                          return writeShapeExport(editor, file, TShapeExportFormat::DXF, settings);
                                      }});
}

}  // namespace hw

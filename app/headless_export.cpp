#include "app/headless_export.h"

#include <algorithm>
#include <cmath>

#include "app/editor_state_guard.h"
#include "canvas/canvas2d.h"
#include "canvas/editor.h"
#include "canvas/view.h"
#include "common/ascii_text.h"
#include "common/number_format.h"
#include "model/hw_path.h"

namespace hw {

namespace {

constexpr double kMillimetresPerInch = 25.4;
// On screen a line of thickness t is t pixels wide at this scale; exports keep that width in
// millimetres whatever their resolution.
constexpr float kReferenceScale = 10;
// Blank pixels around the drawing: antialiasing spreads a stroke's edge into the next pixel, so
// a line on the drawing's bounds would lose part of its width at the image's edge without them.
constexpr double kEdgePixels = 1;

// What the drawing is painted on: the page colour of a printed picture becomes the export's
// background, and everything is moved up by `shift` pixels, so that a view starting above the
// canvas's first row can be painted onto it.
class ExportCanvas final : public TCanvas2D {
public:
    ExportCanvas(TCanvas2D& inner, TAlphaColor background, float height, int shift)
        : inner_(inner), background_(background), height_(height), shift_(shift)
    {
        if (shift_ != 0)
            resetTransform();
    }

    float width() const override { return inner_.width(); }
    float height() const override { return height_; }
    void clear(TAlphaColor) override { inner_.clear(background_); }
    void strokePath(const TPathData& path, const TStroke& stroke) override { inner_.strokePath(path, stroke); }
    void fillPath(const TPathData& path, TAlphaColor color, float opacity) override
    {
        inner_.fillPath(path, color, opacity);
    }
    void strokeLine(TPointF a, TPointF b, const TStroke& stroke) override { inner_.strokeLine(a, b, stroke); }
    void strokeRect(const TRectF& r, const TStroke& stroke) override { inner_.strokeRect(r, stroke); }
    void fillRect(const TRectF& r, TAlphaColor color, float opacity) override { inner_.fillRect(r, color, opacity); }
    void strokeEllipse(const TRectF& bounds, const TStroke& stroke) override { inner_.strokeEllipse(bounds, stroke); }
    void fillEllipse(const TRectF& bounds, TAlphaColor color, float opacity) override
    {
        inner_.fillEllipse(bounds, color, opacity);
    }
    void drawText(const TRectF& rect, const std::string& text, float size, TAlphaColor color, TTextAlign align,
                  bool turnedMinus90) override
    {
        inner_.drawText(rect, text, size, color, align, turnedMinus90);
    }
    TPointF textSize(const std::string& text, float size) const override { return inner_.textSize(text, size); }
    // By whole pixels: the band shows the same rows as the whole image would.
    void setTransform(const TMatrix& m) override
    {
        inner_.setTransform(shift_ == 0 ? m : m * TMatrix::translation(0, -shift_));
    }
    void resetTransform() override
    {
        if (shift_ == 0)
            inner_.resetTransform();
        else
            inner_.setTransform(TMatrix::translation(0, -shift_));
    }

private:
    TCanvas2D& inner_;
    TAlphaColor background_;
    float height_;
    int shift_;
};

bool isPainted(const TEditor& editor, const THW_Path& shape)
{
    if (shape.FIsDimensionLine && !editor.renderFlags.shows.FShowDimensionShapes)
        return false;
    return editor.PathList().layerVisible(shape.FLayerID) && editor.FPalette.isShapeVisible(shape);
}

std::string optionList(const std::vector<std::string>& options)
{
    std::string out;
    for (const std::string& o : options)
        out += (out.empty() ? "" : ", ") + o;
    return out.empty() ? "none" : out;
}

}  // namespace

Result<TExportSettings> parseExportSettings(const std::vector<std::pair<std::string, std::string>>& options)
{
    TExportSettings s;
    for (const auto& [name, value] : options) {
        if (name == "--dpi") {
            const auto dpi = parseDouble(value);
            if (!dpi || *dpi < kMinExportDpi || *dpi > kMaxExportDpi)
                return Failure{"--dpi needs a number from 1 to 10000, not \"" + value + "\""};
            s.dpi = *dpi;
        } else if (name == "--background") {
            if (value == "white")
                s.blackBackground = false;
            else if (value == "black")
                s.blackBackground = true;
            else
                return Failure{"--background needs white or black, not \"" + value + "\""};
        } else {
            s.extra[name] = value;
        }
    }
    return s;
}

std::string imageSizeProblem(double width, double height)
{
    const std::string size = formatGeneral(width, 12) + " x " + formatGeneral(height, 12) + " pixels";
    if (width > kMaxExportSide || height > kMaxExportSide)
        return "the image would be " + size + ", more than " + formatGeneral(kMaxExportSide, 12) +
               " on a side, which PNG readers refuse";
    if (width * height > static_cast<double>(kMaxExportPixels))
        return "the image would be " + size + ", more than " +
               formatGeneral(static_cast<double>(kMaxExportPixels), 12) + " pixels in all";
    return {};
}

Result<TImageLayout> imageLayout(TEditor& editor, double dpi)
{
    std::optional<TRectF> extent;
    float thickest = 0;
    for (const auto& owned : editor.PathList()) {
        THW_Path& shape = *owned;
        if (!isPainted(editor, shape))
            continue;
        const TRectF b = shape.getBoundary(false).normalized();
        extent = extent ? TRectF(std::min(extent->Left, b.Left), std::min(extent->Top, b.Top),
                                 std::max(extent->Right, b.Right), std::max(extent->Bottom, b.Bottom))
                        : b;
        thickest = std::max(thickest, shape.FThickness);
    }
    if (!extent)
        return Failure{"the drawing is empty: there is nothing to put in an image"};

    const double scale = dpi / kMillimetresPerInch;
    const double margin = thickest / kReferenceScale / 2;  // mm
    const double left = extent->Left - margin;
    const double top = extent->Top - margin;
    const double w = std::ceil((extent->width() + 2 * margin) * scale) + 2 * kEdgePixels;
    const double h = std::ceil((extent->height() + 2 * margin) * scale) + 2 * kEdgePixels;
    if (const std::string problem = imageSizeProblem(w, h); !problem.empty())
        return Failure{problem + "; choose a lower --dpi"};

    TImageLayout layout;
    layout.width = std::max(1, static_cast<int>(w));
    layout.height = std::max(1, static_cast<int>(h));
    layout.scale = static_cast<float>(scale);
    layout.offset =
        TPointF(static_cast<float>(-left * scale + kEdgePixels), static_cast<float>(-top * scale + kEdgePixels));
    layout.lineReach = static_cast<float>(margin * scale);
    return layout;
}

void paintDrawing(TEditor& editor, TCanvas2D& canvas, const TImageLayout& layout, const TExportSettings& settings,
                  int top)
{
    // The view covers the canvas's rows and, beyond them, as far as a line can reach: a shape
    // just outside the band may still paint into it. Above the band the view starts higher and
    // the canvas shifts back by as much; the first band (the whole image when it is painted in
    // one) keeps the image's own view.
    const int reach = static_cast<int>(std::ceil(layout.lineReach)) + static_cast<int>(kEdgePixels) + 1;
    const int above = std::clamp(top, 0, reach);
    const float rows = canvas.height();

    const EditorStateGuard guard(editor);
    TViewState& view = editor.FView;
    applyBackgroundMode(view, editor.FPalette, settings.blackBackground, 0xFFFFFFFF);
    view.FScale = {layout.scale, layout.scale};
    view.FOffset = layout.offset;
    view.FOffset.y -= static_cast<float>(top - above);
    view.canvasWidth = static_cast<float>(layout.width);
    view.canvasHeight = static_cast<float>(above) + rows + static_cast<float>(reach);

    // The print path paints the drawing alone; the preview's choices keep everything in its
    // own colours, lines excluded from printing included.
    TRenderFlags& flags = editor.renderFlags;
    flags.printing.FIsPrinting = true;
    flags.printing.FIsPrintPreviewing = true;
    flags.shows.FShowPrintAreas = false;
    flags.printing.settings = TPrintRenderSettings{};
    flags.printing.settings.chkPrintInColor = true;
    flags.printing.settings.chkShowNotForPrintLines = true;
    flags.printing.settings.FPrintLineFactor = layout.scale / kReferenceScale;

    ExportCanvas exportCanvas(canvas, settings.blackBackground ? 0xFF000000 : 0xFFFFFFFF, view.canvasHeight, above);
    editor.pboxPaint(exportCanvas);
}

void TExportFormats::add(const std::string& extension, TExportFormat format)
{
    formats_[extension] = std::move(format);
}

const TExportFormat* TExportFormats::find(const std::string& extension) const
{
    const auto it = formats_.find(extension);
    return it == formats_.end() ? nullptr : &it->second;
}

std::vector<std::string> TExportFormats::extensions() const
{
    std::vector<std::string> out;
    for (const auto& [ext, format] : formats_)
        out.push_back(ext);
    return out;
}

std::string lowerExtension(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    for (char& c : ext)
        c = asciiLower(c);
    return ext;
}

Status checkExport(const TExportFormats& formats, const std::filesystem::path& file,
                   const std::vector<std::string>& givenOptions)
{
    const std::string ext = lowerExtension(file);
    const TExportFormat* format = formats.find(ext);
    if (!format) {
        const auto& planned = plannedExportExtensions();
        if (std::find(planned.begin(), planned.end(), ext) != planned.end())
            return Failure{file.string() + ": export to " + ext + " is not supported yet"};
        return Failure{file.string() + ": cannot export to " + (ext.empty() ? "a file without extension" : ext) +
                       " (known: " + optionList(formats.extensions()) + ")"};
    }
    for (const std::string& option : givenOptions)
        if (std::find(format->options.begin(), format->options.end(), option) == format->options.end())
            return Failure{option + " does not apply to " + ext + " (" + ext +
                           " takes: " + optionList(format->options) + ")"};
    return {};
}

Status exportDrawing(TEditor& editor, const TExportFormats& formats, const std::filesystem::path& file,
                     const TExportSettings& settings, const std::vector<std::string>& givenOptions)
{
    if (Status s = checkExport(formats, file, givenOptions); !s)
        return s;
    return formats.find(lowerExtension(file))->write(editor, file, settings);
}

}  // namespace hw

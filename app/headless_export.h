#pragma once
// Writing the open drawing to a file without a window: the `--export` command line and the
// script's `export`. The format follows the output file's extension; each format lists the
// options it takes, so a misspelt or misplaced option is an error rather than silently ignored.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/alpha_color.h"
#include "common/geometry_types.h"
#include "common/result.h"

namespace hw {

class TCanvas2D;
class TEditor;
struct CommandLine;

struct TExportSettings {
    double dpi = 300;
    bool blackBackground = false;
    // Options of formats that read their own (--dot-diameter ...), by name with their dashes.
    std::map<std::string, std::string> extra;
};

inline constexpr double kMinExportDpi = 1;
inline constexpr double kMaxExportDpi = 10000;

// Reads the options of --export; the error names the option.
Result<TExportSettings> parseExportSettings(const std::vector<std::pair<std::string, std::string>>& options);

// Paints part of an image: the rows from `top` down to `top + canvas.height()`, on a canvas as
// wide as the image whose row 0 is the image's row `top`.
using TImagePainter = std::function<void(TCanvas2D& canvas, int top)>;

// Paints an image and writes it as a PNG file, replacing the file only when complete. The
// platform supplies it; the image may be painted in bands of rows, each by a call of `paint`.
class TImageWriter {
public:
    virtual ~TImageWriter() = default;
    // `dpi` goes into the file, so that the image prints at its true size.
    virtual Status writePng(const std::filesystem::path& file, int width, int height, double dpi,
                            const TImagePainter& paint) = 0;
};

// Where the whole drawing lies in the image: the image size and the view that puts the drawing
// at 1:1 scale on it.
struct TImageLayout {
    int width = 0;
    int height = 0;
    float scale = 0;     // pixels per millimetre
    TPointF offset;      // pixel position of the world origin
    float lineReach = 0;  // pixels the widest line reaches beyond its shape's outline
};

// Wider or taller than this, PNG readers refuse the file (libpng's default limit).
inline constexpr int kMaxExportSide = 1'000'000;
// An image is painted band by band, so memory does not bound it; 2^35 pixels (128 GiB of pixels,
// about an hour's work) is far beyond any sensible print and surely a mistaken --dpi.
inline constexpr long long kMaxExportPixels = 1LL << 35;

// Why an image of width x height pixels cannot be exported, or empty when it can.
std::string imageSizeProblem(double width, double height);

// The drawing's extent (shapes that are painted: visible layers and line types) plus half the
// widest line and one blank pixel on each side, at `dpi`. Fails for an empty drawing or an image too large.
Result<TImageLayout> imageLayout(TEditor& editor, double dpi);

// Paints the drawing as a printed page looks, in the drawing's colours: no grid, marks or
// overlays. A line of thickness t is t/10 mm wide, as on screen at 10 pixels per millimetre.
// `canvas` holds the rows of the image sized by `layout` from `top` on (see TImagePainter);
// only shapes that reach into them are painted. The editor's view, flags and palette mode are
// put back afterwards.
void paintDrawing(TEditor& editor, TCanvas2D& canvas, const TImageLayout& layout, const TExportSettings& settings,
                  int top = 0);

// A format: the options it takes beyond none, and how it writes.
struct TExportFormat {
    std::vector<std::string> options;  // e.g. {"--dpi", "--background"}
    std::function<Status(TEditor&, const std::filesystem::path&, const TExportSettings&)> write;
};

// Formats by lower-case extension with the dot (".png"). Formats whose writers are not built yet
// are listed as unsupported, so the message says so instead of calling the extension unknown.
class TExportFormats {
public:
    void add(const std::string& extension, TExportFormat format);
    const TExportFormat* find(const std::string& extension) const;
    std::vector<std::string> extensions() const;

private:
    std::map<std::string, TExportFormat> formats_;
};

inline const std::vector<std::string>& plannedExportExtensions()
{
    static const std::vector<std::string> planned = {".svg", ".dxf", ".pdf"};
    return planned;
}

// The lower-case extension of a path, with its dot; empty when there is none.
std::string lowerExtension(const std::filesystem::path& file);

// Whether `file` can be written with these options: its format exists and takes each of them.
Status checkExport(const TExportFormats& formats, const std::filesystem::path& file,
                   const std::vector<std::string>& givenOptions);

// Writes the editor's drawing to `file` in the format of its extension. Checks the options
// first; nothing is written on any failure.
Status exportDrawing(TEditor& editor, const TExportFormats& formats, const std::filesystem::path& file,
                     const TExportSettings& settings, const std::vector<std::string>& givenOptions = {});

}  // namespace hw

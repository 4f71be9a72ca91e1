#include "platform/qt/png_export.h"

#include <QImage>
#include <QPainter>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstddef>
#include <exception>
#include <future>
#include <string>
#include <string_view>

#include "common/atomic_file.h"
#include "platform/qt/qpainter_canvas.h"

namespace hw {

namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr std::size_t kBytesPerPixel = 4;
// Rows painted beyond each side of a band and thrown away: Qt antialiases an edge slightly
// differently where the paint device ends, and those rows keep that off the file.
constexpr int kOverlapRows = 4;

// libpng's side of the writer. libpng reports an error by a longjmp back to the setjmp of the
// call that failed, skipping every frame in between: the functions that set one hold nothing
// with a destructor, and the callbacks leave theirs before raising an error.
class PngStream {
public:
    explicit PngStream(ByteSink& sink) : sink_(sink)
    {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
        if (png_)
            info_ = png_create_info_struct(png_);
        if (png_ && info_)
            png_set_write_fn(png_, this, onWrite, onFlush);
    }
    ~PngStream() { png_destroy_write_struct(png_ ? &png_ : nullptr, info_ ? &info_ : nullptr); }
    PngStream(const PngStream&) = delete;
    PngStream& operator=(const PngStream&) = delete;

    bool ready() const { return png_ && info_; }
    const std::string& error() const { return error_; }

    // 8-bit RGBA, not interlaced, with the resolution in dots per metre.
    bool begin(png_uint_32 width, png_uint_32 height, png_uint_32 dotsPerMetre)
    {
        if (setjmp(png_jmpbuf(png_)))
            return false;
        writeHeader(width, height, dotsPerMetre);
        return true;
    }

    // `count` rows of RGBA bytes, `stride` bytes apart.
    bool writeRows(const unsigned char* first, std::ptrdiff_t stride, int count)
    {
        if (setjmp(png_jmpbuf(png_)))
            return false;
        writeRowsUnguarded(first, stride, count);
        return true;
    }

    bool finish()
    {
        if (setjmp(png_jmpbuf(png_)))
            return false;
        png_write_end(png_, nullptr);
        return true;
    }

private:
    void writeHeader(png_uint_32 width, png_uint_32 height, png_uint_32 dotsPerMetre)
    {
        png_set_IHDR(png_, info_, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_pHYs(png_, info_, dotsPerMetre, dotsPerMetre, PNG_RESOLUTION_METER);
        // A drawing is mostly flat colour: unfiltered rows compress better than libpng's choice
        // among its filters (a fifth smaller on a whole pattern) and take a quarter less time.
        png_set_filter(png_, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_write_info(png_, info_);
    }

    void writeRowsUnguarded(const unsigned char* first, std::ptrdiff_t stride, int count)
    {
        for (int i = 0; i < count; ++i)
            png_write_row(png_, first + i * stride);
    }

    // False (with the reason kept) when the sink refused the bytes or threw.
    bool put(const unsigned char* data, std::size_t length) noexcept
    {
        try {
            if (sink_.write(std::string_view(reinterpret_cast<const char*>(data), length)))
                return true;
            error_ = "the file could not be written";
        } catch (const std::exception& e) {
            error_ = e.what();
        } catch (...) {
            error_ = "unexpected error";
        }
        return false;
    }

    static PngStream& of(void* pointer) { return *static_cast<PngStream*>(pointer); }

    [[noreturn]] static void onError(png_structp png, png_const_charp message)
    {
        PngStream& self = of(png_get_error_ptr(png));
        if (self.error_.empty())
            self.error_ = message ? message : "PNG error";
        png_longjmp(png, 1);
    }

    static void onWarning(png_structp, png_const_charp) {}

    static void onWrite(png_structp png, png_bytep data, std::size_t length)
    {
        if (!of(png_get_io_ptr(png)).put(data, length))
            png_error(png, "write failed");
    }

    static void onFlush(png_structp) {}

    ByteSink& sink_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::string error_;
};

Failure outOfMemory(int width, int height)
{
    return Failure{"not enough memory to paint " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels at a time"};
}

}  // namespace

Status QtImageWriter::writePng(const std::filesystem::path& file, int width, int height, double dpi,
                               const TImagePainter& paint)
{
    if (width <= 0 || height <= 0)
        return Failure{file.string() + ": an image needs at least one pixel"};
    if (const std::string problem = imageSizeProblem(width, height); !problem.empty())
        return Failure{file.string() + ": " + problem};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kBytesPerPixel;
    const int bandRows =
        std::min(height, bandRows_ > 0 ? bandRows_ : static_cast<int>(std::max<std::size_t>(1, kBandBytes / rowBytes)));
    const auto dotsPerMetre = static_cast<png_uint_32>(std::lround(dpi / kMetresPerInch));

    return writeFileAtomically(file, [&](ByteSink& sink) -> Status {
        PngStream png(sink);
        if (!png.ready())
            return Failure{"the PNG writer could not be started"};
        if (!png.begin(static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), dotsPerMetre))
            return Failure{png.error()};
        // One band is compressed on a second thread while the next is painted: the two take
        // about as long as each other. A pending compression is waited for on every way out,
        // before the stream it writes to goes.
        std::future<bool> compressing;
        for (int top = 0; top < height; top += bandRows) {
            const int rows = std::min(bandRows, height - top);
            const int above = std::min(top, kOverlapRows);
            const int below = std::min(height - top - rows, kOverlapRows);
            const int painted = above + rows + below;
            QImage band(width, painted, QImage::Format_ARGB32_Premultiplied);
            if (band.isNull())
                return outOfMemory(width, painted);
            band.fill(Qt::transparent);
            {
                QPainter painter(&band);
                QPainterCanvas canvas(painter, static_cast<float>(width), static_cast<float>(painted));
                paint(canvas, top - above);
            }
            // The file holds straight (not premultiplied) colour in RGBA byte order.
            band.convertTo(QImage::Format_RGBA8888);
            if (band.isNull())
                return outOfMemory(width, painted);
            if (compressing.valid() && !compressing.get())
                return Failure{png.error()};
            compressing = std::async(std::launch::async, [&png, band = std::move(band), above, rows] {
                return png.writeRows(band.constScanLine(above), band.bytesPerLine(), rows);
            });
        }
        if (compressing.valid() && !compressing.get())
            return Failure{png.error()};
        if (!png.finish())
            return Failure{png.error()};
        return {};
    });
}

}  // namespace hw

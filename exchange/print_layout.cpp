/*
 * Lays printable page areas over a drawing. Each page stores an offset from the top-left of a
 * boundary around the drawing, a target flag and a scale-ruler position. Its rectangle in drawing
 * units is the page minus its margins, divided by a per-axis calibration ratio. readFrom and
 * writeTo move pages between the layout and the document's three parallel print vectors, and
 * readFrom always leaves at least one page, which addPage and tiling rely on. In tile mode the
 * first page anchors a row-major grid, which resetTile rebuilds after changes to setup, tiles per
 * row or overlap, and after pages are added or moved. The free functions pick paper sizes, compute
 * the preview's scale and build the segments of scale rulers and tile marks.
 */
#include "exchange/print_layout.h"

#include <algorithm>
#include <cmath>

#include "common/ascii_text.h"
#include "model/shape_list.h"

namespace hw {

// Names match without regard to ASCII case. Sizes are portrait millimetres, and only width and
// height are set, so margins keep TPageSetup's defaults. An unknown name gives nullopt.
std::optional<TPageSetup> paperNamed(std::string_view name)
{
    struct Paper {
        const char* name;
        float width, height;
    };
    static constexpr Paper papers[] = {
        {"A4", 210, 297}, {"A3", 297, 420}, {"Letter", 215.9f, 279.4f}, {"Legal", 215.9f, 355.6f}};
    for (const Paper& p : papers) {
        if (equalsIgnoringAsciiCase(name, p.name)) {
            TPageSetup setup;
            setup.pageWidth = p.width;
            setup.pageHeight = p.height;
            return setup;
        }
    }
    return std::nullopt;
}

TPointF printCalibrationRatio(TPointF calibration, bool landscape)
{
    // Each axis is 100 divided by its calibrated value, and landscape swaps the axes. Example:
    // calibration (100, 98) gives (1, 1.0204) upright and (1.0204, 1) on its side.
    const TPointF portrait(100 / calibration.x, 100 / calibration.y);
    return landscape ? TPointF(portrait.y, portrait.x) : portrait;
}

TRectF printBoundary(const std::optional<TRectF>& drawing)
{
    // Grows the drawing's normalized rectangle by 5 on the left and top and by 10 on the right and
    // bottom, so (0, 0, 100, 50) becomes (-5, -5, 110, 60).
    const TRectF r = drawing ? drawing->normalized() : TRectF();
    return TRectF(r.Left - 5, r.Top - 5, r.Right + 10, r.Bottom + 10);
}

float previewScale(const TRectF& boundary, const TPageSetup& setup, TPointF box)
{
    // The preview's two tool rows, 41 and 40 pixels high, taken as millimetres of height.
    constexpr float kToolRows = 81;
    // In each direction, whichever is larger, drawing or page, has to fit.
    const float w = std::max(boundary.width(), setup.pageWidth);
    const float h = std::max(boundary.height(), setup.pageHeight);
    // An empty or invalid box keeps scale 1 instead of dividing by zero.
    if (!(box.x > 0) || !(box.y > 0))
        return 1;
    // The tighter axis decides. A 297 x 420 area in an 800 x 600 box gives 297/800 = 0.37 and
    // 501/600 = 0.835, so the scale is about 1.2.
    return 1 / std::max(w / box.x, (h + kToolRows) / box.y);
}

TPrintLayout::TPrintLayout(TRectF boundary, TPageSetup setup, TPointF calibrationRatio)
    : boundary_(boundary), setup_(setup), ratio_(calibrationRatio)
{
}

void TPrintLayout::readFrom(const TShapeList& doc)
{
    // The three vectors are read up to the shortest one's length; any longer tail is ignored.
    const size_t n = std::min({doc.FPrintOffset.size(), doc.FPrintTarget.size(), doc.FPrintScalePos.size()});
    pages_.clear();
    for (size_t i = 0; i < n; ++i) {
        const int pos = doc.FPrintScalePos[i];
        // A scale position outside the known range becomes bottom-right.
        pages_.push_back({doc.FPrintOffset[i], static_cast<bool>(doc.FPrintTarget[i]),
                          pos >= kScaleBottomRight && pos <= kScaleNone ? pos : kScaleBottomRight});
    }
    // addPage and resetTile read front() and back(), so at least one page is always kept.
    if (pages_.empty())
        pages_.push_back({});
}

void TPrintLayout::writeTo(TShapeList& doc) const
{
    // All three vectors are rebuilt from the pages, so they come out the same length.
    doc.FPrintOffset.clear();
    doc.FPrintTarget.clear();
    doc.FPrintScalePos.clear();
    for (const TPrintAreaPage& p : pages_) {
        doc.FPrintOffset.push_back(p.offset);
        doc.FPrintTarget.push_back(p.target);
        doc.FPrintScalePos.push_back(p.scalePos);
    }
}

void TPrintLayout::setSetup(TPageSetup setup, TPointF calibrationRatio)
{
    setup_ = setup;
    ratio_ = calibrationRatio;
    // The print area's size depends on the setup, so the tile grid is laid out again.
    resetTile();
}

TPointF TPrintLayout::printAreaSize() const
{
    const float w = setup_.pageWidth - setup_.marginLeft - setup_.marginRight;
    const float h = setup_.pageHeight - setup_.marginTop - setup_.marginBottom;
    // Margins larger than the page leave a size of zero. Dividing by the ratio turns paper
    // millimetres into drawing units: 190 x 277 with ratio (1, 1.0204) gives 190 x 271.5.
    return {std::max(w, 0.0f) / ratio_.x, std::max(h, 0.0f) / ratio_.y};
}

TPointF TPrintLayout::getOffsetRealPt(int page) const
{
    // at() throws for a page index out of range.
    return boundary_.topLeft() + pages_.at(static_cast<size_t>(page)).offset;
}

TRectF TPrintLayout::getPrintAreaRealRect(int page) const
{
    const TPointF p = getOffsetRealPt(page);
    return TRectF(p, p + printAreaSize());
}

// --- page operations ---

void TPrintLayout::addPage()
{
    const TPointF area = printAreaSize();
    TPrintAreaPage page;
    // The new page goes right of the last one. If its left edge would pass the boundary's right
    // edge, it starts a new row at the first page's x, one area height below the last. With Left
    // 0, Right 300 and an area 190 wide, the offsets go 0, then 190, then wrap.
    page.offset = pages_.back().offset + TPointF(area.x, 0);
    if (boundary_.Left + page.offset.x > boundary_.Right)
        page.offset = TPointF(pages_.front().offset.x, pages_.back().offset.y + area.y);
    pages_.push_back(page);
    resetTile();
}

bool TPrintLayout::removePage()
{
    if (!canRemovePage())
        return false;
    pages_.pop_back();
    // One page at least keeps its scales.
    if (std::none_of(pages_.begin(), pages_.end(), [](const TPrintAreaPage& p) { return p.scalePos < kScaleNone; }))
        pages_.back().scalePos = kScaleBottomRight;
    return true;
}

void TPrintLayout::toggleTarget(int page)
{
    TPrintAreaPage& p = pages_.at(static_cast<size_t>(page));
    p.target = !p.target;
}

void TPrintLayout::movePage(int page, TPointF offsetAtPress, TPointF by)
{
    // In tile mode, any drag moves the first page and the grid follows. The offset is set from the
    // one at press plus the total movement, so repeated calls during one drag do not add up.
    if (tile_) {
        pages_.front().offset = offsetAtPress + by;
        resetTile();
        return;
    }
    pages_.at(static_cast<size_t>(page)).offset = offsetAtPress + by;
}

void TPrintLayout::cycleScalePos(int page)
{
    int& pos = pages_.at(static_cast<size_t>(page)).scalePos;
    // The position advances by one. Landing on kScaleNone is kept only if another page still shows
    // scales; otherwise it wraps to bottom-right, as going past kScaleNone does. A lone page
    // therefore never loses its rulers.
    ++pos;
    if (pos == kScaleNone) {
        bool otherShows = false;
        for (size_t i = 0; i < pages_.size(); ++i)
            otherShows |= static_cast<int>(i) != page && pages_[i].scalePos < kScaleNone;
        if (!otherShows)
            pos = kScaleBottomRight;
    } else if (pos > kScaleNone) {
        pos = kScaleBottomRight;
    }
}

int TPrintLayout::pageIndexAt(TPointF world) const
{
    // Pages are searched from the last down, so the later of two overlapping pages wins. Edges are
    // half-open, and -1 means no page is hit.
    for (int i = static_cast<int>(pages_.size()) - 1; i >= 0; --i) {
        const TRectF r = getPrintAreaRealRect(i);
        if (world.x >= r.Left && world.x < r.Right && world.y >= r.Top && world.y < r.Bottom)
            return i;
    }
    return -1;
}

// --- tiles ---

void TPrintLayout::setTilePrint(bool on)
{
    tile_ = on;
    resetTile();
}

void TPrintLayout::setTilesPerRow(int n)
{
    // The clamp to 1..20 also keeps the divisions in the tile helpers away from zero.
    tilesPerRow_ = std::clamp(n, 1, 20);
    resetTile();
}

void TPrintLayout::setTileOverlap(float mm)
{
    // A NaN or infinite overlap keeps the previous value; any other value is clamped to 0..20.
    overlap_ = std::isfinite(mm) ? std::clamp(mm, 0.0f, 20.0f) : overlap_;
    resetTile();
}

void TPrintLayout::resetTile()
{
    if (!tile_)
        return;
    const TPointF area = printAreaSize();
    const TPointF origin = pages_.front().offset;
    // Page i goes to column i % tilesPerRow and row i / tilesPerRow, each step being the area
    // minus the overlap. With area 190 x 277, overlap 10 and 3 per row, page 4 lands at origin +
    // (180, 267).
    for (size_t i = 1; i < pages_.size(); ++i) {
        int col = 0;
        int row = 0;
        getTileColRow(static_cast<int>(i), col, row);
        pages_[i].offset = origin + TPointF((area.x - overlap_) * static_cast<float>(col),
                                            (area.y - overlap_) * static_cast<float>(row));
    }
}

void TPrintLayout::getTileColRow(int page, int& col, int& row) const
{
    row = page / tilesPerRow_;
    col = page - row * tilesPerRow_;
}

bool TPrintLayout::isEdgeTop(int page) const
{
    return page / tilesPerRow_ == 0;
}

bool TPrintLayout::isEdgeBottom(int page) const
{
    // The bottom row is the row of the last page, even when that row is not full.
    return page / tilesPerRow_ == (static_cast<int>(pages_.size()) - 1) / tilesPerRow_;
}

bool TPrintLayout::isEdgeLeft(int page) const
{
    return page % tilesPerRow_ == 0;
}

bool TPrintLayout::isEdgeRight(int page) const
{
    // Only the last column counts, so the final page of a short last row is not a right edge.
    return page % tilesPerRow_ + 1 == tilesPerRow_;
}

namespace {

// Tiles of `area` mm overlapping by `overlap` that it takes to cover `length` mm. No sheet count
// runs away on an absurd drawing.
int tilesToCover(float length, float area, float overlap)
{
    const float step = area - overlap;
    // An overlap as large as the area would never advance, so one tile is returned.
    if (step <= 0)
        return 1;
    // Example: length 500, area 190 and overlap 10 give ceil(490 / 180) = 3 tiles, spanning 190 +
    // 2 * 180 = 550.
    return std::clamp(static_cast<int>(std::ceil((length - overlap) / step)), 1, 1000);
}

}  // namespace

int TPrintLayout::tileColumnsNeeded() const
{
    // This only reports the count; it does not change tilesPerRow.
    return tilesToCover(boundary_.width(), printAreaSize().x, overlap_);
}

void TPrintLayout::tileWholeDrawing()
{
    tile_ = true;
    const int rows = tilesToCover(boundary_.height(), printAreaSize().y, overlap_);
    // Rows come from the height, using the current tiles per row. Every page is replaced by a
    // default one before the grid is laid out from the first.
    pages_.assign(static_cast<size_t>(rows * tilesPerRow_), TPrintAreaPage{});
    resetTile();
}

// --- marks on the sheet ---

std::vector<TSegment> printScaleSegments(const TPrintLayout& layout, int page, bool rulerInside)
{
    const TPrintAreaPage& p = layout.pages().at(static_cast<size_t>(page));
    // No rulers are drawn for kScaleNone or an unknown position.
    if (p.scalePos < kScaleBottomRight || p.scalePos >= kScaleNone)
        return {};
    const TRectF area = layout.getPrintAreaRealRect(page);
    // Unless drawn inside, the rulers sit 5 beyond every edge of the area.
    const float out = rulerInside ? 0.0f : 5.0f;
    const TPointF tl = area.topLeft() - TPointF(out, out);
    const TPointF br = area.bottomRight() + TPointF(out, out);
    TPointF o;
    TPointF d;
    // o is the chosen corner and d points from it into the area; any other position uses the
    // top-right corner.
    switch (p.scalePos) {
    case kScaleBottomRight:
        o = br, d = {-1, -1};
        break;
    case kScaleBottomLeft:
        o = {tl.x, br.y}, d = {1, -1};
        break;
    case kScaleTopLeft:
        o = tl, d = {1, 1};
        break;
    default:
        o = {br.x, tl.y}, d = {-1, 1};
        break;
    }
    std::vector<TSegment> s;
    s.push_back({o, o + TPointF(d.x * 100, 0)});
    s.push_back({o, o + TPointF(0, d.y * 100)});
    // Eleven ticks sit every 10 along each 100-long arm, 4 long at 0, 50 and 100 and 2 long
    // elsewhere.
    for (int i = 0; i <= 10; ++i) {
        const float len = i % 5 == 0 ? 4.0f : 2.0f;
        const float at = 10.0f * static_cast<float>(i);
        s.push_back({o + TPointF(d.x * at, 0), o + TPointF(d.x * at, d.y * len)});
        s.push_back({o + TPointF(0, d.y * at), o + TPointF(d.x * len, d.y * at)});
    }
    return s;
}

std::vector<TSegment> tileMarkSegments(const TPrintLayout& layout, int page)
{
    const TRectF a = layout.getPrintAreaRealRect(page);
    // Marks cross the left and right edges half the overlap in from the top and bottom, and cross
    // the top and bottom edges half the overlap in from the sides. Each is 2r long, r being the
    // overlap held to 8..16, so an overlap of 10 gives eight 20-long marks set 5 in.
    const float q = layout.tileOverlap() / 2;
    const float r = std::clamp(layout.tileOverlap(), 8.0f, 16.0f);
    std::vector<TSegment> s;
    for (const float x : {a.Left, a.Right})
        for (const float y : {a.Top + q, a.Bottom - q})
            s.push_back({{x - r, y}, {x + r, y}});
    for (const float y : {a.Top, a.Bottom})
        for (const float x : {a.Left + q, a.Right - q})
            s.push_back({{x, y - r}, {x, y + r}});
    return s;
}

}  // namespace hw

#pragma once
// The pages of a print laid over the drawing, without a printer or a window: where each page's
// print area lies in drawing millimetres, which pages print, where each one's 100 mm scales go,
// tiling with overlap, and the calibration that makes a printer print true to size. The print
// preview edits this; printing and the PDF export read it.
//
// Page positions are millimetres from the top-left corner of the print boundary, so a page stays
// where it is whatever the preview window's size or the screen. The document keeps them in its
// page table (TShapeList::FPrintOffset and its siblings), in the same millimetres.

#include <optional>
#include <string_view>
#include <vector>

#include "common/geometry_types.h"

namespace hw {

class TShapeList;

// Where a page's scales print.
enum TScalePos : int { kScaleBottomRight = 0, kScaleBottomLeft = 1, kScaleTopLeft = 2, kScaleTopRight = 3, kScaleNone = 4 };

// Paper and margins in millimetres, as the page setup gives them.
struct TPageSetup {
    float pageWidth = 297;
    float pageHeight = 210;
    float marginLeft = 15, marginTop = 15, marginRight = 15, marginBottom = 15;

    bool landscape() const { return pageWidth > pageHeight; }
};

// The paper sizes the command line knows, portrait; nothing for another name.
std::optional<TPageSetup> paperNamed(std::string_view name);

// How much the drawing is stretched on paper so that the printed scales measure 100 mm:
// `calibration` holds the printed lengths of the horizontal and vertical 100 mm scales measured
// on a portrait sheet; in landscape the paper's axes are the other way round.
TPointF printCalibrationRatio(TPointF calibration, bool landscape);

// The print boundary: the drawing's extent with 5 mm added left and above and 10 mm right and
// below. `drawing` is empty for a drawing without shapes.
TRectF printBoundary(const std::optional<TRectF>& drawing);

// The print preview's scale in pixels a millimetre: the boundary, and at least one page, fit in
// a paint box of `box` pixels under the preview's two tool rows.
float previewScale(const TRectF& boundary, const TPageSetup& setup, TPointF box);

struct TPrintAreaPage {
    TPointF offset;  // mm from the boundary's top-left corner to the print area's
    bool target = true;
    int scalePos = kScaleBottomRight;
};

class TPrintLayout {
public:
    TPrintLayout(TRectF boundary, TPageSetup setup, TPointF calibrationRatio);

    // The document's page table; always at least one page.
    void readFrom(const TShapeList& doc);
    void writeTo(TShapeList& doc) const;

    const std::vector<TPrintAreaPage>& pages() const { return pages_; }
    const TRectF& boundary() const { return boundary_; }
    const TPageSetup& setup() const { return setup_; }
    TPointF calibrationRatio() const { return ratio_; }
    void setSetup(TPageSetup setup, TPointF calibrationRatio);

    // One page's print area in drawing mm (the paper inside the margins, shrunk by the
    // calibration so that it prints full size).
    TPointF printAreaSize() const;
    // getOffsetRealPt: the print area's top-left in drawing mm; getPrintAreaRealRect: all of it.
    TPointF getOffsetRealPt(int page) const;
    TRectF getPrintAreaRealRect(int page) const;

    // --- page operations of the preview ---
    // "Page +": next to the last page, or below the first once it would start right of the
    // boundary.
    void addPage();
    // "Page -": the last page goes; never the only one. False when nothing was removed.
    bool removePage();
    bool canRemovePage() const { return pages_.size() > 1; }
    // Right click: the page prints or is skipped.
    void toggleTarget(int page);
    // A drag by `by` mm; with tile print every drag moves the first page and the tiles follow.
    void movePage(int page, TPointF offsetAtPress, TPointF by);
    // Left click: 0, 1, 2, 3, 4 (none, while another page still shows scales), back to 0.
    void cycleScalePos(int page);
    // The highest page whose print area holds the point (drawing mm); -1 for none.
    int pageIndexAt(TPointF world) const;

    // --- tile print ---
    bool chkTilePrint() const { return tile_; }
    void setTilePrint(bool on);
    int tilesPerRow() const { return tilesPerRow_; }
    void setTilesPerRow(int n);
    float tileOverlap() const { return overlap_; }
    void setTileOverlap(float mm);
    // resetTile: every page after the first placed in rows of tilesPerRow() from the first,
    // each overlapping its neighbours by tileOverlap().
    void resetTile();
    void getTileColRow(int page, int& col, int& row) const;
    bool isEdgeTop(int page) const;
    bool isEdgeBottom(int page) const;
    bool isEdgeLeft(int page) const;
    bool isEdgeRight(int page) const;

    // Whole drawing as tiles: enough rows of tilesPerRow() pages to cover the boundary's height.
    void tileWholeDrawing();
    // The columns of tiles it takes to cover the boundary's width.
    int tileColumnsNeeded() const;

private:
    TRectF boundary_;
    TPageSetup setup_;
    TPointF ratio_;
    std::vector<TPrintAreaPage> pages_{TPrintAreaPage{}};
    bool tile_ = false;
    int tilesPerRow_ = 2;
    float overlap_ = 10;
};

// What the printed sheet shows besides the drawing, in drawing mm for page `page`: the ends of
// the scale lines and ticks (each pair a segment), and the tile marks. Empty for a page whose
// scales are off.
struct TSegment {
    TPointF a, b;
};
std::vector<TSegment> printScaleSegments(const TPrintLayout& layout, int page, bool rulerInside);
std::vector<TSegment> tileMarkSegments(const TPrintLayout& layout, int page);

}  // namespace hw

/*
 * Shows the drawing as it will print, with the print pages laid over it, and edits the print
 * options and page layout in place. relayout fits the drawing and every page into the box, sets
 * scale_ (pixels per millimetre) and origin_, and renders the drawing once into cache_ through the
 * editor. paintBox draws that cache on every paint and then draws the pages' rectangles, numbers
 * and scale marks, so dragging a page repaints without rendering the drawing again. A right click
 * toggles whether a page prints, a left drag moves a page, and a left click moves its scales to
 * the next corner; pagesEdited_ records whether the pages were edited. Print accepts the window
 * and Close rejects it.
 */
#include "ui/print_preview_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "app/editor_state_guard.h"
#include "app/print_pages.h"
#include "canvas/editor.h"
#include "canvas/view.h"
#include "exchange/print_layout.h"
#include "platform/qt/qpainter_canvas.h"
#include "ui/dialog_widgets.h"
#include "ui/number_edit.h"

namespace hw {

namespace {

// The background colour given to applyBackgroundMode, so the drawing renders as it would on paper.
constexpr TAlphaColor kWhite = 0xFFFFFFFF;
// Pages that will print are drawn in blue, skipped pages in red, and the scale marks also in red.
const QColor kPrintingPage(0, 0, 255);
const QColor kSkippedPage(255, 0, 0);
const QColor kScaleMarker(255, 0, 0);
// Since scale_ is pixels per millimetre, DPI is scale_ times 25.4: a scale of 4 shows as
// DPI=101.60.
constexpr double kMillimetresPerInch = 25.4;

QPointF toQPoint(TPointF p)
{
    return {p.x, p.y};
}

}  // namespace

// The drawing and the pages; the window paints it and takes its mouse.
class PrintPreviewBox final : public QWidget {
public:
    explicit PrintPreviewBox(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pbPreview"));
        // paintBox covers the whole box with the cache or with white, so Qt need not clear it
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(320, 240);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    std::function<void(QPainter&)> onPaint;
    std::function<void(QMouseEvent&)> onPress;
    std::function<void(QMouseEvent&)> onMove;
    std::function<void(QMouseEvent&)> onRelease;
    std::function<void()> onResize;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (onPaint)
            onPaint(painter);
    }
    // These callbacks are called without an emptiness check, so the window sets all of them in its
    // constructor before the box can receive input.
    void mousePressEvent(QMouseEvent* e) override { onPress(*e); }
    void mouseMoveEvent(QMouseEvent* e) override { onMove(*e); }
    void mouseReleaseEvent(QMouseEvent* e) override { onRelease(*e); }
    void resizeEvent(QResizeEvent*) override
    {
        if (onResize)
            onResize();
    }
};

PrintPreviewWindow::PrintPreviewWindow(TEditor& editor, TPrintLayout& layout, TPrintOptions& options,
                                       std::function<bool()> pageSetup, QWidget* parent)
    : QDialog(parent), editor_(editor), layout_(layout), options_(options), pageSetup_(std::move(pageSetup)),
      thickness_(0.1, 10, 1, options.nbPrintLineThickFactor), tilesPerRow_(1, 20, 0, layout.tilesPerRow()),
      tileOverlap_(0, 20, 1, layout.tileOverlap())
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(tr8("Print Preview"));

    const auto check = [this](const char* name, const char* caption, bool on) {
        auto* box = named(new QCheckBox(tr8(caption), this), name);
        box->setChecked(on);
        return box;
    };
    // Buttons are made through this helper so that each gets its caption, its component name and
    // autoDefault turned off.
    const auto button = [this](const char* name, const char* caption) {
        auto* b = named(new QPushButton(tr8(caption), this), name);
        // Enter in a box computes its arithmetic; it never starts printing.
        b->setAutoDefault(false);
        return b;
    };
    const auto label = [this](const char* name, const char* caption) {
        return named(new QLabel(tr8(caption), this), name);
    };
    // Number boxes are kept between 56 and 70 px wide so the two rows of controls fit across the
    // window.
    const auto numberBox = [this](const char* name, NumberBox& box, double step) {
        NumberEdit* edit = numberEdit(name, box, step, this);
        edit->setMinimumWidth(56);
        edit->setMaximumWidth(70);
        return edit;
    };

    // First row: how the sheets look, and the window's own buttons.
    auto* holesAsDots =
        check("chkPrintStitchingHoleAsDot", "Print stitching holes as dots", options_.chkPrintStitchingHoleAsDot);
    auto* thicknessLabel = label("lblPrintLineThickFactor", "Thickness: x");
    NumberEdit* thickness = numberBox("nbPrintLineThickFactor", thickness_, 0.1);
    chkShowNotForPrintLines_ = check("chkShowNotForPrintLines", "Show shapes to be ignored at printing", true);
    auto* rulerInside = check("chkPreview_RulerInside", "Print ruler inside", options_.chkPreview_RulerInside);
    auto* pageSetupButton = button("btnPageSetup", "Page Settings");
    // Without a page-setup callback the button stays disabled.
    pageSetupButton->setEnabled(static_cast<bool>(pageSetup_));
    auto* print = button("btnExecutePrint", "Print");
    auto* close = button("btnClosePrintPreview", "Close");

    // Second row: what prints, and the pages.
    auto* color = check("chkPrintInColor", "Color Print", options_.chkPrintInColor);
    chkPrintIntoMergin_ =
        check("chkPrintIntoMergin", "Print shapes outside the print area", options_.chkPrintIntoMergin);
    auto* selectedOnly =
        check("chkPrintSelectedShapesOnly", "Print selected shapes only", options_.chkPrintSelectedShapesOnly);
    auto* addPage = button("btnAddPage", "Page +");
    btnRemovePage_ = button("btnRemovePage", "Page -");
    auto* tilePrint = check("chkTilePrint", "Tile Print", layout_.chkTilePrint());
    auto* tilesLabel = label("lblPreview_TileX", "# of horizontal tiles:");
    NumberEdit* tiles = numberBox("nbPreview_TileX", tilesPerRow_, 1);
    auto* overlapLabel = label("lblTileOverlapLen", "Overlap length (mm):");
    NumberEdit* overlap = numberBox("nbTileOverlapLen", tileOverlap_, 1);

    box_ = new PrintPreviewBox(this);
    auto* status = named(new QStatusBar(this), "StatusBar1");
    status->setSizeGripEnabled(false);
    // lblDPI shows the current scale after each relayout; lblActiveDPI gets an empty caption and
    // the stretch.
    lblDPI_ = label("lblDPI", "");
    status->addWidget(lblDPI_);
    status->addWidget(label("lblActiveDPI", ""), 1);

    auto* row1 = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{holesAsDots, thicknessLabel, thickness, chkShowNotForPrintLines_, rulerInside})
        row1->addWidget(w);
    row1->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{pageSetupButton, print, close})
        row1->addWidget(w);
    auto* row2 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{color, chkPrintIntoMergin_, selectedOnly, addPage, btnRemovePage_,
                                                      tilePrint, tilesLabel, tiles, overlapLabel, overlap})
        row2->addWidget(w);
    row2->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row1);
    column->addLayout(row2);
    column->addWidget(box_, 1);
    column->addWidget(status);

    // A tiled print never runs into the margins: the tiles' overlap is what joins them.
    if (layout_.chkTilePrint()) {
        chkPrintIntoMergin_->setChecked(false);
        chkPrintIntoMergin_->setEnabled(false);
        // The option connections are made below, after this point, so unchecking the box here
        // fires no handler, and the option has to be cleared directly.
        options_.chkPrintIntoMergin = false;
    }

    // The choices that change the picture paint the drawing again.
    const auto option = [this](QCheckBox* box, bool TPrintOptions::*field, bool repaint) {
        connect(box, &QCheckBox::toggled, this, [this, field, repaint](bool on) {
            options_.*field = on;
            if (repaint)
                relayout();
        });
    };
    option(holesAsDots, &TPrintOptions::chkPrintStitchingHoleAsDot, true);
    option(rulerInside, &TPrintOptions::chkPreview_RulerInside, false);
    option(color, &TPrintOptions::chkPrintInColor, true);
    option(chkPrintIntoMergin_, &TPrintOptions::chkPrintIntoMergin, false);
    option(selectedOnly, &TPrintOptions::chkPrintSelectedShapesOnly, true);
    // This box only feeds the render flags in paintCache, so it changes no option and only renders
    // again.
    connect(chkShowNotForPrintLines_, &QCheckBox::toggled, this, [this] { relayout(); });
    thickness->onChanged = [this] {
        options_.nbPrintLineThickFactor = static_cast<float>(thickness_.value());
        relayout();
    };
    // The tile count is rounded, so 2.6 becomes 3; it counts as a page edit only while tiling is
    // on.
    tiles->onChanged = [this] {
        layout_.setTilesPerRow(static_cast<int>(std::lround(tilesPerRow_.value())));
        pagesChanged(layout_.chkTilePrint());
    };
    overlap->onChanged = [this] {
        layout_.setTileOverlap(static_cast<float>(tileOverlap_.value()));
        pagesChanged(layout_.chkTilePrint());
    };
    connect(tilePrint, &QCheckBox::toggled, this, [this](bool on) { tilePrintToggled(on); });

    // Adding a page counts as an edit and refits, so that the new page can be seen and reached.
    connect(addPage, &QPushButton::clicked, this, [this] {
        layout_.addPage();
        pagesChanged(true);
        relayout();
    });
    // removePage returns false when no page was removed, and then nothing else happens.
    connect(btnRemovePage_, &QPushButton::clicked, this, [this] {
        if (layout_.removePage()) {
            pagesChanged(true);
            relayout();
        }
    });
    // Nothing happens unless the callback reports a change; a page-setup change counts as a page
    // edit only in tile mode.
    connect(pageSetupButton, &QPushButton::clicked, this, [this] {
        if (pageSetup_ && pageSetup_()) {
            pagesEdited_ |= layout_.chkTilePrint();
            relayout();
        }
    });
    connect(print, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    box_->onPaint = [this](QPainter& painter) { paintBox(painter); };
    box_->onPress = [this](QMouseEvent& e) { boxPressed(e); };
    box_->onMove = [this](QMouseEvent& e) { boxMoved(e); };
    box_->onRelease = [this](QMouseEvent& e) { boxReleased(e); };
    // Each resize refits the view and renders the cache again at the new size.
    box_->onResize = [this] { relayout(); };

    btnRemovePage_->setEnabled(layout_.canRemovePage());
    resize(1100, 760);
}

TPointF PrintPreviewWindow::toPixels(TPointF mm) const
{
    // For example, with scale_ 4 and origin_ (-40,-20), the point (10,5) mm maps to pixel (0,0).
    return mm * scale_ + origin_;
}

TPointF PrintPreviewWindow::toMillimetres(TPointF px) const
{
    // Before the first relayout, scale_ is not positive, and the result is the zero point instead
    // of a division by zero.
    return scale_ > 0 ? (px - origin_) / scale_ : TPointF();
}

void PrintPreviewWindow::relayout()
{
    const QSize size = box_->size();
    // A box with no size yet, before it shows, keeps the previous scale and cache.
    if (size.isEmpty())
        return;
    layout_.resetTile();
    // The drawing and every page fit in the box, so that pages added below or beside it can be
    // seen and reached.
    TRectF shown = layout_.boundary();
    for (int i = 0; i < static_cast<int>(layout_.pages().size()); ++i)
        shown = shown.united(layout_.getPrintAreaRealRect(i));
    // The fitted area is what reaches previewScale, so pages lying outside the drawing shrink the
    // view.
    scale_ = previewScale(shown, layout_.setup(),
                          TPointF(static_cast<float>(size.width()), static_cast<float>(size.height())));
    // This maps the fitted area's top-left corner to pixel (0,0).
    origin_ = shown.topLeft() * -scale_;
    lblDPI_->setText(QStringLiteral("DPI=%1").arg(scale_ * kMillimetresPerInch, 0, 'f', 2));
    paintCache();
    box_->update();
}

void PrintPreviewWindow::paintCache()
{
    // The image is made at the screen's pixel ratio so the drawing stays sharp: a 400x300 box at
    // ratio 2 gets an 800x600 image.
    const qreal ratio = box_->devicePixelRatioF();
    const QSize size = box_->size();
    cache_ = QImage(size * ratio, QImage::Format_ARGB32_Premultiplied);
    cache_.setDevicePixelRatio(ratio);
    cache_.fill(Qt::white);
    QPainter painter(&cache_);
    QPainterCanvas canvas(painter, static_cast<float>(size.width()), static_cast<float>(size.height()));

    // The editor paints the drawing as the printer gets it, into the preview's pixels; the guard
    // gives the main window its own view back.
    const EditorStateGuard guard(editor_);
    // These view fields are overwritten only for this render; the guard restores them when the
    // function returns.
    TViewState& view = editor_.FView;
    applyBackgroundMode(view, editor_.FPalette, false, kWhite);
    view.FScale = {scale_, scale_};
    view.FOffset = origin_;
    view.canvasWidth = static_cast<float>(size.width());
    view.canvasHeight = static_cast<float>(size.height());

    // The flags come from the print options and from the show-ignored-shapes box, so the preview
    // matches the print.
    setPrintFlags(editor_.renderFlags, options_, true, chkShowNotForPrintLines_->isChecked());
    editor_.pboxPaint(canvas);
}

void PrintPreviewWindow::paintBox(QPainter& painter)
{
    // Before the first relayout there is no cache, so the box is plain white.
    if (cache_.isNull())
        painter.fillRect(box_->rect(), Qt::white);
    else
        painter.drawImage(QPointF(0, 0), cache_);
    // The page overlays need a scale, which only exists after a relayout.
    if (!(scale_ > 0))
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QString::fromLatin1(kInterfaceFontFamily));
    font.setPixelSize(40);
    const auto& pages = layout_.pages();
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
        const TPrintAreaPage& page = pages[static_cast<size_t>(i)];
        const TRectF real = layout_.getPrintAreaRealRect(i);
        const QRectF area(toQPoint(toPixels(real.topLeft())), toQPoint(toPixels(real.bottomRight())));
        const QColor color = page.target ? kPrintingPage : kSkippedPage;

        // The fill is drawn at 20% opacity, the border at 50%, the scales at full and the number
        // at 80%, so the drawing stays visible under the pages; skipped pages are also crossed
        // out.
        painter.setOpacity(0.2);
        painter.fillRect(area, color);
        painter.setOpacity(0.5);
        painter.setPen(QPen(color, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area);
        painter.setOpacity(1);
        paintScale(painter, area, page.scalePos);
        painter.setOpacity(0.8);
        painter.setPen(color);
        painter.setFont(font);
        // Pages are numbered from 1 and the number is not clipped, so it shows even on small
        // pages.
        painter.drawText(area, Qt::AlignCenter | Qt::TextDontClip, QStringLiteral("#%1").arg(i + 1));
        if (!page.target) {
            painter.setOpacity(0.5);
            painter.setPen(QPen(color, 1));
            painter.drawLine(area.topLeft(), area.bottomRight());
        }
    }
    painter.setOpacity(1);
}

// Where the page's 100 mm scales will print: an L in the corner with ten ticks on each arm.
void PrintPreviewWindow::paintScale(QPainter& painter, const QRectF& area, int pos) const
{
    QPointF corner;
    QPointF inward;  // from the corner into the page, along each axis
    switch (pos) {
    case kScaleBottomRight:
        corner = area.bottomRight();
        inward = {-1, -1};
        break;
    case kScaleBottomLeft:
        corner = area.bottomLeft();
        inward = {1, -1};
        break;
    case kScaleTopLeft:
        corner = area.topLeft();
        inward = {1, 1};
        break;
    case kScaleTopRight:
        corner = area.topRight();
        inward = {-1, 1};
        break;
    default:
        return;
    }
    constexpr double kTick = 8;
    // Each arm is a third of the page's shorter side: on a 300x420 px page it is 100 px, and the
    // ticks fall 100, 90, ..., 10 px from the corner, with none at the corner itself.
    const double arm = std::min(area.width(), area.height()) / 3;
    painter.setPen(QPen(kScaleMarker, 2, Qt::SolidLine, Qt::FlatCap));
    const QPointF alongX(inward.x() * arm, 0);
    const QPointF alongY(0, inward.y() * arm);
    painter.drawLine(corner, corner + alongX);
    painter.drawLine(corner, corner + alongY);
    for (int k = 0; k < 10; ++k) {
        const double back = (10 - k) / 10.0;  // tenths of the arm from the corner, far end first
        const QPointF x = corner + alongX * back;
        const QPointF y = corner + alongY * back;
        // The ticks on each arm point 8 px into the page, across the arm.
        painter.drawLine(x, x + QPointF(0, inward.y() * kTick));
        painter.drawLine(y, y + QPointF(inward.x() * kTick, 0));
    }
}

void PrintPreviewWindow::boxPressed(QMouseEvent& e)
{
    if (!(scale_ > 0))
        return;
    const QPointF pos = e.position();
    // The click is turned into millimetres so the layout can find the page under it; a negative
    // index means no page is there.
    const int page =
        layout_.pageIndexAt(toMillimetres(TPointF(static_cast<float>(pos.x()), static_cast<float>(pos.y()))));
    if (page < 0)
        return;
    if (e.button() == Qt::RightButton) {
        layout_.toggleTarget(page);
        // Toggling whether a page prints is not counted as a page edit.
        pagesChanged(false);
    } else if (e.button() == Qt::LeftButton) {
        dragPage_ = page;
        pressPos_ = pos;
        // Tiles move together: the drag moves the first page and the rest follow it.
        offsetAtPress_ = layout_.pages()[layout_.chkTilePrint() ? 0 : static_cast<size_t>(page)].offset;
    }
}

void PrintPreviewWindow::boxMoved(QMouseEvent& e)
{
    // dragPage_ is -1 when no drag is running, and moves only count while the left button is held.
    if (dragPage_ < 0 || !(e.buttons() & Qt::LeftButton))
        return;
    const QPointF d = e.position() - pressPos_;
    // The whole drag since the press is applied to the offset saved at the press, so moves do not
    // add up: at scale 4, a drag of (20,-8) px moves the page by (5,-2) mm.
    layout_.movePage(dragPage_, offsetAtPress_, TPointF(static_cast<float>(d.x()), static_cast<float>(d.y())) / scale_);
    box_->update();
}

void PrintPreviewWindow::boxReleased(QMouseEvent& e)
{
    if (e.button() != Qt::LeftButton || dragPage_ < 0)
        return;
    // Ends the drag before the page is updated, so any later moves are ignored.
    const int page = std::exchange(dragPage_, -1);
    const QPointF d = e.position() - pressPos_;
    // A release less than 1 px from the press counts as a click, even if the mouse wandered in
    // between.
    if (std::hypot(d.x(), d.y()) < 1) {
        // A click: the page stays where it was and its scales go to the next corner.
        layout_.movePage(page, offsetAtPress_, TPointF());
        layout_.cycleScalePos(page);
    } else {
        layout_.movePage(page, offsetAtPress_, TPointF(static_cast<float>(d.x()), static_cast<float>(d.y())) / scale_);
    }
    // A release always counts as a page edit, whether it moved the page or cycled its scales.
    pagesChanged(true);
}

void PrintPreviewWindow::pagesChanged(bool edited)
{
    // Once set, the flag stays set for the rest of the window's life.
    pagesEdited_ |= edited;
    btnRemovePage_->setEnabled(layout_.canRemovePage());
    box_->update();
}

void PrintPreviewWindow::tilePrintToggled(bool on)
{
    layout_.setTilePrint(on);
    // Unchecking the box fires its option handler, which clears chkPrintIntoMergin in the options
    // as well.
    if (on)
        chkPrintIntoMergin_->setChecked(false);
    chkPrintIntoMergin_->setEnabled(!on);
    // Turning tiling on counts as a page edit, while turning it off does not.
    pagesChanged(on);
    relayout();
}

bool showPrintPreview(TEditor& editor, TPrintLayout& layout, TPrintOptions& options, std::function<bool()> pageSetup,
                      QWidget* parent, const std::function<void(QWidget&)>& translateForm)
{
    PrintPreviewWindow window(editor, layout, options, std::move(pageSetup), parent);
    if (translateForm)
        translateForm(window);
    // True only when Print was pressed; the options and the layout have already been edited in
    // place either way.
    return window.exec() == QDialog::Accepted;
}

}  // namespace hw

#pragma once
// The print preview: the drawing as it will print, with the pages of the print laid over it.
// The user places pages with the mouse (drag to move, click for the scale corner, right click to
// skip), adds and removes them, tiles them, and chooses the options of the printed sheets. The
// page table stays in drawing millimetres; only this window knows the preview's pixels.

#include <QDialog>
#include <QImage>

#include <functional>

#include "common/geometry_types.h"
#include "common/number_box.h"

class QCheckBox;
class QLabel;
class QMouseEvent;
class QPainter;
class QPushButton;

namespace hw {

class NumberEdit;
class PrintPreviewBox;
class TEditor;
class TPrintLayout;
struct TPrintOptions;

class PrintPreviewWindow : public QDialog {
public:
    // The window edits `layout` and `options` in place. `pageSetup` (may be empty: the button is
    // disabled) asks for paper and margins and may change the layout's setup; true when it did.
    PrintPreviewWindow(TEditor& editor, TPrintLayout& layout, TPrintOptions& options, std::function<bool()> pageSetup,
                       QWidget* parent = nullptr);

    // Preview pixels a millimetre of drawing; 0 until the paint box has a size.
    float scale() const { return scale_; }
    // Drawing millimetres to paint-box pixels and back.
    TPointF toPixels(TPointF mm) const;
    TPointF toMillimetres(TPointF px) const;
    // Pages were added, removed, moved, re-cornered or tiled: the document should keep the
    // table. Skipping a page alone does not count, as a print choice of the moment.
    bool pagesEdited() const { return pagesEdited_; }

    // Scale and drawing again for the paint box's size, after anything that changes either.
    void relayout();

private:
    void paintBox(QPainter& painter);
    void paintCache();
    void paintScale(QPainter& painter, const QRectF& area, int pos) const;
    void boxPressed(QMouseEvent& e);
    void boxMoved(QMouseEvent& e);
    void boxReleased(QMouseEvent& e);
    // After a change of the page table: the buttons that depend on it, and a repaint.
    void pagesChanged(bool edited);
    void tilePrintToggled(bool on);

    TEditor& editor_;
    TPrintLayout& layout_;
    TPrintOptions& options_;
    std::function<bool()> pageSetup_;

    NumberBox thickness_;
    NumberBox tilesPerRow_;
    NumberBox tileOverlap_;

    PrintPreviewBox* box_;
    QCheckBox* chkShowNotForPrintLines_;
    QCheckBox* chkPrintIntoMergin_;
    QPushButton* btnRemovePage_;
    QLabel* lblDPI_;

    float scale_ = 0;
    TPointF origin_;  // paint-box pixel of drawing point (0, 0)
    QImage cache_;
    bool pagesEdited_ = false;

    // The page under the left button since its press, -1 for none.
    int dragPage_ = -1;
    QPointF pressPos_;
    TPointF offsetAtPress_;
};

// Runs the window modally over `parent`; true when the user chose "Print". `translateForm` (may
// be empty) relabels the window's widgets by name before it shows.
bool showPrintPreview(TEditor& editor, TPrintLayout& layout, TPrintOptions& options, std::function<bool()> pageSetup,
                      QWidget* parent, const std::function<void(QWidget&)>& translateForm = {});

}  // namespace hw

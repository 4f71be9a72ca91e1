// Drives the main window with the X server's own pointer and keyboard (xdotool) through the
// select tool's gestures, the drawing tools' figures and the stitch tool's rows, checks what each
// did and takes a picture of the screen at each step, menus and previews included, for a person
// to look at.
// Needs an X display and xdotool:
//
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/hw_gesture_screenshots OUT_FOLDER [select|draw|stitch]
//
// The last argument runs one of the parts alone. Exits 1 when a check failed; every check
// prints one line.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include "app/app_paths.h"
#include "app/app_session.h"
#include "canvas/editor.h"
#include "canvas/tools/select_tool.h"
#include "canvas/tools/stitch_tool.h"
#include "canvas/tools/text_tool.h"
#include "canvas/tools/tool_buttons.h"
#include "canvas/view.h"
#include "common/dialogs.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "stitching/project_file.h"
#include "tests/support/shapes.h"
#include "ui/app_identity.h"
#include "platform/qt/qt_text_layout.h"
#include "ui/frm_hide.h"

namespace hw {
namespace {

void runEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Two lines apart, two curves meeting at (45, 50) whose control points there are not in line,
// and a circle.
const TPointF kAStart(10, 10), kAEnd(50, 10), kBStart(60, 30), kBEnd(100, 30);
const TPointF kJoint(45, 50), kCurve3Cp1(20, 38), kCurve3Cp2(35, 38), kCurve4Cp1(50, 65);

Status writeGestureProject(const std::filesystem::path& file)
{
    TShapeList doc;
    test::add(doc, test::line(kAStart, kAEnd, {.id = 1}));
    test::add(doc, test::line(kBStart, kBEnd, {.id = 2}));
    test::add(doc, test::bezier({10, 50}, kCurve3Cp1, kCurve3Cp2, kJoint, {.id = 3}));
    test::add(doc, test::bezier(kJoint, kCurve4Cp1, {70, 62}, {80, 50}, {.id = 4}));
    test::add(doc, test::circle({110, 60}, 20, {.id = 5}));
    return writeProjectFile(doc, {}, file);
}

// Counts the paints of one widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, e);
    }
};

class Driver {
public:
    Driver(TfrmHide& window, QString out) : window_(window), editor_(window.editor()), out_(std::move(out))
    {
        pbox_ = window.findChild<QWidget*>(QStringLiteral("pbox"));
        pbox_->installEventFilter(&paints_);
    }

    int failures() const { return failures_; }
    TEditor& editor() { return editor_; }
    // By id: an undo puts copies in the shapes' place.
    THW_Path& shape(int id)
    {
        for (const auto& s : editor_.PathList())
            if (s->FID == id)
                return *s;
        throw std::runtime_error("no shape " + std::to_string(id));
    }
    int canvasPaints() const { return paints_.paints; }

    // Screen point of a world point, moved by some pixels as a hand would miss it.
    QPoint at(TPointF world, QPoint by = {}) const
    {
        const TPointF p = worldToScreen(editor_.FView, world);
        return pbox_->mapToGlobal(QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)))) + by;
    }

    void xdotool(const QStringList& args, int settleMs = 80)
    {
        if (QProcess::execute(QStringLiteral("xdotool"), args) != 0)
            check(false, "xdotool " + args.join(' ').toStdString());
        runEventsFor(settleMs);
    }
    void moveTo(QPoint p) { xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())}); }
    void press(int button = 1) { xdotool({"mousedown", QString::number(button)}); }
    void release(int button = 1) { xdotool({"mouseup", QString::number(button)}, 150); }
    // A click far enough in time from the last one not to make a double click with it.
    void click(QPoint p, int button = 1)
    {
        runEventsFor(450);
        moveTo(p);
        xdotool({"click", QString::number(button)}, 200);
    }
    void doubleClick(QPoint p)
    {
        runEventsFor(450);
        moveTo(p);
        xdotool({"click", "--repeat", "2", "--delay", "60", "1"}, 250);
    }
    void key(const char* keys) { xdotool({"key", QString::fromLatin1(keys)}, 150); }
    // The pointer moves a few pixels at a time, as a hand moves it.
    void glide(QPoint from, QPoint to)
    {
        const QPoint d = to - from;
        const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(d.x(), d.y()) / 4.0)));
        for (int i = 1; i <= steps; ++i) {
            const QPoint p = from + d * i / steps;
            xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())}, 15);
        }
        runEventsFor(100);
    }

    void shot(const char* name)
    {
        runEventsFor(150);
        const QString file = QDir(out_).filePath(QString::asprintf("%02d_%s.png", ++shots_, name));
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        // And the part round the pointer, twice as large, where the small marks are.
        const QRect round = QRect(QCursor::pos() - QPoint(200, 125), QSize(400, 250)).intersected(screen.rect());
        const QPixmap detail = screen.copy(round).scaled(round.size() * 2);
        QString zoomed = file;
        zoomed.replace(QStringLiteral(".png"), QStringLiteral("_detail.png"));
        if (!screen.save(file, "PNG") || !detail.save(zoomed, "PNG"))
            check(false, "writing " + file.toStdString());
        std::printf("picture %s\n", file.toLocal8Bit().constData());
    }

    void check(bool ok, const std::string& what)
    {
        std::printf("%s %s\n", ok ? "ok    " : "FAILED", what.c_str());
        std::fflush(stdout);
        if (!ok)
            ++failures_;
    }

    std::string label(const char* name) const
    {
        const auto* l = window_.findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text().toStdString() : "<no " + std::string(name) + ">";
    }

    TSelectTool::Step step() const
    {
        const auto* tool = dynamic_cast<const TSelectTool*>(&editor_.tool());
        return tool ? tool->step() : TSelectTool::Step::Idle;
    }

    // The name of the context menu on the screen, empty for none.
    std::string popup() const
    {
        QWidget* w = QApplication::activePopupWidget();
        return w ? w->objectName().toStdString() : std::string();
    }

    QMenu* menu(const char* name) const { return window_.findChild<QMenu*>(QString::fromLatin1(name)); }

    // The screen point in the middle of a named widget: a button, a box of the options tab.
    QPoint centreOf(const char* name) const
    {
        const auto* w = window_.findChild<QWidget*>(QString::fromLatin1(name));
        if (!w)
            throw std::runtime_error("no widget " + std::string(name));
        return w->mapToGlobal(w->rect().center());
    }
    bool latched(const char* name) const
    {
        const auto* b = window_.findChild<QAbstractButton*>(QString::fromLatin1(name));
        return b && b->isChecked();
    }
    // The options tab on show.
    std::string page() const
    {
        const auto* tabs = window_.findChild<QTabWidget*>(QStringLiteral("pcTopTabs"));
        return tabs && tabs->currentWidget() ? tabs->currentWidget()->objectName().toStdString() : std::string();
    }
    // The widget with the keyboard.
    std::string focused() const
    {
        const QWidget* w = QApplication::focusWidget();
        return w ? w->objectName().toStdString() : std::string();
    }
    // Typed key by key, as a hand types.
    void type(const char* text) { xdotool({"type", "--delay", "80", QString::fromUtf8(text)}, 250); }

    // The view shows the world from `topLeft` at `scale` pixels a millimetre, as panning and
    // zooming there would.
    void showWorld(TPointF topLeft, float scale)
    {
        editor_.FView.FScale = {scale, scale};
        editor_.FView.FOffset = topLeft * -scale;
        editor_.requestRepaint();
        runEventsFor(200);
    }
    bool onCanvas(QPoint global) const { return pbox_->rect().contains(pbox_->mapFromGlobal(global)); }
    // The highest id in the document, to tell the shapes added after it.
    int topId() const
    {
        int top = 0;
        for (const auto& s : editor_.PathList())
            top = std::max(top, s->FID);
        return top;
    }
    std::vector<const THW_Path*> addedSince(int id) const
    {
        std::vector<const THW_Path*> out;
        for (const auto& s : editor_.PathList())
            if (s->FID > id)
                out.push_back(s.get());
        return out;
    }

private:
    TfrmHide& window_;
    TEditor& editor_;
    QString out_;
    QWidget* pbox_ = nullptr;
    PaintCounter paints_;
    int failures_ = 0;
    int shots_ = 0;
};

std::string str(TPointF p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

bool near(float a, float b, float tolerance = 1e-3f)
{
    return std::fabs(a - b) <= tolerance;
}

bool near(TPointF a, TPointF b, float tolerance = 1e-3f)
{
    return near(a.x, b.x, tolerance) && near(a.y, b.y, tolerance);
}

void run(Driver& d)
{
    TEditor& e = d.editor();
    const auto a = [&d]() -> THW_Path& { return d.shape(1); };
    const auto b = [&d]() -> THW_Path& { return d.shape(2); };
    const auto curve3 = [&d]() -> THW_Path& { return d.shape(3); };
    const auto curve4 = [&d]() -> THW_Path& { return d.shape(4); };
    const auto circle = [&d]() -> THW_Path& { return d.shape(5); };

    // Hovering over empty canvas moves the rulers' markers only.
    d.moveTo(d.at({80, 75}));
    const int paintsBefore = d.canvasPaints();
    d.glide(d.at({80, 75}), d.at({95, 80}));
    d.check(d.canvasPaints() == paintsBefore, "hovering over empty canvas paints the canvas " +
                                                  std::to_string(d.canvasPaints() - paintsBefore) + " times");

    // A click selects line A; its handles show and the status area reports it.
    d.click(d.at({30, 10}, {0, 2}));
    d.check(a().FSelected && !b().FSelected, "a click selects the line under the mouse");
    d.check(d.label("lblID") == "ID=1  ", "lblID shows \"" + d.label("lblID") + "\"");
    d.check(d.label("lblLength") == "Length=40.00mm  ", "lblLength shows \"" + d.label("lblLength") + "\"");
    d.check(d.label("lblRange").starts_with("Range=(10.00, 10.00)-(50.00, 10.00)"),
            "lblRange shows \"" + d.label("lblRange") + "\"");
    d.shot("selected_line_with_handles");

    // The snap marker on the line's end under the cursor.
    d.moveTo(d.at(kAEnd, {2, -1}));
    d.check(e.FView.FStickyExists && e.FView.FStickyPoint == kAEnd, "the cursor beside the end snaps to it");
    d.shot("snap_marker_on_line_end");
    const int paintsOnMarker = d.canvasPaints();
    d.moveTo(d.at(kAEnd, {-1, 2}));
    d.moveTo(d.at(kAEnd, {1, -1}));
    d.check(d.canvasPaints() == paintsOnMarker, "moving about the end with the marker on it paints the canvas " +
                                                    std::to_string(d.canvasPaints() - paintsOnMarker) + " times");

    // The end dragged onto line B's start: a live preview on the way, snapped on the drop.
    const QPoint from = d.at(kAEnd, {1, -1});
    const QPoint onto = d.at(kBStart, {2, 1});
    d.press();
    const QPoint halfway = from + (onto - from) / 2;
    d.glide(from, halfway);
    d.check(d.step() == TSelectTool::Step::DraggingEdges, "pressing on the end and moving drags the end");
    d.check(a().FEndPt == kAEnd, "the line itself waits for the drop");
    d.shot("end_point_dragged_preview");
    d.glide(halfway, onto);
    d.shot("end_point_over_other_end_snap_marker");
    d.release();
    d.check(a().FEndPt == kBStart && a().FStartPt == kAStart,
            "the dropped end lies on the other end: " + str(a().FEndPt));
    d.check(d.label("lblRange").starts_with("Range=(10.00, 10.00)-(60.00, 30.00)"),
            "lblRange follows the drop: \"" + d.label("lblRange") + "\"");

    // The selected line dragged by its middle; the rest follows.
    const TPointF aMid = (a().FStartPt + a().FEndPt) / 2;
    const QPoint grab = d.at(aMid, {0, 1});
    const QPoint to = grab + QPoint(-30, 90);
    runEventsFor(450);
    d.moveTo(grab);
    d.press();
    d.glide(grab, to);
    d.check(d.step() == TSelectTool::Step::DraggingShapes, "pressing on a selected line and moving drags it");
    d.shot("shape_dragged_live");
    d.release();
    d.check(!(a().FStartPt == kAStart), "the dragged line moved to " + str(a().FStartPt) + "-" + str(a().FEndPt));
    d.key("ctrl+z");
    d.check(a().FStartPt == kAStart && a().FEndPt == kBStart, "Ctrl+Z takes the drag back");

    // A rectangle round the two curves picks them and only them.
    const QPoint corner1 = d.at({7, 33});
    const QPoint corner2 = d.at({85, 70});
    runEventsFor(450);
    d.moveTo(corner1);
    d.press();
    d.glide(corner1, corner2);
    d.check(d.step() == TSelectTool::Step::RangeSelecting, "a drag from empty canvas draws a rectangle");
    d.shot("range_rectangle");
    d.release();
    d.check(curve3().FSelected && curve4().FSelected && !a().FSelected && !b().FSelected && !circle().FSelected,
            "the rectangle selects the shapes inside it");
    d.check(d.label("lblTotalLength").starts_with("Total Length="),
            "lblTotalLength shows \"" + d.label("lblTotalLength") + "\"");

    // A right click on a selected curve opens the selection's menu.
    const TPointF onCurve3 =
        bezierPointAt(curve3().FStartPt, curve3().FBezierCp1, curve3().FBezierCp2, curve3().FEndPt, 0.3);
    d.click(d.at(onCurve3), 3);
    d.check(d.popup() == "pmForSelectedItems", "a right click on a selected curve opens \"" + d.popup() + "\"");
    d.shot("menu_for_selected_items");
    d.key("Escape");
    d.check(d.popup().empty(), "Escape closes the menu");

    // One curve alone: its control points show. A double click on one of them mirrors it in
    // the neighbour's control point at that joint; so does the joint menu a right click opens.
    d.click(d.at({120, 20}));
    d.check(!curve3().FSelected && !curve4().FSelected, "a click on empty canvas empties the selection");
    d.click(d.at(onCurve3, {0, 1}));
    d.check(curve3().FSelected && !curve4().FSelected, "a click selects the curve");
    d.shot("selected_curve_with_control_points");
    const TPointF mirrored = kJoint * 2 - kCurve3Cp2;
    d.doubleClick(d.at(kCurve3Cp2, {1, 1}));
    d.check(curve4().FBezierCp1 == mirrored,
            "a double click on a control point mirrors it at the joint: " + str(curve4().FBezierCp1));
    d.check(curve3().FSelected, "the curve stays selected");
    d.key("ctrl+z");
    d.check(curve4().FBezierCp1 == kCurve4Cp1, "Ctrl+Z takes it back");
    d.click(d.at(onCurve3, {0, 1}));
    d.click(d.at(kCurve3Cp2, {1, 1}), 3);
    d.check(d.popup() == "pmForBezierControlPoints",
            "a right click on a control point of the selected curve opens \"" + d.popup() + "\"");
    d.shot("menu_for_bezier_control_points");
    if (QMenu* menu = d.menu("pmForBezierControlPoints"); menu && d.popup() == "pmForBezierControlPoints") {
        QAction* symmetric = nullptr;
        for (QAction* action : menu->actions())
            if (action->objectName() == QStringLiteral("actBezierCp_makeOpponentSymmetric"))
                symmetric = action;
        d.check(symmetric && symmetric->isEnabled(), "the joint menu offers the symmetric control point");
        if (symmetric) {
            d.moveTo(menu->mapToGlobal(menu->actionGeometry(symmetric).center()));
            d.xdotool({"click", "1"}, 200);
            d.check(curve4().FBezierCp1 == mirrored, "the menu mirrors it too: " + str(curve4().FBezierCp1));
        }
    } else {
        d.key("Escape");
    }

    // A control point dragged by hand, the curve following it live.
    const QPoint cpFrom = d.at(kCurve3Cp1, {1, 1});
    const QPoint cpTo = d.at({22, 24});
    runEventsFor(450);
    d.moveTo(cpFrom);
    d.press();
    d.glide(cpFrom, cpTo);
    d.check(d.step() == TSelectTool::Step::DraggingControlPoint, "pressing on a control point and moving drags it");
    d.shot("control_point_dragged_live");
    d.release();
    d.check(std::fabs(curve3().FBezierCp1.x - 22) < 0.5f && std::fabs(curve3().FBezierCp1.y - 24) < 0.5f,
            "the control point was dropped at " + str(curve3().FBezierCp1));

    // A double click on line B picks it and line A, which ends where B starts.
    d.doubleClick(d.at({80, 30}, {0, 1}));
    d.check(a().FSelected && b().FSelected && !curve3().FSelected, "a double click selects the chain of lines");
    d.shot("chain_selected_by_double_click");

    // Ctrl+click adds a shape to the selection and takes one out.
    const THW_Path& c3 = curve3();
    const TPointF onCurve3Now = bezierPointAt(c3.FStartPt, c3.FBezierCp1, c3.FBezierCp2, c3.FEndPt, 0.3);
    d.xdotool({"keydown", "ctrl"});
    d.click(d.at(onCurve3Now, {0, 1}));
    d.check(a().FSelected && b().FSelected && curve3().FSelected, "Ctrl+click adds the curve");
    d.click(d.at({80, 30}, {0, 1}));
    d.xdotool({"keyup", "ctrl"});
    d.check(a().FSelected && !b().FSelected && curve3().FSelected, "Ctrl+click takes line B out");

    // Escape ends a rectangle under way and, in the select tool, empties the selection too.
    runEventsFor(450);
    d.moveTo(corner1);
    d.press();
    d.glide(corner1, corner2);
    d.key("Escape");
    d.check(d.step() == TSelectTool::Step::Idle, "Escape ends the rectangle");
    d.shot("rectangle_ended_by_escape");
    d.release();
    d.check(!a().FSelected && !curve3().FSelected && !curve4().FSelected, "Escape empties the selection");

    // Keys: select all, deselect all, nudging.
    d.key("ctrl+a");
    d.check(a().FSelected && b().FSelected && curve3().FSelected && curve4().FSelected && circle().FSelected,
            "Ctrl+A selects every shape");
    d.key("ctrl+d");
    d.check(!a().FSelected && !b().FSelected && !curve3().FSelected, "Ctrl+D empties the selection");
    d.click(d.at({80, 30}, {0, 1}));
    const TPointF bBefore = b().FStartPt;
    d.key("ctrl+Right");
    d.key("ctrl+shift+Down");
    d.check(b().FStartPt == bBefore + TPointF(1, 0.1f),
            "Ctrl+Right and Ctrl+Shift+Down nudge by 1 and 0.1 mm: " + str(b().FStartPt));

    // With Shift held a drag keeps to the axis the mouse moved along most.
    const QPoint bGrab = d.at((b().FStartPt + b().FEndPt) / 2, {0, 1});
    const TPointF bStartBefore = b().FStartPt;
    runEventsFor(450);
    d.moveTo(bGrab);
    d.xdotool({"keydown", "shift"});
    d.press();
    d.glide(bGrab, bGrab + QPoint(60, 14));
    d.shot("shift_drag_keeps_to_the_axis");
    d.release();
    d.xdotool({"keyup", "shift"});
    d.check(b().FStartPt.y == bStartBefore.y && b().FStartPt.x > bStartBefore.x + 4,
            "the Shift drag moved line B along x only: " + str(b().FStartPt));
    d.shot("after_keys");
}


// The drawing tools' figures, drawn on empty canvas right of the select tool's shapes: at 8
// pixels a millimetre the grid's nodes lie 5 mm apart and catch the clicks made on them.
const TPointF kDrawingOrigin(200, 0);

TPointF w(float x, float y)
{
    return kDrawingOrigin + TPointF(x, y);
}

// The tool is on, its button alone latched, its options tab on show.
void checkTool(Driver& d, const char* tool, const char* page, const std::string& how)
{
    std::string latched;
    for (const TToolButton& b : toolButtons())
        if (d.latched(std::string(b.name).c_str()))
            latched += (latched.empty() ? "" : " ") + std::string(b.name);
    d.check(d.editor().activeToolButton() == tool && latched == tool,
            how + " chooses " + tool + ": \"" + std::string(d.editor().activeToolButton()) + "\", latched \"" + latched + "\"");
    d.check(d.page() == page, std::string(tool) + " shows its tab " + page + ": \"" + d.page() + "\"");
}

void typeToolKey(Driver& d, const char* key, const char* tool, const char* page)
{
    d.key(key);
    checkTool(d, tool, page, std::string("the key ") + key);
}

// Clicks a figure's points; before the last the pointer glides there and the preview is pictured.
// `held` is a key held from the glide to the last click ("shift"), or null.
void drawFigure(Driver& d, const std::vector<TPointF>& points, const char* previewShot, const char* held = nullptr)
{
    for (const TPointF p : points)
        if (!d.onCanvas(d.at(p)))
            d.check(false, std::string(previewShot) + ": " + str(p) + " lies off the canvas");
    for (size_t i = 0; i + 1 < points.size(); ++i)
        d.click(d.at(points[i]));
    d.check(d.editor().tool().clickedPoints().size() == points.size() - 1,
            std::string(previewShot) + ": the first clicks are collected (" +
                std::to_string(d.editor().tool().clickedPoints().size()) + ")");
    if (held)
        d.xdotool({"keydown", held});
    d.glide(d.at(points[points.size() - 2]), d.at(points.back()));
    d.shot(previewShot);
    d.click(d.at(points.back()));
    if (held)
        d.xdotool({"keyup", held});
}

void runDrawing(Driver& d)
{
    TEditor& e = d.editor();
    d.showWorld(w(-10, -8), 8);
    if (!e.isSelectTool())
        d.key("Escape");

    // A line with the tool bar's button.
    d.click(d.centreOf("sbLine"));
    checkTool(d, "sbLine", "tabTop_Line", "the tool bar button");
    int mark = d.topId();
    drawFigure(d, {w(0, 10), w(30, 10)}, "line_preview");
    auto added = d.addedSince(mark);
    d.check(added.size() == 1 && added[0]->FShapeType == TShapeKind::Line && added[0]->FStartPt == w(0, 10) &&
                added[0]->FEndPt == w(30, 10) && added[0]->FSelected,
            "two clicks make one selected line between them");
    d.check(e.tool().clickedPoints().empty(), "the points are dropped with the figure done");
    d.shot("line_drawn");

    // A square: the rectangle with Shift held.
    typeToolKey(d, "r", "sbRect", "tabTop_Rect");
    mark = d.topId();
    drawFigure(d, {w(50, 10), w(75, 30)}, "square_preview_with_shift", "shift");
    added = d.addedSince(mark);
    const std::vector<std::pair<TPointF, TPointF>> sides = {
        {w(50, 10), w(75, 10)}, {w(75, 10), w(75, 35)}, {w(75, 35), w(50, 35)}, {w(50, 35), w(50, 10)}};
    bool square = added.size() == sides.size();
    for (size_t i = 0; square && i < sides.size(); ++i)
        square = added[i]->FShapeType == TShapeKind::Line && added[i]->FStartPt == sides[i].first &&
                 added[i]->FEndPt == sides[i].second;
    d.check(square, "with Shift held the rectangle is a 25 mm square of four lines");
    d.shot("square_drawn");

    // A line of a set length: the box checked with the pointer, the length typed into it.
    typeToolKey(d, "l", "sbLine", "tabTop_Line");
    d.click(d.centreOf("chkLineLength"));
    d.check(e.controls.checked("chkLineLength") && d.latched("chkLineLength"), "a click checks \"Length:\"");
    d.click(d.centreOf("nbLineLength"));
    d.check(d.focused() == "nbLineLength", "a click puts the keyboard into the length box");
    d.key("ctrl+a");
    d.type("40");
    d.key("Return");
    d.check(e.controls.number("nbLineLength") == 40, "the length typed is 40: " +
                                                         std::to_string(e.controls.number("nbLineLength")));
    mark = d.topId();
    drawFigure(d, {w(0, 25), w(30, 45)}, "line_of_set_length_preview");
    added = d.addedSince(mark);
    const TPointF dir = unitVector(w(0, 25), w(30, 45));
    d.check(added.size() == 1 && added[0]->FStartPt == w(0, 25) &&
                near(distanceBetween(added[0]->FStartPt, added[0]->FEndPt), 40, 1e-4f) &&
                near(added[0]->FEndPt, w(0, 25) + dir * 40),
            "the line is exactly 40 mm long towards the second click: ends at " +
                (added.empty() ? std::string("-") : str(added[0]->FEndPt)));
    d.shot("line_of_set_length_drawn");
    d.click(d.centreOf("chkLineLength"));
    d.check(!e.controls.checked("chkLineLength"), "a second click unchecks \"Length:\"");

    // A circle and an ellipse.
    d.moveTo(d.at(w(90, 45)));
    typeToolKey(d, "e", "sbCircle", "tabTop_Ellipse");
    mark = d.topId();
    drawFigure(d, {w(95, 20), w(105, 30)}, "circle_preview_with_radius");
    added = d.addedSince(mark);
    d.check(added.size() == 1 && added[0]->FShapeType == TShapeKind::Ellipse && added[0]->FCenter == w(95, 20) &&
                near(added[0]->FWidth, 20) && near(added[0]->FHeight, 20),
            "equal dx and dy make one circle of radius 10");
    mark = d.topId();
    drawFigure(d, {w(120, 25), w(130, 10)}, "ellipse_preview");
    added = d.addedSince(mark);
    bool quarters = added.size() == 4;
    for (const THW_Path* s : added)
        quarters = quarters && s->FShapeType == TShapeKind::Bezier;
    // The quarters meet end to end at the ends of the axes.
    for (size_t i = 0; quarters && i < added.size(); ++i)
        quarters = added[i]->FEndPt == added[(i + 1) % added.size()]->FStartPt;
    d.check(quarters, "different dx and dy make an ellipse of four joined Beziers: " +
                          std::to_string(added.size()) + " shapes");
    d.shot("circle_and_ellipse_drawn");

    // A Bezier curve: start, two control points, end.
    typeToolKey(d, "b", "sbBezier", "Home");
    mark = d.topId();
    drawFigure(d, {w(0, 65), w(5, 50), w(25, 50), w(30, 65)}, "bezier_preview_before_its_end");
    added = d.addedSince(mark);
    d.check(added.size() == 1 && added[0]->FShapeType == TShapeKind::Bezier && added[0]->FStartPt == w(0, 65) &&
                added[0]->FBezierCp1 == w(5, 50) && added[0]->FBezierCp2 == w(25, 50) && added[0]->FEndPt == w(30, 65),
            "four clicks make one Bezier in their order");

    // Arcs: by radius (20 mm), then through three points.
    typeToolKey(d, "v", "sbArc", "tabTop_Arc");
    d.check(e.controls.checked("rbArc_R") && d.latched("rbArc_R"), "the arc starts in radius mode");
    mark = d.topId();
    drawFigure(d, {w(40, 65), w(65, 65), w(55, 55)}, "arc_by_radius_preview");
    added = d.addedSince(mark);
    d.check(added.size() == 1 && added[0]->FShapeType == TShapeKind::Arc && near(added[0]->FWidth, 20) &&
                near(added[0]->FStartPt, w(40, 65)) && near(added[0]->FEndPt, w(65, 65)) &&
                near(added[0]->FCenter, w(52.5f, 65 + std::sqrt(20.f * 20 - 12.5f * 12.5f)), 1e-2f),
            "the arc has radius 20, ends on the clicks and bulges to the third: centre " +
                (added.empty() ? std::string("-") : str(added[0]->FCenter)));
    d.click(d.centreOf("rbArc_3_points"));
    d.check(e.controls.checked("rbArc_3_points") && !e.controls.checked("rbArc_R") && d.latched("rbArc_3_points"),
            "a click on \"3 Points\" switches the mode");
    mark = d.topId();
    drawFigure(d, {w(75, 65), w(100, 65), w(85, 55)}, "arc_through_three_points_preview");
    added = d.addedSince(mark);
    d.check(added.size() == 1 && added[0]->FShapeType == TShapeKind::Arc && near(added[0]->FWidth, std::sqrt(162.5f)) &&
                near(added[0]->FCenter, w(87.5f, 67.5f)),
            "the arc passes the three clicks: radius " +
                (added.empty() ? std::string("-") : std::to_string(added[0]->FWidth)));
    d.click(d.centreOf("rbArc_R"));
    d.check(e.controls.checked("rbArc_R"), "a click on \"Arc Radius:\" switches back");

    // A dot.
    typeToolKey(d, "d", "sbDot", "Home");
    mark = d.topId();
    d.click(d.at(w(115, 60)));
    added = d.addedSince(mark);
    d.check(added.size() == 1 && added[0]->FShapeType == TShapeKind::Dot && added[0]->FCenter == w(115, 60),
            "a click makes a dot");
    d.shot("bezier_arcs_and_dot_drawn");

    // A text typed into the text box, which has the keyboard after the click.
    typeToolKey(d, "t", "sbText", "tabTop_Text");
    mark = d.topId();
    d.click(d.at(w(40, 82)));
    const auto* textTool = dynamic_cast<const TTextTool*>(&e.tool());
    d.check(textTool && textTool->step() == TTextTool::Step::NewText, "a click on empty canvas starts a text");
    d.check(d.focused() == "edText", "the text box has the keyboard: \"" + d.focused() + "\"");
    d.type("Leder");
    d.shot("text_tab_while_typing");
    added = d.addedSince(mark);
    d.check(added.size() == 1 && added[0]->FShapeType == TShapeKind::Text && added[0]->FText == "Leder" &&
                added[0]->FStartPt == w(40, 82) && !added[0]->FData.isEmpty(),
            "the typed word is a text shape with an outline: \"" +
                (added.empty() ? std::string() : added[0]->FText) + "\"");
    d.key("Escape");
    d.check(textTool && textTool->step() == TTextTool::Step::Idle && d.focused() == "pbox",
            "Escape ends the editing and gives the keyboard back to the canvas: \"" + d.focused() + "\"");
    d.check(d.addedSince(mark).size() == 1 && d.addedSince(mark)[0]->FText == "Leder", "the text stays");
    d.shot("text_done");

    // Centre lines between the first line's ends, each caught by its snap marker.
    typeToolKey(d, "c", "sbCenterLine", "tabTop_CenterLine");
    mark = d.topId();
    d.moveTo(d.at(w(0, 10), {3, -2}));
    d.check(e.FView.FStickyExists && e.FView.FStickyPoint == w(0, 10), "the snap marker catches the line's start");
    d.shot("center_line_snap_marker");
    d.click(d.at(w(0, 10), {3, -2}));
    d.glide(d.at(w(0, 10), {3, -2}), d.at(w(30, 10), {-2, 3}));
    d.check(e.FView.FStickyExists && e.FView.FStickyPoint == w(30, 10), "and then its end");
    d.shot("center_line_preview");
    d.click(d.at(w(30, 10), {-2, 3}));
    added = d.addedSince(mark);
    d.check(added.size() == 1 && near(added[0]->FStartPt + added[0]->FEndPt, w(15, 10) * 2) &&
                near(distanceBetween(added[0]->FStartPt, added[0]->FEndPt), 10) &&
                near(added[0]->FStartPt.x, added[0]->FEndPt.x),
            "two parts: one 10 mm cross line in the middle: " +
                (added.empty() ? std::string("-") : str(added[0]->FStartPt) + "-" + str(added[0]->FEndPt)));

    // A distance mark 10 mm along the first line from the click.
    typeToolKey(d, "m", "sbDistMarkLine", "tabTop_DistMarking");
    mark = d.topId();
    d.glide(d.at(w(10, 20)), d.at(w(10, 10)));
    d.shot("distance_mark_preview");
    d.click(d.at(w(10, 10)));
    added = d.addedSince(mark);
    d.check(added.size() == 1 && near(added[0]->FStartPt + added[0]->FEndPt, w(20, 10) * 2) &&
                near(distanceBetween(added[0]->FStartPt, added[0]->FEndPt), 5) &&
                near(added[0]->FStartPt.x, added[0]->FEndPt.x),
            "a 5 mm mark across the line 10 mm from the click: " +
                (added.empty() ? std::string("-") : str(added[0]->FStartPt) + "-" + str(added[0]->FEndPt)));
    d.shot("distance_mark_drawn");

    // A dimension of the square's top side; R and S switch its text and line while it is drawn.
    typeToolKey(d, "numbersign", "sbDimensionLine", "tabTop_Dimension");
    mark = d.topId();
    d.moveTo(d.at(w(50, 10), {2, -2}));
    d.click(d.at(w(50, 10), {2, -2}));
    d.glide(d.at(w(50, 10), {2, -2}), d.at(w(75, 10), {-2, -2}));
    d.shot("dimension_preview");
    d.key("r");
    d.key("s");
    d.check(e.controls.checked("chkDms_TextReverse") && d.latched("chkDms_TextReverse") &&
                e.controls.checked("chkDms_SingleLine") && d.latched("chkDms_SingleLine"),
            "R and S check \"Reverse Text\" and \"Single Line\" on the tab");
    d.shot("dimension_preview_reversed_single_line");
    d.key("r");
    d.key("s");
    d.check(!e.controls.checked("chkDms_TextReverse") && !d.latched("chkDms_TextReverse") &&
                !e.controls.checked("chkDms_SingleLine") && !d.latched("chkDms_SingleLine"),
            "R and S again uncheck them");
    d.check(e.activeToolButton() == "sbDimensionLine" && e.tool().clickedPoints().size() == 1,
            "the keys leave the tool and its first point alone");
    d.click(d.at(w(75, 10), {-2, -2}));
    added = d.addedSince(mark);
    const auto text = std::find_if(added.begin(), added.end(),
                                   [](const THW_Path* s) { return s->FShapeType == TShapeKind::Text; });
    const auto dimensionShapes = std::count_if(added.begin(), added.end(),
                                               [](const THW_Path* s) { return s->FIsDimensionLine; });
    d.check(text != added.end() && (*text)->FText == "25.0mm" && !(*text)->FData.isEmpty() &&
                dimensionShapes == static_cast<long>(added.size()) && added.size() == 5,
            "the dimension reads \"" + (text == added.end() ? std::string() : (*text)->FText) +
                "\" with two arrowed lines and two extension lines: " + std::to_string(added.size()) + " shapes");
    d.shot("dimension_drawn");
    d.key("ctrl+d");
    d.check(std::none_of(added.begin(), added.end(), [](const THW_Path* s) { return s->FSelected; }),
            "Ctrl+D lets the dimension go");
    d.shot("dimension_deselected");

    // Escape: the points go, then the tool, and in the select tool it comes back.
    typeToolKey(d, "b", "sbBezier", "Home");
    d.click(d.at(w(110, 75)));
    d.click(d.at(w(115, 70)));
    d.glide(d.at(w(115, 70)), d.at(w(125, 70)));
    d.key("Escape");
    d.check(e.activeToolButton() == "sbBezier" && e.tool().clickedPoints().empty(), "the first Escape drops the points");
    d.shot("escape_drops_the_points");
    d.key("Escape");
    checkTool(d, "sbSelect", "Home", "the second Escape");
    d.key("Escape");
    checkTool(d, "sbBezier", "Home", "Escape in the select tool");

    // One Ctrl+Z takes a whole rectangle away.
    typeToolKey(d, "r", "sbRect", "tabTop_Rect");
    mark = d.topId();
    const int before = static_cast<int>(e.PathList().Count());
    drawFigure(d, {w(100, 70), w(125, 85)}, "rectangle_preview");
    d.check(e.PathList().Count() == before + 4, "the rectangle is four lines");
    d.shot("rectangle_drawn");
    d.key("ctrl+z");
    d.check(e.PathList().Count() == before && d.addedSince(mark).empty(), "one Ctrl+Z takes all four away");
    d.shot("after_undo");
}

// The stitch tool's shapes lie right of the drawing tools' figures: a straight seam, a
// rectangle with rounded corners, a circle and a seam of two lines meeting at a bend.
const TPointF kStitchOrigin(400, 0);

TPointF st(float x, float y)
{
    return kStitchOrigin + TPointF(x, y);
}

const float kIronPitch = 4;  // Diamond 4mm
const TPointF kSeamStart = st(0, 5), kSeamEnd = st(60, 5);
const TPointF kBendStart = st(0, 20), kBend = st(40, 20), kBendEnd = st(72, 44);
const TPointF kCircleCentre = st(112, 75);
const float kCircleRadius = 18;
// The rounded rectangle: corners of radius 8 on (0, 55)-(80, 100).
const float kRoundX0 = 0, kRoundY0 = 55, kRoundX1 = 80, kRoundY1 = 100, kRoundR = 8;

// Added when the stitch part starts, as an opened file would bring them: in the project file
// they would change the view the window starts with, which the select part relies on.
void addStitchShapes(TEditor& e)
{
    const test::ShapeStyle fresh{.id = -1};
    const auto add = [&e](std::unique_ptr<THW_Path> s) { e.FDocument.addShape(std::move(s)); };
    add(test::line(kSeamStart, kSeamEnd, fresh));
    add(test::line(kBendStart, kBend, fresh));
    add(test::line(kBend, kBendEnd, fresh));
    const float x0 = kRoundX0, y0 = kRoundY0, x1 = kRoundX1, y1 = kRoundY1, r = kRoundR;
    add(test::line(st(x0 + r, y0), st(x1 - r, y0), fresh));
    add(test::arcBetween(st(x1 - r, y0 + r), st(x1 - r, y0), st(x1, y0 + r), 90, fresh));
    add(test::line(st(x1, y0 + r), st(x1, y1 - r), fresh));
    add(test::arcBetween(st(x1 - r, y1 - r), st(x1, y1 - r), st(x1 - r, y1), 90, fresh));
    add(test::line(st(x1 - r, y1), st(x0 + r, y1), fresh));
    add(test::arcBetween(st(x0 + r, y1 - r), st(x0 + r, y1), st(x0, y1 - r), 90, fresh));
    add(test::line(st(x0, y1 - r), st(x0, y0 + r), fresh));
    add(test::arcBetween(st(x0 + r, y0 + r), st(x0, y0 + r), st(x0 + r, y0), 90, fresh));
    add(test::circle(kCircleCentre, 2 * kCircleRadius, fresh));
    e.commit();
    e.requestRepaint();
}

std::vector<const THW_Path*> holes(const TEditor& e)
{
    std::vector<const THW_Path*> out;
    for (const auto& s : e.PathList())
        if (s->FShapeType == TShapeKind::Hole)
            out.push_back(s.get());
    return out;
}

std::vector<const THW_Path*> holesSince(const Driver& d, int id)
{
    std::vector<const THW_Path*> out;
    for (const THW_Path* s : d.addedSince(id))
        if (s->FShapeType == TShapeKind::Hole)
            out.push_back(s);
    return out;
}

std::string centres(const std::vector<const THW_Path*>& hs)
{
    std::string out;
    for (const THW_Path* h : hs)
        out += str(h->FCenter - kStitchOrigin) + " ";
    return out;
}

// The distance from p to the rounded rectangle's outline.
float offRoundedRectangle(TPointF p)
{
    const TPointF q = p - kStitchOrigin;
    const float cx = std::clamp(q.x, kRoundX0 + kRoundR, kRoundX1 - kRoundR);
    const float cy = std::clamp(q.y, kRoundY0 + kRoundR, kRoundY1 - kRoundR);
    const bool inCorner = (q.x < kRoundX0 + kRoundR || q.x > kRoundX1 - kRoundR) &&
                          (q.y < kRoundY0 + kRoundR || q.y > kRoundY1 - kRoundR);
    if (inCorner)
        return std::fabs(distanceBetween(q, {cx, cy}) - kRoundR);
    if (q.x < kRoundX0 + kRoundR || q.x > kRoundX1 - kRoundR)
        return std::fabs(q.x < cx ? q.x - kRoundX0 : q.x - kRoundX1);
    return std::fabs(q.y < cy ? q.y - kRoundY0 : q.y - kRoundY1);
}

// The outward (or inward) normal of the rounded rectangle's outline at p, a point on it.
TPointF roundedRectangleNormal(TPointF p)
{
    const TPointF q = p - kStitchOrigin;
    const TPointF corner(std::clamp(q.x, kRoundX0 + kRoundR, kRoundX1 - kRoundR),
                         std::clamp(q.y, kRoundY0 + kRoundR, kRoundY1 - kRoundR));
    const bool onArc = std::fabs(corner.x - q.x) > 1e-3f && std::fabs(corner.y - q.y) > 1e-3f;
    if (onArc)
        return unitVector(corner, q);
    return std::fabs(q.x - kRoundX0) < 1e-3f || std::fabs(q.x - kRoundX1) < 1e-3f ? TPointF(1, 0) : TPointF(0, 1);
}

// Each hole's blade runs along the seam: across the outline's normal, as far as the flattened
// curves allow (a few degrees).
template <class Normal>
bool alongOutline(const std::vector<const THW_Path*>& hs, Normal normal)
{
    constexpr float kDegree = 0.017453292f;
    for (const THW_Path* h : hs) {
        const float a = (h->FRotation + 90) * kDegree;
        const TPointF blade(std::cos(a), std::sin(a));
        const TPointF n = normal(h->FCenter);
        if (std::fabs(blade.x * n.x + blade.y * n.y) > std::sin(5 * kDegree)) {
            std::printf("       hole %d at %s turned %f\n", h->FID, str(h->FCenter - kStitchOrigin).c_str(),
                        h->FRotation);
            return false;
        }
    }
    return !hs.empty();
}

// The holes follow one another round a ring: from any of them the next links lead through all
// and back, and each hole's previous link points back.
bool ringLinked(const std::vector<const THW_Path*>& hs)
{
    if (hs.size() < 3)
        return false;
    const auto byId = [&hs](int id) -> const THW_Path* {
        for (const THW_Path* h : hs)
            if (h->FID == id)
                return h;
        return nullptr;
    };
    const THW_Path* at = hs.front();
    for (size_t i = 0; i < hs.size(); ++i) {
        const THW_Path* next = byId(at->FNextStitchID);
        if (!next || (i + 1 < hs.size() && next->FPrevStitchID != at->FID))
            return false;
        at = next;
    }
    return at == hs.front();
}

// Neighbours in the ring lie about a pitch apart.
std::pair<float, float> ringSpacing(const std::vector<const THW_Path*>& hs)
{
    float lo = 1e9f, hi = 0;
    for (const THW_Path* h : hs)
        for (const THW_Path* n : hs)
            if (n->FID == h->FNextStitchID) {
                const float gap = distanceBetween(h->FCenter, n->FCenter);
                lo = std::min(lo, gap);
                hi = std::max(hi, gap);
            }
    return {lo, hi};
}

// The tree item with that text, top level or child.
QTreeWidgetItem* ironItem(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

void runStitching(Driver& d, QTreeWidget* tree, QWidget* ironPanel)
{
    TEditor& e = d.editor();
    d.showWorld(st(-8, -6), 7);
    addStitchShapes(e);
    // The canvas takes the keyboard.
    d.click(d.at(st(100, 10)));
    if (!e.isSelectTool())
        d.key("Escape");
    d.check(ironPanel->isHidden(), "the iron panel is hidden while the select tool is on");

    // P: the stitch tab and the irons.
    typeToolKey(d, "p", "sbStitch", "tabTop_Pricking");
    d.check(!ironPanel->isHidden(), "the key p shows the iron panel");
    d.check(e.controls.checked("rbAutoPitchAdjust") && d.latched("rbAutoPitchAdjust"), "\"Auto Pitch\" is chosen");
    for (const TPointF p : {kSeamStart, kSeamEnd, kBendEnd, st(kRoundX1, kRoundY1), kCircleCentre + TPointF(18, 18)})
        if (!d.onCanvas(d.at(p)))
            d.check(false, "the stitch shapes: " + str(p) + " lies off the canvas");

    // The 5-blade Diamond 4mm iron, chosen with the pointer in the tree: a click on an iron opens
    // it (closing the one open) with its first child chosen, a click on a child chooses that.
    QTreeWidgetItem* french = ironItem(tree, QStringLiteral("French 4mm"));
    QTreeWidgetItem* diamond = ironItem(tree, QStringLiteral("Diamond 4mm"));
    QTreeWidgetItem* five = ironItem(tree, QStringLiteral("Diamond 4mm(5)"));
    d.check(french && diamond && five, "the tree lists \"French 4mm\", \"Diamond 4mm\" and \"Diamond 4mm(5)\"");
    if (!french || !diamond || !five)
        return;
    const auto clickItem = [&d, tree](QTreeWidgetItem* item) {
        tree->scrollToItem(item);
        runEventsFor(100);
        d.click(tree->viewport()->mapToGlobal(tree->visualItemRect(item).center()));
    };
    clickItem(french);
    d.check(french->isExpanded() && !diamond->isExpanded() && e.controls.text("tvPrickingIrons") == "French 4mm(1)",
            "a click on \"French 4mm\" opens it and chooses \"" + e.controls.text("tvPrickingIrons") + "\"");
    clickItem(diamond);
    d.check(diamond->isExpanded() && !french->isExpanded() && e.controls.text("tvPrickingIrons") == "Diamond 4mm(1)",
            "a click on \"Diamond 4mm\" opens it and chooses \"" + e.controls.text("tvPrickingIrons") + "\"");
    clickItem(five);
    d.check(e.FSelectedNumOfBlades == 5 && e.controls.text("tvPrickingIrons") == "Diamond 4mm(5)" &&
                tree->currentItem() == five,
            "a click on \"Diamond 4mm(5)\" chooses it: " + std::to_string(e.FSelectedNumOfBlades) + " blades, \"" +
                e.controls.text("tvPrickingIrons") + "\"");
    d.check(e.controls.number("nbFixedPitchLen") == kIronPitch,
            "the working pitch is the iron's: " + std::to_string(e.controls.number("nbFixedPitchLen")));
    d.check(e.activeToolButton() == "sbStitch" && d.focused() == "pbox",
            "the stitch tool stays on and the canvas keeps the keyboard: \"" + d.focused() + "\"");
    d.shot("stitch_tab_and_iron_tree");
    const auto* tool = dynamic_cast<const TStitchTool*>(&e.tool());
    const auto step = [&e]() {
        const auto* t = dynamic_cast<const TStitchTool*>(&e.tool());
        return t ? t->step() : TStitchTool::Step::Idle;
    };
    d.check(tool != nullptr, "the stitch tool is the editor's tool");

    // A row from the seam's start: the first press, with the iron's reach and holes previewed.
    // The view comes closer, as the user would zoom in to see the holes.
    d.showWorld(st(-6, -12), 16);
    d.moveTo(d.at(kSeamStart, {2, -2}));
    d.check(e.FView.FStickyExists && e.FView.FStickyPoint == kSeamStart, "the snap marker catches the seam's start");
    d.click(d.at(kSeamStart, {2, -2}));
    d.check(step() == TStitchTool::Step::Origin, "a click on the seam's start starts a row");
    const TPointF firstOffer = kSeamStart + TPointF(kIronPitch, 0);
    d.check(tool->candidates().size() == 1 &&
                near(tool->candidates().front(), firstOffer, 1e-2f),
            "one point is offered, a pitch along the seam: " +
                (tool->candidates().empty() ? std::string("-")
                                                            : str(tool->candidates().front())));
    d.glide(d.at(kSeamStart, {2, -2}), d.at(st(14, 5), {0, 1}));
    d.check(holes(e).empty(), "moving only previews");
    d.shot("stitch_first_press_preview");
    d.moveTo(d.at(firstOffer, {1, 2}));
    d.check(e.FView.FStickyExists && near(e.FView.FStickyPoint, firstOffer, 1e-2f),
            "the snap marker sits on the offered point: " + str(e.FView.FStickyPoint));
    d.shot("stitch_offered_point_snap_marker");
    int mark = d.topId();
    d.click(d.at(firstOffer, {1, 2}));
    auto made = holesSince(d, mark);
    bool along = made.size() == 5;
    for (size_t i = 0; along && i < made.size(); ++i)
        along = near(made[i]->FCenter, kSeamStart + TPointF(kIronPitch * static_cast<float>(i), 0), 1e-3f) &&
                near(made[i]->FRotation, -90, 1e-3f) && made[i]->FStitchType == "D";
    d.check(along, "the first press makes 5 diamond holes from the start, 4 mm apart, turned along the seam: " +
                       centres(made));
    d.check(made.size() == 5 && made[1]->FPrevStitchID == made[0]->FID && made[3]->FNextStitchID == made[4]->FID,
            "the press's holes follow one another");

    // Shift+click on the next offered point: the iron's first blade rests in the last hole and
    // the hole after it is left out.
    const TPointF nextOffer = kSeamStart + TPointF(5 * kIronPitch, 0);
    d.xdotool({"keydown", "shift"});
    d.glide(d.at(st(16, 5), {0, 1}), d.at(nextOffer, {-1, 1}));
    d.check(e.FView.FStickyExists && near(e.FView.FStickyPoint, nextOffer, 1e-2f),
            "the next offered point catches the pointer: " + str(e.FView.FStickyPoint));
    d.shot("stitch_second_press_preview_with_shift");
    mark = d.topId();
    d.click(d.at(nextOffer, {-1, 1}));
    d.xdotool({"keyup", "shift"});
    made = holesSince(d, mark);
    along = made.size() == 3;
    for (size_t i = 0; along && i < made.size(); ++i)
        along = near(made[i]->FCenter, kSeamStart + TPointF(kIronPitch * static_cast<float>(6 + i), 0), 1e-3f);
    d.check(along, "Shift+click presses 4 blades on, the first left out: " + centres(made));
    d.check(holes(e).size() == 8, "8 holes in all: " + std::to_string(holes(e).size()));
    d.shot("stitch_row_pressed");
    d.key("Escape");
    d.check(step() == TStitchTool::Step::Idle && e.activeToolButton() == "sbStitch" &&
                tool->candidates().empty(),
            "Escape ends the row and keeps the tool");

    // A click on the rounded rectangle's top side pricks it all round.
    d.showWorld(st(-6, 48), 12);
    const TPointF onTop = st(40, kRoundY0);
    mark = d.topId();
    d.moveTo(d.at(onTop, {0, 1}));
    d.shot("stitch_before_pricking_outline");
    d.click(d.at(onTop, {0, 1}));
    made = holesSince(d, mark);
    float worst = 0;
    for (const THW_Path* h : made)
        worst = std::max(worst, offRoundedRectangle(h->FCenter));
    const auto [closest, widest] = ringSpacing(made);
    // 236.3 mm round: about 59 pitches.
    d.check(made.size() >= 58 && made.size() <= 64 && worst < 0.01f,
            std::to_string(made.size()) + " holes lie on the outline, the farthest " + std::to_string(worst) +
                " mm off");
    d.check(!made.empty() && near(made.front()->FCenter, st(kRoundX0 + kRoundR, kRoundY0), 1e-3f),
            "the first hole is on the clicked side's start: " +
                (made.empty() ? std::string("-") : str(made.front()->FCenter)));
    d.check(ringLinked(made), "the holes are linked in a ring");
    d.check(alongOutline(made, roundedRectangleNormal), "each hole's blade runs along the outline");
    d.check(closest > 3.5f && widest < 4.5f,
            "neighbours lie " + std::to_string(closest) + " to " + std::to_string(widest) + " mm apart");
    checkTool(d, "sbSelect", "Home", "the pricking");
    d.check(d.label("lblNumOfStitches") == "# of Pricked Holes:" + std::to_string(made.size()) + "  ",
            "lblNumOfStitches shows \"" + d.label("lblNumOfStitches") + "\"");
    d.check(d.label("lblLength").starts_with("Auto pitch: ") && d.label("lblLength").ends_with("mm  "),
            "lblLength shows \"" + d.label("lblLength") + "\"");
    d.moveTo(d.at(st(72, 64)));
    d.shot("stitch_rounded_rectangle_pricked");
    d.key("ctrl+z");
    d.check(holesSince(d, mark).empty() && holes(e).size() == 8, "one Ctrl+Z takes the whole pricking away");

    // The circle, pricked all round from its first point.
    d.showWorld(st(64, 45), 12);
    typeToolKey(d, "p", "sbStitch", "tabTop_Pricking");
    mark = d.topId();
    d.click(d.at(kCircleCentre + TPointF(0, -kCircleRadius), {0, 1}));
    made = holesSince(d, mark);
    worst = 0;
    for (const THW_Path* h : made)
        worst = std::max(worst, std::fabs(distanceBetween(h->FCenter, kCircleCentre) - kCircleRadius));
    // 113.1 mm round: about 28 pitches.
    d.check(made.size() >= 27 && made.size() <= 30 && worst < 0.01f && ringLinked(made),
            "the circle gets " + std::to_string(made.size()) + " holes in a ring on it, the farthest " +
                std::to_string(worst) + " mm off");
    d.check(alongOutline(made, [](TPointF p) { return unitVector(kCircleCentre, p); }),
            "each hole's blade runs along the circle");
    d.moveTo(d.at(kCircleCentre));
    d.shot("stitch_circle_pricked");

    // A walk along the bent seam to its far end with the fixed pitch.
    d.showWorld(st(-6, 8), 14);
    typeToolKey(d, "p", "sbStitch", "tabTop_Pricking");
    d.click(d.centreOf("rbFixedPitch"));
    d.check(e.controls.checked("rbFixedPitch") && d.latched("rbFixedPitch"), "a click chooses \"Fixed Pitch:\"");
    mark = d.topId();
    d.click(d.at(kBendStart, {2, 2}));
    d.check(step() == TStitchTool::Step::Origin, "a click on the bent seam's start starts a row");
    d.glide(d.at(kBendStart, {2, 2}), d.at(kBendEnd, {-2, 1}));
    d.check(e.FView.FStickyExists && e.FView.FStickyPoint == kBendEnd, "the snap marker catches the far end");
    d.shot("stitch_route_preview");
    d.click(d.at(kBendEnd, {-2, 1}));
    made = holesSince(d, mark);
    // 40 + 40 mm: 21 holes 4 mm apart, round the bend.
    d.check(made.size() == 21 && near(made.front()->FCenter, kBendStart, 1e-3f) &&
                near(made.back()->FCenter, kBendEnd, 1e-2f),
            std::to_string(made.size()) + " holes from the start to the clicked end: last at " +
                (made.empty() ? std::string("-") : str(made.back()->FCenter)));
    bool turned = !made.empty();
    for (const THW_Path* h : made)
        turned = turned && (h->FCenter.x <= kBend.x + 1e-3f ? near(h->FRotation, -90, 1e-2f)
                                                             : near(h->FRotation, -53.1301f, 1e-2f));
    d.check(turned, "each hole is turned along its line");
    d.check(step() == TStitchTool::Step::Idle, "the walk ends the row");
    d.check(d.label("lblNumOfStitches") == "# of Pricked Holes:21  ",
            "lblNumOfStitches shows \"" + d.label("lblNumOfStitches") + "\"");
    d.check(d.label("lblLength") == "Estimated best pitch: 4.000mm  ",
            "lblLength shows \"" + d.label("lblLength") + "\"");
    d.moveTo(d.at(st(60, 25)));
    d.shot("stitch_route_walked");

    // The simulator over all of it: one F6 press reaches it by its shortcut and the key
    // handler alike and still turns it on once.
    typeToolKey(d, "a", "sbSelect", "Home");
    d.showWorld(st(-6, -4), 8);
    // A click on nothing empties the selection: + and - are then the thread's.
    d.click(d.at(st(-3, -2)));
    d.key("F6");
    d.check(e.FOptions.FShowStitchPattern && d.latched("chkShowStitchPattern"),
            "F6 turns the stitching simulator on and ticks \"Show Stitches:\"");
    d.key("plus");
    d.check(e.FOptions.FStitchThickness == 4, "+ widens the thread to " + std::to_string(e.FOptions.FStitchThickness));
    d.moveTo(d.at(st(60, 50)));
    d.shot("stitch_simulator");
    d.key("equal");
    d.check(d.latched("chkShowOddStitches") && !d.latched("chkShowEvenStitches"), "= leaves the odd stitches alone");
    d.shot("stitch_simulator_odd_only");
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv)
{
    const std::string part = argc == 3 ? argv[2] : "";
    if (argc < 2 || argc > 3 || !(part.empty() || part == "select" || part == "draw" || part == "stitch")) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER [select|draw|stitch]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    hw::setApplicationIdentity();
    QTemporaryDir data;
    const auto paths = hw::resolveAppPaths(data.filePath(QStringLiteral("data")).toStdString());
    const std::filesystem::path project = data.filePath(QStringLiteral("gestures.hwc")).toStdString();
    if (!data.isValid() || !paths || !hw::writeGestureProject(project)) {
        std::fprintf(stderr, "hw_gesture_screenshots: cannot set up the data folder\n");
        return 1;
    }
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    hw::TStartupArgs args;
    args.systemLanguage = "en";
    args.projectFile = project;
    args.fontFamilies = hw::QtTextLayout().fontFamilies();

    hw::TSilentDialogs dialogs;
    hw::TfrmHide window(*paths, dialogs, args);
    if (!window.startupStatus()) {
        std::fprintf(stderr, "hw_gesture_screenshots: %s\n", window.startupStatus().error().c_str());
        return 1;
    }
    window.resize(1600, 1000);
    window.show();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000 && !(window.windowHandle() && window.windowHandle()->isExposed()))
        hw::runEventsFor(20);
    hw::runEventsFor(500);

    hw::Driver driver(window, QString::fromLocal8Bit(argv[1]));
    if (part.empty() || part == "select")
        hw::run(driver);
    if (part.empty() || part == "draw")
        hw::runDrawing(driver);
    if (part.empty() || part == "stitch")
        hw::runStitching(driver, window.findChild<QTreeWidget*>(QStringLiteral("tvPrickingIrons")),
                         window.findChild<QWidget*>(QStringLiteral("pcSideBar")));
    std::printf("%d failed\n", driver.failures());
    return driver.failures() == 0 ? 0 : 1;
}

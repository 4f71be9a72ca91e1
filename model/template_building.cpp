/*
 * Turns a selection of shapes into the path text of one template shape. templatePathText splits
 * the selection by group id, and consume walks each group: chainHead finds where a chain of
 * touching open curves begins, continuation follows it end to end, and shapeToPathText writes each
 * shape as M, L and C commands, with a move only at the start of a chain. Shapes are reversed in
 * place along the way so each starts where the one before ended. buildTemplate loads the text into
 * a new shape of kind Other and can move its boundary's top-left to the origin.
 */
#include "model/template_building.h"

#include <algorithm>
#include <map>

#include "common/number_format.h"
#include "model/ellipse_beziers.h"
#include "model/geometry.h"
#include "model/hw_path.h"

namespace hw {

namespace {

std::string pointText(TPointF p)
{
    // Four decimals each, written as "x,y".
    return formatFixed(p.x, 4) + "," + formatFixed(p.y, 4);
}

std::string moveText(TPointF p)
{
    return "M" + pointText(p) + " ";
}

std::string curveText(TPointF c1, TPointF c2, TPointF end)
{
    return "C" + pointText(c1) + " " + pointText(c2) + " " + pointText(end) + " ";
}

// A dimension line is a note on the drawing, not part of the outline.
bool joins(const THW_Path& s)
{
    return isOpenCurve(s.FShapeType) && !s.FIsDimensionLine;
}

bool samePen(const THW_Path& a, const THW_Path& b)
{
    return a.FColor == b.FColor && a.FThickness == b.FThickness && a.FDash == b.FDash;
}

bool near(TPointF a, TPointF b)
{
    return distanceBetween(a, b) < kTemplateJoinDistance;
}

// The first shape of the chain `from` belongs to: walks backwards over shapes of its pen that end
// at the current start, turning round those that run the other way.
THW_Path* chainHead(const std::vector<THW_Path*>& list, THW_Path* from)
{
    if (!joins(*from))
        return from;
    // Without the visited list, a closed loop of shapes would be walked round forever.
    std::vector<const THW_Path*> visited{from};
    THW_Path* x = from;
    for (;;) {
        const auto y = std::find_if(list.begin(), list.end(), [&](const THW_Path* s) {
            return joins(*s) && std::find(visited.begin(), visited.end(), s) == visited.end() && samePen(*s, *x) &&
                   (near(s->FStartPt, x->FStartPt) || near(s->FEndPt, x->FStartPt));
        });
        if (y == list.end())
            return x;
        // The found shape is turned round when its end lies farther from x's start than its own
        // start does, so that afterwards its end meets x's start.
        if (distanceBetween((*y)->FEndPt, x->FStartPt) > distanceBetween((*y)->FStartPt, x->FStartPt))
            (*y)->reversePath();
        visited.push_back(*y);
        x = *y;
    }
}

// The shape that carries on from the end of `x`, turned round when it runs the other way.
THW_Path* continuation(const std::vector<THW_Path*>& list, const THW_Path& x)
{
    if (!joins(x))
        return nullptr;
    const auto next = std::find_if(list.begin(), list.end(), [&](const THW_Path* s) {
        // Shapes already written have been erased from the list by consume, so the search never
        // finds the shape before x.
        return s != &x && joins(*s) && (near(s->FStartPt, x.FEndPt) || near(s->FEndPt, x.FEndPt));
    });
    if (next == list.end())
        return nullptr;
    if (distanceBetween((*next)->FStartPt, x.FEndPt) > distanceBetween((*next)->FEndPt, x.FEndPt))
        (*next)->reversePath();
    return *next;
}

// Per group (by group id), then the ungrouped shapes; empty lists left out.
std::vector<std::vector<THW_Path*>> subLists(const std::vector<THW_Path*>& shapes)
{
    std::map<int, std::vector<THW_Path*>> groups;
    std::vector<THW_Path*> rest;
    for (THW_Path* s : shapes)
        (s->FGroupID != 0 ? groups[s->FGroupID] : rest).push_back(s);
    std::vector<std::vector<THW_Path*>> lists;
    for (auto& [id, members] : groups)
        lists.push_back(std::move(members));
    if (!rest.empty())
        lists.push_back(std::move(rest));
    return lists;
}

// Takes the sub-list apart figure by figure; the shapes used are appended to `used`.
void consume(std::vector<THW_Path*> list, bool close, std::vector<std::string>& items, std::vector<THW_Path*>& used)
{
    // The shape that continues the open chain, handled on the next round instead of going back to
    // the front of the list.
    THW_Path* carried = nullptr;
    std::string chain;
    bool open = false;
    TPointF chainStart;
    while (!list.empty()) {
        THW_Path* current = carried;
        if (!current) {
            THW_Path* first = list.front();
            // Such shapes are dropped without being added to `used`.
            if (first->FShapeType == TShapeKind::Other || first->FIsDimensionLine) {
                list.erase(list.begin());
                continue;
            }
            current = chainHead(list, first);
            chainStart = current->FStartPt;
        }
        THW_Path* next = continuation(list, *current);
        const bool chainable = isOpenCurve(current->FShapeType) || current->FShapeType == TShapeKind::Ellipse;
        // A shape stands alone, with its own move, when it cannot chain or when no chain is open
        // and nothing carries on from it: a lone line gives "M… L… ".
        if ((!open && !next) || !chainable) {
            // A text without glyphs has no outline to give.
            if (std::string own = shapeToPathText(*current, false, close); !own.empty())
                items.push_back(std::move(own));
        } else {
            // The first piece of a chain is written with open false and so starts with a move;
            // later pieces continue without one.
            chain += shapeToPathText(*current, open, close);
            open = next != nullptr;
            if (!open) {
                // The z is added only when the chain ends within the join distance of where it
                // began.
                if (close && distanceBetween(chainStart, current->FEndPt) < kTemplateJoinDistance)
                    chain += "z";
                items.push_back(std::move(chain));
                chain.clear();
            }
        }
        // The next shape stays in the list until its own round comes.
        list.erase(std::find(list.begin(), list.end(), current));
        used.push_back(current);
        carried = next;
    }
}

} // namespace

std::string shapeToPathText(const THW_Path& shape, bool continuing, bool close)
{
    std::string text;
    switch (shape.FShapeType) {
    case TShapeKind::Bezier:
        if (!continuing)
            text += moveText(shape.FStartPt);
        text += curveText(shape.FBezierCp1, shape.FBezierCp2, shape.FEndPt);
        return text;
    case TShapeKind::Line:
        if (!continuing)
            text += moveText(shape.FStartPt);
        text += "L" + pointText(shape.FEndPt) + " ";
        return text;
    case TShapeKind::Arc: {
        std::unique_ptr<THW_Path> copy = shape.createCopy();
        // The pieces splitArc returns come first and the copy, as splitArc leaves it, last; each
        // becomes a single cubic.
        std::vector<std::unique_ptr<THW_Path>> pieces = copy->splitArc();
        pieces.push_back(std::move(copy));
        for (size_t i = 0; i < pieces.size(); ++i) {
            THW_Path& piece = *pieces[i];
            piece.convertArcToBezier();
            if (i == 0 && !continuing)
                text += moveText(piece.FStartPt);
            text += curveText(piece.FBezierCp1, piece.FBezierCp2, piece.FEndPt);
        }
        return text;
    }
    case TShapeKind::Ellipse: {
        // A non-circular ellipse falls through to its stored path data.
        if (!isCircleShape(shape))
            break;
        const TPointF radius(shape.FWidth / 2, shape.FHeight / 2);
        const TPointF centre = shape.FCenter;
        TPointF start = centre - TPointF(radius.x, 0);
        if (!continuing)
            text += moveText(start);
        // Left, top, right, bottom: clockwise on the screen.
        for (int quarter = 0; quarter < 4; ++quarter) {
            // Each quarter starts where the last ended, so after four rotations the end is back at
            // the left point and the circle is closed.
            const TPointF end = rotatePointAround(start, centre, 90);
            THW_Path piece(shape.FPaletteIndex, shape.FColor, shape.FThickness, shape.FDash, 0);
            piece.drawArcPath(centre, radius, start, end, 90);
            piece.convertArcToBezier();
            text += curveText(piece.FBezierCp1, piece.FBezierCp2, piece.FEndPt);
            start = end;
        }
        // Unlike a chain, a circle's z depends only on `close`.
        if (close)
            text += "z ";
        return text;
    }
    case TShapeKind::Dot:
    case TShapeKind::Hole:
    case TShapeKind::Text:
    case TShapeKind::Other:
        break;
    }
    // Dots, holes, texts, other shapes and non-circular ellipses give their stored path data
    // unchanged.
    return shape.FData.Data();
}

std::optional<std::string> templatePathText(std::vector<THW_Path*>& shapes, bool close)
{
    std::vector<std::vector<THW_Path*>> lists = subLists(shapes);
    // The caller's vector is refilled by consume with the shapes used, in output order; shapes
    // consume drops are no longer in it.
    shapes.clear();
    std::vector<std::string> items;
    for (auto& list : lists)
        consume(std::move(list), close, items, shapes);
    // No output at all gives no text, and buildTemplate then makes no shape.
    if (items.empty())
        return std::nullopt;
    std::string text;
    for (const std::string& item : items) {
        // Items are joined by single spaces.
        if (!text.empty())
            text += " ";
        text += item;
    }
    return text;
}

std::unique_ptr<THW_Path> buildTemplate(std::vector<THW_Path*>& shapes, bool moveToOrigin, bool close,
                                        const TShapeMaker& newShape)
{
    const std::optional<std::string> text = templatePathText(shapes, close);
    if (!text)
        return nullptr;
    std::unique_ptr<THW_Path> t = newShape();
    t->FShapeType = TShapeKind::Other;
    // Text the path data refuses leaves no template; the new shape is discarded.
    if (!t->FData.SetData(*text))
        return nullptr;
    // The boundary is reset and computed afresh from the new data before it is read.
    t->resetBoundary();
    t->cleanPathData();
    t->getBoundary(true);
    if (moveToOrigin) {
        const TPointF topLeft = t->boundary().topLeft();
        t->FData.Translate(-topLeft.x, -topLeft.y);
        // Recomputed again so the boundary matches the moved data.
        t->resetBoundary();
        t->getBoundary(true);
    }
    return t;
}

} // namespace hw

#include "exchange/shape_export.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "canvas/draw_pallet.h"
#include "common/atomic_file.h"
#include "common/text_list.h"
#include "exchange/dxf_r14_writer.h"
#include "exchange/dxf_shape_writer.h"
#include "exchange/svg_writer.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/shape_list.h"

namespace hw {

namespace {

// Ends closer than this belong to one outline.
constexpr float kJoinDistance = 0.2f;

using ShapeRefs = std::vector<THW_Path*>;

bool joinableType(const THW_Path& s)
{
    return s.FShapeType == kShapeLine || s.FShapeType == kShapeBezier || s.FShapeType == kShapeArc;
}

bool near(TPointF a, TPointF b)
{
    return distanceBetween(a, b) < kJoinDistance;
}

bool samePen(const THW_Path& a, const THW_Path& b)
{
    return a.FColor == b.FColor && a.FThickness == b.FThickness && a.FDash == b.FDash;
}

// Every control point, and the drawn points of everything but lines.
TRectF shapesBounds(const ShapeRefs& shapes)
{
    bool any = false;
    TRectF r;
    const auto extend = [&](TPointF p) {
        if (!any) {
            r = TRectF(p, p);
            any = true;
            return;
        }
        r.Left = std::min(r.Left, p.x);
        r.Top = std::min(r.Top, p.y);
        r.Right = std::max(r.Right, p.x);
        r.Bottom = std::max(r.Bottom, p.y);
    };
    for (THW_Path* s : shapes) {
        for (TPointF p : s->getControlPoints(false, false, false))
            extend(p);
        if (s->FShapeType == kShapeLine)
            continue;
        for (const TPathPoint& p : s->FData.points())
            if (p.Kind == TPathPointKind::LineTo || p.Kind == TPathPointKind::CurveTo)
                extend(p.Point);
    }
    return r;
}

class ShapeExporter {
public:
    ShapeExporter(const TShapeExportSettings& settings, TShapeExportFormat format, const TRectF& bounds)
        : settings_(settings), format_(format)
    {
        if (format_ == TShapeExportFormat::SVG)
            svg_ = std::make_unique<TSvgDocument>(bounds);
        else if (settings_.dxfR14)
            r14_ = std::make_unique<TDXFR14Writer>();
        else
            appendDxfR12Header(r12_);
    }

    void writeSubList(ShapeRefs& list);

    int count() const { return count_; }
    std::string bytes();

private:
    // Text, dimension lines and templates the user left out are never written, not even as
    // part of a joined outline.
    bool wanted(const THW_Path& s) const
    {
        if (s.FShapeType == kShapeOther)
            return settings_.includeTemplates;
        if (s.FShapeType == kShapeText || s.FIsDimensionLine)
            return settings_.includeText;
        return true;
    }
    bool joins(const THW_Path& a, const THW_Path& b) const
    {
        return joinableType(b) && wanted(b) && a.FPalletIndex == b.FPalletIndex;
    }

    THW_Path* walkBack(const ShapeRefs& list, THW_Path* from) const;
    THW_Path* findContinuation(const ShapeRefs& list, THW_Path* current) const;
    void writeAlone(THW_Path& shape);
    void writeDxf(const THW_Path& shape);
    void closePath(const THW_Path& last);

    const TShapeExportSettings& settings_;
    TShapeExportFormat format_;
    std::unique_ptr<TSvgDocument> svg_;
    std::unique_ptr<TDXFR14Writer> r14_;
    std::vector<std::string> r12_;
    int count_ = 0;
    bool pathOpen_ = false;
    std::string pathText_;
};

THW_Path* ShapeExporter::walkBack(const ShapeRefs& list, THW_Path* from) const
{
    std::set<const THW_Path*> visited{from};
    THW_Path* examined = from;
    for (;;) {
        THW_Path* found = nullptr;
        for (THW_Path* s : list) {
            if (visited.count(s) || !joins(*examined, *s) || !samePen(*examined, *s))
                continue;
            if (near(s->FStartPt, examined->FStartPt) || near(s->FEndPt, examined->FStartPt)) {
                found = s;
                break;
            }
        }
        if (!found)
            return examined;
        if (distanceBetween(found->FEndPt, examined->FStartPt) > distanceBetween(found->FStartPt, examined->FStartPt))
            found->reversePath();
        visited.insert(found);
        examined = found;
    }
}

THW_Path* ShapeExporter::findContinuation(const ShapeRefs& list, THW_Path* current) const
{
    if (!joinableType(*current))
        return nullptr;
    const TPointF end = current->FEndPt;
    for (THW_Path* s : list) {
        if (s == current || !joins(*current, *s))
            continue;
        if (near(s->FStartPt, end) || near(s->FEndPt, end)) {
            if (distanceBetween(s->FStartPt, end) > distanceBetween(s->FEndPt, end))
                s->reversePath();
            return s;
        }
    }
    return nullptr;
}

void ShapeExporter::writeDxf(const THW_Path& shape)
{
    addToDXF(shape, r14_ ? nullptr : &r12_, r14_.get(), settings_.holesAsDots, settings_.dotRadius, kDxfR12Layer,
             settings_.dxfInvertY);
}

void ShapeExporter::writeAlone(THW_Path& shape)
{
    const TAlphaColor ownColor = shape.FColor;
    if (shape.FShapeType == kShapeHole)
        shape.FColor = settings_.stitchingHoleColor;
    if (svg_)
        addToSVG(shape, svg_->group(), settings_.holesAsDots, settings_.dotRadius);
    else
        writeDxf(shape);
    shape.FColor = ownColor;
    ++count_;
}

void ShapeExporter::closePath(const THW_Path& last)
{
    pugi::xml_node path = svg_->group().append_child("path");
    path.append_attribute("d").set_value(pathText_.c_str());
    path.append_attribute("fill").set_value("none");
    setDashArrayForSVG(last, path);
    setSvgStroke(path, last.FColor, svgHexColor(last.FColor), last.FThickness);
}

void ShapeExporter::writeSubList(ShapeRefs& list)
{
    THW_Path* continuation = nullptr;
    while (!list.empty()) {
        THW_Path* current = continuation;
        continuation = nullptr;
        if (!current) {
            THW_Path* first = list.front();
            if (!wanted(*first)) {
                list.erase(list.begin());
                continue;
            }
            current = joinableType(*first) ? walkBack(list, first) : first;
        }

        continuation = findContinuation(list, current);
        if (!joinableType(*current) || (!pathOpen_ && !continuation)) {
            writeAlone(*current);
        } else {
            if (svg_)
                pathText_ += ToSVG_path(*current, pathOpen_);
            else
                writeDxf(*current);  // DXF has no joined paths
            ++count_;
            pathOpen_ = true;
            if (!continuation) {
                if (svg_)
                    closePath(*current);
                pathText_.clear();
                pathOpen_ = false;
            }
        }
        list.erase(std::find(list.begin(), list.end(), current));
    }
}

std::string ShapeExporter::bytes()
{
    if (svg_)
        return svg_->text();
    if (r14_) {
        // Names and numbers only: nothing that could hold a line break.
        return textListBytes(r14_->fileLines()).value();
    }
    appendDxfR12Footer(r12_);
    return textListBytes(r12_).value();
}

}  // namespace

TExportedShapes exportShapesToBytes(TShapeList& doc, const TLinePalette& palette, TShapeExportFormat format,
                                    const TShapeExportSettings& settings)
{
    ShapeRefs candidates;
    for (const auto& owned : doc) {
        THW_Path& s = *owned;
        s.FExportStrokeDashToSVG = !settings.withoutStrokeDash;
        if (s.FIsDimensionLine && !settings.dimensionLinesShown)
            continue;
        if (settings.skipHiddenLineTypes && !palette.isShapeVisible(s))
            continue;
        if (!doc.layerVisible(s.FLayerID))
            continue;
        if (settings.onlySelected && !s.FSelected)
            continue;
        candidates.push_back(&s);
    }
    if (candidates.empty())
        return {};

    ShapeExporter exporter(settings, format, shapesBounds(candidates));

    // Groups first, in the order they first appear in the document; ungrouped shapes last.
    std::vector<int> groupIds;
    for (const auto& s : doc)
        if (s->FGroupID >= 1 && std::find(groupIds.begin(), groupIds.end(), s->FGroupID) == groupIds.end())
            groupIds.push_back(s->FGroupID);
    std::vector<ShapeRefs> subLists;
    for (int id : groupIds) {
        ShapeRefs members;
        std::erase_if(candidates, [&](THW_Path* s) {
            if (s->FGroupID != id)
                return false;
            members.push_back(s);
            return true;
        });
        if (!members.empty())
            subLists.push_back(std::move(members));
    }
    if (!candidates.empty())
        subLists.push_back(std::move(candidates));

    for (ShapeRefs& list : subLists)
        exporter.writeSubList(list);

    if (exporter.count() == 0)
        return {};
    return {exporter.count(), exporter.bytes()};
}

Result<int> exportShapes(TShapeList& doc, const TLinePalette& palette, const std::filesystem::path& fileName,
                         TShapeExportFormat format, const TShapeExportSettings& settings)
{
    TExportedShapes out = exportShapesToBytes(doc, palette, format, settings);
    if (out.count == 0)
        return 0;
    if (Status written = writeFileAtomically(fileName, out.bytes); !written)
        return Failure{written.error()};
    return out.count;
}

}  // namespace hw

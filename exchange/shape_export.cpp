/*
 * Picks the document's shapes for SVG or DXF export, splits them into sub-lists by group, and
 * writes each sub-list through ShapeExporter into one file held in memory. The exporter picks its
 * target once, at construction: an SVG document sized to the candidates' bounds, an R14 writer, or
 * R12 text lines that start with a header. writeSubList follows the order from planJoinedOutlines,
 * gathering chained SVG shapes into one path text that is closed when a step no longer joins.
 * bytes comes last, after every sub-list, because for R12 it appends the footer.
 */
#include "exchange/shape_export.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "common/atomic_file.h"
#include "common/text_list.h"
#include "exchange/dxf_r14_writer.h"
#include "exchange/dxf_shape_writer.h"
#include "exchange/shape_joining.h"
#include "exchange/svg_writer.h"
#include "model/draw_palette.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/shape_list.h"

namespace hw {

namespace {

using ShapeRefs = std::vector<THW_Path*>;

// Every control point, and the drawn points of everything but lines.
TRectF shapesBounds(const ShapeRefs& shapes)
{
    TPointBounds bounds;
    for (THW_Path* s : shapes) {
        for (TPointF p : s->getControlPoints(false, false, false))
            bounds.add(p);
        if (s->FShapeType == TShapeKind::Line)
            continue;
        for (const TPathPoint& p : s->FData.points())
            if (p.Kind == TPathPointKind::LineTo || p.Kind == TPathPointKind::CurveTo)
                bounds.add(p.Point);
    }
    return bounds.rect();
}

class ShapeExporter {
public:
    ShapeExporter(const TShapeExportSettings& settings, TShapeExportFormat format, const TRectF& bounds)
        : settings_(settings), format_(format)
    {
        // Only one of svg_, r14_ and r12_ is ever filled, and the later methods test svg_ and r14_
        // to find out which one it is.
        if (format_ == TShapeExportFormat::SVG)
            svg_ = std::make_unique<TSvgDocument>(bounds);
        else if (settings_.dxfR14)
            r14_ = std::make_unique<TDXFR14Writer>();
        else
            appendDxfR12Header(r12_);
    }

    void writeSubList(const ShapeRefs& list);

    int count() const { return count_; }
    std::string bytes();

private:
    // Text, dimension lines and templates the user left out are never written, not even as
    // part of a joined outline.
    bool wanted(const THW_Path& s) const
    {
        if (s.FShapeType == TShapeKind::Other)
            return settings_.includeTemplates;
        if (s.FShapeType == TShapeKind::Text || s.FIsDimensionLine)
            return settings_.includeText;
        return true;
    }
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

void ShapeExporter::writeDxf(const THW_Path& shape)
{
    // Exactly one of the two targets is passed non-null: the R12 line list when there is no R14
    // writer, otherwise the R14 writer.
    addToDXF(shape, r14_ ? nullptr : &r12_, r14_.get(), settings_.holesAsDots, settings_.dotRadius, kDxfR12Layer,
             settings_.dxfInvertY);
}

void ShapeExporter::writeAlone(THW_Path& shape)
{
    // The hole colour is swapped in only for this one write and restored afterwards, so the
    // document keeps the shape's own colour.
    const TAlphaColor ownColor = shape.FColor;
    if (shape.FShapeType == TShapeKind::Hole)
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
    // The whole joined outline becomes one unfilled path, and its dash and stroke come from the
    // chain's last shape.
    pugi::xml_node path = svg_->group().append_child("path");
    path.append_attribute("d").set_value(pathText_.c_str());
    path.append_attribute("fill").set_value("none");
    setDashArrayForSVG(last, path);
    setSvgStroke(path, last.FColor, svgHexColor(last.FColor), last.FThickness);
}

void ShapeExporter::writeSubList(const ShapeRefs& list)
{
    const auto isWanted = [this](const THW_Path& s) { return wanted(s); };
    for (const TJoinStep& step : planJoinedOutlines(list, isWanted, settings_.onUnfinishedReversal)) {
        THW_Path& current = *step.shape;
        // A shape that cannot join, or a joinable one that neither continues an open path nor is
        // continued, is written on its own; for example, a lone arc with no neighbours takes this
        // branch.
        if (!joinableForExport(current) || (!pathOpen_ && !step.joinsNext)) {
            writeAlone(current);
            continue;
        }
        if (svg_)
            pathText_ += ToSVG_path(current, pathOpen_);
        else
            writeDxf(current);  // DXF has no joined paths
        ++count_;
        pathOpen_ = true;
        // The last step of a chain closes the SVG path and resets the text and the flag for the
        // next chain. The planner ends each sub-list with such a step, so no path spans two
        // groups.
        if (!step.joinsNext) {
            if (svg_)
                closePath(current);
            pathText_.clear();
            pathOpen_ = false;
        }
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
    // The footer is appended here rather than in the constructor, so bytes must follow the last
    // writeSubList.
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
        // The dash flag is set on every shape before filtering, so it also holds for shapes this
        // export skips.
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
    // With nothing to write, the result has count 0 and empty bytes, and exportShapes then writes
    // no file.
    if (candidates.empty())
        return {};

    // The SVG bounds come from the filtered candidates only, not from the whole document.
    ShapeExporter exporter(settings, format, shapesBounds(candidates));

    // Groups first, in the order they first appear in the document; ungrouped shapes last.
    std::unordered_map<int, std::size_t> groupOrder;
    // Group ranks come from the whole document, filtered shapes included, and try_emplace keeps
    // each group's first rank; for example, groups met as 3, 1, 3 rank 0 and 1.
    for (const auto& s : doc)
        if (s->FGroupID >= 1)
            groupOrder.try_emplace(s->FGroupID, groupOrder.size());
    std::vector<ShapeRefs> byGroup(groupOrder.size());
    ShapeRefs ungrouped;
    for (THW_Path* s : candidates) {
        if (s->FGroupID >= 1)
            byGroup[groupOrder.at(s->FGroupID)].push_back(s);
        else
            ungrouped.push_back(s);
    }
    std::vector<ShapeRefs> subLists;
    // A group whose members were all filtered out leaves no empty sub-list.
    for (ShapeRefs& members : byGroup)
        if (!members.empty())
            subLists.push_back(std::move(members));
    if (!ungrouped.empty())
        subLists.push_back(std::move(ungrouped));

    for (const ShapeRefs& list : subLists)
        exporter.writeSubList(list);

    // Every candidate can still be unwanted, such as text or templates the user left out, which
    // leaves nothing written.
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
    // The file is replaced only once it is complete, and a failure passes its error on.
    if (Status written = writeFileAtomically(fileName, out.bytes); !written)
        return Failure{written.error()};
    return out.count;
}

}  // namespace hw

#include "model/path_splitting.h"

#include "model/hw_path.h"
#include "model/path_data.h"

namespace hw {

void splitPathIntoShapes(const TPathData& path, std::vector<std::unique_ptr<THW_Path>>& target, float factor,
                         int groupId, const TShapeMaker& newShape)
{
    const auto& points = path.points();
    const auto addLine = [&](TPointF from, TPointF to) {
        std::unique_ptr<THW_Path> line = newShape();
        line->drawLinePath(from, to);
        line->FGroupID = groupId;
        target.push_back(std::move(line));
    };
    TPointF current{0, 0};
    for (size_t i = 0; i < points.size(); ++i) {
        const TPointF p = points[i].Point * factor;
        switch (points[i].Kind) {
        case TPathPointKind::MoveTo:
            current = p;
            break;
        case TPathPointKind::LineTo:
            addLine(current, p);
            current = p;
            break;
        case TPathPointKind::CurveTo: {
            // A curve is three points in a row; a cut-off one at the end has nothing to draw.
            if (i + 2 >= points.size())
                return;
            const TPointF c2 = points[i + 1].Point * factor;
            const TPointF end = points[i + 2].Point * factor;
            std::unique_ptr<THW_Path> curve = newShape();
            curve->drawBezierPath(current, p, c2, end);
            curve->FGroupID = groupId;
            target.push_back(std::move(curve));
            current = end;
            i += 2;
            break;
        }
        case TPathPointKind::Close:
            // The edge back to the figure's start, which the point holds, unless the figure is
            // already there.
            if (!(current == p))
                addLine(current, p);
            current = p;
            break;
        }
    }
}

}  // namespace hw

#include "model/outline.h"

// The one wrong include: the document reaching up into the editor.
#include "canvas/view.h"

namespace fixture {
double firstPoint(const Outline& outline)
{
    return outline.points.empty() ? 0.0 : outline.points.front();
}
} // namespace fixture

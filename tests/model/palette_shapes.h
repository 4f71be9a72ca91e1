#pragma once
// A few shapes of a document for the palette tests.

#include <memory>
#include <vector>

#include "model/hw_path.h"

namespace hw::test {

// A few shapes of a document, with the pointer view the palette operations take.
struct Shapes {
    std::vector<std::unique_ptr<THW_Path>> owned;
    std::vector<THW_Path*> all;

    THW_Path& add(int palletIndex, TAlphaColor color, TStrokeDash dash = TStrokeDash::Solid, bool selected = false,
                  TShapeKind type = TShapeKind::Line)
    {
        owned.push_back(std::make_unique<THW_Path>(palletIndex, color, 1.0f, dash, static_cast<int>(owned.size()) + 1));
        THW_Path& s = *owned.back();
        s.FShapeType = type;
        s.FSelected = selected;
        all.push_back(&s);
        return s;
    }
    int selectedCount() const
    {
        int n = 0;
        for (const THW_Path* s : all)
            n += s->FSelected ? 1 : 0;
        return n;
    }
};

}  // namespace hw::test

#pragma once
// A bare list of line shapes as text, standing in for the project file where a test only
// needs some document to travel through a file: "id layer x1 y1 x2 y2" a line.

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "common/atomic_file.h"
#include "common/number_format.h"
#include "model/document_controller.h"
#include "model/hw_path.h"
#include "tests/support/shapes.h"

namespace hw::test {

inline Status writeLineList(const TShapeList& shapes, const std::filesystem::path& file)
{
    std::string text;
    for (const auto& s : shapes) {
        text += formatInt(s->FID) + ' ' + formatInt(s->FLayerID) + ' ' + formatFloat17(s->FStartPt.x) + ' ' +
                formatFloat17(s->FStartPt.y) + ' ' + formatFloat17(s->FEndPt.x) + ' ' +
                formatFloat17(s->FEndPt.y) + '\n';
    }
    return writeFileAtomically(file, text);
}

// Replaces the document's shapes by the file's lines.
inline Status readLineList(TDocumentController& doc, const std::filesystem::path& file)
{
    Result<std::string> text = readWholeFile(file);
    if (!text)
        return Failure{text.error()};
    doc.clearAll();
    std::istringstream lines(*text);
    std::string id, layer, x1, y1, x2, y2;
    while (lines >> id >> layer >> x1 >> y1 >> x2 >> y2) {
        const auto fid = parseInt(id), flayer = parseInt(layer);
        const auto ax = parseFloat(x1), ay = parseFloat(y1), bx = parseFloat(x2), by = parseFloat(y2);
        if (!fid || !flayer || !ax || !ay || !bx || !by)
            return Failure{"Not a line list: " + file.string()};
        auto s = test::line({*ax, *ay}, {*bx, *by}, {.id = static_cast<int>(*fid)});
        if (!doc.PathList->hasLayer(static_cast<int>(*flayer)))
            doc.PathList->addLayer(static_cast<int>(*flayer), "", true);
        doc.PathList->add(std::move(s), static_cast<int>(*flayer));
    }
    if (!lines.eof())
        return Failure{"Not a line list: " + file.string()};
    doc.setIdCounterFromDocument();
    return {};
}

}  // namespace hw::test

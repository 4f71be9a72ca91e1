// Exports the fixture pattern through the export routine into FOLDER, for readers outside this
// program to check: fixture.svg, fixture_r12.dxf, fixture_r12_as_drawn.dxf, fixture_r14.dxf.
//
//   hw_write_export_fixture FOLDER

#include <cstdio>
#include <filesystem>

#include "exchange/shape_export.h"
#include "model/draw_palette.h"
#include "tests/exchange/export_shapes.h"

int main(int argc, char** argv)
{
    using namespace hw;
    if (argc != 2) {
        std::fputs("usage: hw_write_export_fixture FOLDER\n", stderr);
        // Exit codes: 2 for wrong usage, 1 for an export that fails or writes nothing, 0 once all
        // four files are written.
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    // The error_code overload does not throw, so an existing folder, or one that cannot be made,
    // goes on to the exports below.
    std::filesystem::create_directories(folder, ec);
    // The golden tests' three outputs plus an R12 file with the Y axis as drawn, the only entry
    // passing false for invertY.
    const struct {
        const char* file;
        TShapeExportFormat format;
        bool r14;
        bool invertY;
    } outputs[] = {{"fixture.svg", TShapeExportFormat::SVG, true, true},
                   {"fixture_r12.dxf", TShapeExportFormat::DXF, false, true},
                   {"fixture_r12_as_drawn.dxf", TShapeExportFormat::DXF, false, false},
                   {"fixture_r14.dxf", TShapeExportFormat::DXF, true, true}};
    for (const auto& o : outputs) {
        // A fresh document for each file, since exporting can reverse shapes inside it.
        TShapeList doc;
        test::buildFixturePattern(doc);
        const TLinePalette palette;
        const Result<int> n =
            exportShapes(doc, palette, folder / o.file, o.format, test::fixtureSettings(o.r14, o.invertY));
        // Stops at the first failure, leaving the files already written in place.
        if (!n || *n == 0) {
            std::fprintf(stderr, "%s: %s\n", o.file, n ? "nothing written" : n.error().c_str());
            return 1;
        }
    }
    return 0;
}

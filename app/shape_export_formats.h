#pragma once
// ".svg" and ".dxf" for `--export` and the script's `export`: the export routine the window's
// commands use, with the choices of its options window given as flags.

#include <filesystem>

#include "app/headless_export.h"
#include "common/result.h"
#include "exchange/shape_export.h"

namespace hw {

class TEditor;

// Headless there is no selection to speak of, so "only the selected shapes" is not offered.
// Without flags: holes as cut, no texts or templates, DXF R14.
Result<TShapeExportSettings> shapeExportSettings(const TEditor& editor, TShapeExportFormat format,
                                                 const TExportSettings& settings);

// Writes the drawing; a drawing with nothing to write is an error and writes no file.
Status writeShapeExport(TEditor& editor, const std::filesystem::path& file, TShapeExportFormat format,
                        const TExportSettings& settings);

void addShapeExportFormats(TExportFormats& formats);

}  // namespace hw

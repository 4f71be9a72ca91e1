#pragma once
// "Import SVG File": the outlines of an SVG drawing brought into the document at the width the
// user asks for, selected on the active layer, in one undo step.

#include <filesystem>

namespace hw {

class TAppSession;

// Asks for the file and whether to break it into separate lines and curves, then imports it.
void actImportSVGExecute(TAppSession& session);

// The import of one file: read, asked for the width, scaled, added. False when nothing was
// added (a bad file, the prompt cancelled, nothing to import); the user has been told why.
bool importSvgFile(TAppSession& session, const std::filesystem::path& file, bool split);

// Registers actImportSVG in the session's command table.
void installSvgImport(TAppSession& session);

}  // namespace hw

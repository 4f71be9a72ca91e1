#pragma once
// Project files (".hwc"): the layer table, every shape, the tracing images and the print pages
// of one drawing as a single JSON object.
//
// Loading reads and checks the whole file into a separate document first and only then
// replaces the open one, so a damaged file costs nothing but a message. Nothing here talks to
// the user: failures come back as messages and the question after a load as text, for the
// project commands (app/project_loading.h) to show and ask.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/alpha_color.h"
#include "common/geometry_types.h"
#include "common/json_file.h"
#include "common/result.h"
#include "common/stroke_dash.h"
#include "model/hw_path.h"
#include "stitching/pricking_iron.h"
#include "stitching/shape_json.h"

namespace hw {

class TDocumentController;
class TShapeList;

inline constexpr std::string_view kProjectFileExtension = ".hwc";

// Shape, group and mandala ids above this are refused: the id counter continues above the
// highest id of a loaded file and must never run past the int range.
inline constexpr int kMaxStoredId = 1'000'000'000;

// --- saving ---

// The root object: "meta", "layers", "shapes", "backdrops", "printareas", in this order.
// `backdrops` are written as they are.
Json projectToJson(const TShapeList& doc, const std::vector<Json>& backdrops);

// The bytes of the project file: byte-order mark, the root object's text, CR LF. Exactly
// toJsonFileBytes(projectToJson(doc, backdrops)). Throws std::invalid_argument where that
// does (a backdrop nested too deeply).
std::string projectFileBytes(const TShapeList& doc, const std::vector<Json>& backdrops);

// Writes the project file atomically and touches nothing else (autosave, export to .hwc). On
// failure the file on disk stays as it was and the error names the file.
Status writeProjectFile(const TShapeList& doc, const std::vector<Json>& backdrops, const std::filesystem::path& file);

// Replaces the file atomically. On success the document is marked unchanged and its save time
// set; on failure the file on disk and the document's changed mark stay as they were and the
// error names the file.
Status saveProject(TShapeList& doc, const std::vector<Json>& backdrops, const std::filesystem::path& file);

// For the status line after a save: "Saved " and the file name without its folder.
std::string savedStatusText(const std::filesystem::path& file);

// --- reading ---

// Message text by translation key.
using TTranslate = std::function<std::string(std::string_view key)>;

struct TProjectReadOptions {
    // Holes find their iron here. An iron the library lacks is made for them outside it, with
    // the blade letter and pitch the file gives, so that they are saved back as they were read.
    const TPrickingIronGroups* irons = nullptr;
    // The line-palette entry matching a shape that stored none; -1 when none matches. Without
    // it such shapes keep index -1.
    std::function<int(const THW_Path&)> palletIndexOf;
    // The editor's current pen; every shape object overrides it, but a shape starts with it.
    TAlphaColor color = 0xFFFFFFFF;
    float thickness = 2.0f;
    TStrokeDash dash = TStrokeDash::Solid;
    // Message texts; English when empty.
    TTranslate translate;
    // Files are read by the quick reader where it can; off, only the careful one reads them
    // (it names every problem, and tests hold the quick one to it).
    bool quickReader = true;
};

struct TProjectLayer {
    int id = 0;
    std::optional<std::string> name;  // the default name of the id when absent
    bool visible = true;
    std::optional<bool> independent;
};

struct TPrintPage {
    TPointF offset;
    bool target = true;
    int scalePos = 0;
};

// A project file read completely: nothing of it can fail any more when it is installed.
struct TProjectContent {
    std::vector<TProjectLayer> layers;
    // In document order, each on its own layer, with its iron and palette index, lines
    // normalised, zero-length lines dropped and non-circular ellipses replaced by curves.
    std::vector<std::unique_ptr<THW_Path>> shapes;
    // Shapes (of `shapes`) that get a fresh id once the id counter is set: negative or
    // repeated ids, and the curves that replaced an ellipse.
    std::vector<THW_Path*> renumber;
    std::vector<Json> backdrops;
    // Absent when the file has no "printareas" array.
    std::optional<std::vector<TPrintPage>> printPages;
    // The irons holes refer to that the library lacks, each once, in the order met.
    std::vector<TStoredIron> missingIrons;
};

// Parses file bytes (any byte-order mark, any whitespace, any key order). A file that is not
// a JSON object with a "shapes" array, or holds an item that lacks a required key or a value
// that does not convert, gives the message to show. Running out of memory throws
// std::bad_alloc (loadDocument refuses the file for it).
Result<TProjectContent> readProject(std::string_view bytes, const TProjectReadOptions& options);

struct TProjectLoadOptions : TProjectReadOptions {
    // The file has been read and is about to replace the open document: the editor drops what
    // belongs to the old one (clicked points, tracing images).
    std::function<void()> onReset;
    // The new document is in place, before the duplicate check: the editor takes the file
    // name, title and view, empties undo and redo and takes the first snapshot.
    std::function<void()> onLoaded;
};

struct TLoadedProject {
    // The file's tracing images, for the backdrop list.
    std::vector<Json> backdrops;
    // For missingIronsReport.
    std::vector<TStoredIron> missingIrons;
};

// Reads the file and, when it is sound, makes it the open document. On failure the message to
// show is returned and the open document is left exactly as it was. The duplicates question
// (findDuplicatesAfterLoad) is the caller's next step.
Result<TLoadedProject> loadDocument(TDocumentController& doc, const std::filesystem::path& file,
                                    const TProjectLoadOptions& options);

// The part of loading that replaces the document: layers, shapes with their intersections,
// ids, print pages, hole links and the layer panel. The document ends up unchanged-marked.
void installProject(TDocumentController& doc, TProjectContent content);

// A hole whose previous-hole id names no other shape loses the link; otherwise the previous
// hole's next-hole id is pointed back at it.
void repairHoleLinks(TShapeList& shapes);

// Shapes duplicated on the same layer after a load: how many (a mandala counts once) and the
// question offering to delete them; nothing when there are none.
struct TDuplicatesFound {
    int count = 0;
    std::string question;
};
std::optional<TDuplicatesFound> findDuplicatesAfterLoad(const TDocumentController& doc);

// After a load whose holes refer to irons the library lacks: the message that lists them, each
// once, by kind and pitch in the document's language; nothing when there are none.
std::optional<std::string> missingIronsReport(const TDocumentController& doc, const std::vector<TStoredIron>& irons);

// Deletes those duplicates, a duplicated mandala member with its whole mandala, in one undo
// step. Returns how many were deleted and the report to show.
struct TDuplicatesDeleted {
    int count = 0;
    std::string report;
};
TDuplicatesDeleted deleteDuplicatesAfterLoad(TDocumentController& doc);

}  // namespace hw

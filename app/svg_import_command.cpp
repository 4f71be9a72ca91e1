#include "app/svg_import_command.h"

#include <new>
#include <optional>
#include <vector>

#include "app/app_session.h"
#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "common/dialogs.h"
#include "common/number_format.h"
#include "common/read_guard.h"
#include "exchange/svg_import.h"
#include "model/duplicate_shapes.h"
#include "model/hw_path.h"

namespace hw {

namespace {

// The width the user wants, in millimetres; nothing when the prompt was cancelled.
std::optional<double> askImportWidth(TEditor& editor, double proposed)
{
    const std::string text = formatGeneral15(proposed);
    while (true) {
        const std::optional<std::string> reply =
            editor.dialogs().inputBox(editor.translate("asksize"), editor.translate("asksizebody"), text);
        if (!reply)
            return std::nullopt;
        const double w = parseFirstNumber(*reply);
        if (w > 0)
            return w;
    }
}

// The shapes of the file at the size the user asks for, not yet in the document; nothing when
// the file was refused (the reason shown) or the user cancelled.
std::optional<std::vector<std::unique_ptr<THW_Path>>> readSvgShapes(TAppSession& session,
                                                                   const std::filesystem::path& file, bool split,
                                                                   const TTranslate& translate)
{
    TEditor& editor = session.editor();
    TDialogs& dialogs = editor.dialogs();

    Result<TSvgDrawing> read = Failure{};
    {
        const TBusyScope busy(session.editor().onBusy);
        Result<std::string> text = readSvgFile(file, translate);
        if (!text) {
            dialogs.showError(text.error());
            return std::nullopt;
        }
        TSvgImportOptions options;
        options.split = split;
        options.newShape = [&editor] { return editor.newShapeInCurrentStyle(); };
        options.nextId = [&editor] { return editor.FDocument.newId(); };
        options.textLayout = editor.textLayout();
        if (editor.controls.has("cmbFontNames"))
            options.fontFamily = editor.controls.text("cmbFontNames");
        options.warn = [&dialogs](const std::string& warning) { dialogs.showMessage(warning); };
        options.translate = translate;
        read = readSvgDrawing(std::move(*text), options);
    }
    if (!read) {
        dialogs.showError(read.error());
        return std::nullopt;
    }
    const TSvgDrawing& drawing = *read;
    const std::optional<TRectF>& bounds = drawing.bounds;
    if (!bounds) {
        dialogs.showMessage(editor.translate("Nothing2Import"));
        return std::nullopt;
    }
    // Checked before the user is asked anything, and again at the size asked before a shape is
    // built: a drawing blown up kilometres wide would take minutes and all the memory there is.
    const TPointF centre = drawing.scaleCentre();
    if (Status s = drawing.checkRange(1, centre); !s) {
        dialogs.showError(s.error());
        return std::nullopt;
    }

    // A drawing without width (only vertical lines) cannot be sized by it: it comes in as drawn.
    double ratio = 1;
    if (const double w0 = double(bounds->Right) - bounds->Left; w0 > 0) {
        const std::optional<double> w = askImportWidth(editor, w0);
        if (!w)
            return std::nullopt;
        ratio = *w / w0;
    }

    Result<std::vector<std::unique_ptr<THW_Path>>> made = Failure{};
    {
        const TBusyScope busy(session.editor().onBusy);
        made = drawing.shapes(ratio, centre);
    }
    if (!made) {
        dialogs.showError(made.error());
        return std::nullopt;
    }
    std::vector<std::unique_ptr<THW_Path>> shapes = std::move(*made);
    dropIdenticalShapes(shapes);
    return shapes;
}

}  // namespace

bool importSvgFile(TAppSession& session, const std::filesystem::path& file, bool split)
{
    TEditor& editor = session.editor();
    const TTranslate translate = [&editor](std::string_view key) { return editor.translate(key); };
    // A drawing that needs more memory than there is, anywhere from reading the file to making
    // its shapes, is refused like any other: the document has not been touched yet.
    std::optional<std::vector<std::unique_ptr<THW_Path>>> shapes;
    try {
        shapes = readSvgShapes(session, file, split, translate);
    } catch (const std::bad_alloc&) {
        editor.dialogs().showError(notEnoughMemoryToRead(file, translate));
        return false;
    }
    if (!shapes)
        return false;
    editor.deselectAll();
    TEdit edit(editor);
    for (auto& s : *shapes) {
        s->FSelected = true;
        edit.add(std::move(s));
    }
    edit.commit();
    editor.actResetViewExecute();
    return true;
}

void actImportSVGExecute(TAppSession& session)
{
    TEditor& editor = session.editor();
    TDialogs& dialogs = editor.dialogs();
    const std::optional<std::string> file =
        dialogs.openFile(editor.translate("actImportSVG"),
                         editor.translate("SVGFileType") + "|*.svg;*.SVG;*.svgz;*.SVGZ");
    if (!file || file->empty())
        return;
    const bool split = dialogs.askYesNo(editor.translate("ImportSVGAsIs")) == TDialogResult::Yes;
    importSvgFile(session, *file, split);
}

void installSvgImport(TAppSession& session)
{
    TAppSession* s = &session;
    session.editor().commands.add("actImportSVG", nullptr, [s] { actImportSVGExecute(*s); });
}

}  // namespace hw

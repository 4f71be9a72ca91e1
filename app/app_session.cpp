/*
 * Runs the main window's logic without the window. Start-up reads the per-user files and picks the
 * language, then opens a command-line project, a recovered autosave or the demo; shut-down writes
 * options and irons back. Project commands ask to save, then load or write through the project
 * file code and reset editor state. The iron library, the iron tree and the editor's
 * tvPrickingIrons control are kept in step through currentIron_, with mirroringIronChoice_ keeping
 * the control's listener from echoing the session's own updates. commandDepth_ counts running
 * commands so the autosave timer waits, and failureShown_ keeps a failure from being shown twice.
 */
#include "app/app_session.h"

#include <algorithm>
#include <ctime>
#include <system_error>
#include <utility>

#include "app/embedded_archive.h"
#include "app/project_loading.h"
#include "canvas/editor.h"
#include "canvas/font_list_dialog.h"
#include "common/ascii_text.h"
#include "common/dialogs.h"
#include "common/version.h"
#include "model/autosave.h"
#include "model/hw_path.h"
#include "model/text_layout.h"
#include "stitching/pricking_iron_library.h"
#include "stitching/project_file.h"

namespace hw {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDemoFolderName = "demo";
constexpr const char* kUnreadableSuffix = ".unreadable";
// Meiryo as Japanese systems list it.
constexpr const char* kJapaneseTextFont = "\xE3\x83\xA1\xE3\x82\xA4\xE3\x83\xAA\xE3\x82\xAA";

// What the platform may call the system language ("ja_JP", "zh-CN", "pt-BR") in the forms the
// translation table uses, most specific first.
std::vector<std::string> systemLanguageCandidates(const std::string& systemLanguage)
{
    std::vector<std::string> candidates;
    if (systemLanguage.empty())
        return candidates;
    // The name as given is tried first, then a lower-cased id with dashes, then the part before
    // the first dash. "zh_CN" gives "zh_CN", "zh-cn", "zh"; "pt_BR" gives only "pt_BR", "pb",
    // because the rewritten id has no dash.
    candidates.push_back(systemLanguage);
    std::string id;
    for (const char c : systemLanguage)
        id += c == '_' ? '-' : asciiLower(c);
    // The table's own ids for these two.
    if (id.starts_with("pt-br"))
        id = "pb";
    else if (id == "hy" || id.starts_with("hy-"))
        id = "am";
    candidates.push_back(id);
    if (const auto dash = id.find('-'); dash != std::string::npos)
        candidates.push_back(id.substr(0, dash));
    return candidates;
}

std::string chooseStartupLanguage(const TMultiLang& store, const std::string& optionsLanguage,
                                  const std::string& systemLanguage)
{
    // The saved option wins only if the store still knows it. Otherwise the system candidates are
    // tried in order, and "en" is returned without a support check.
    if (!optionsLanguage.empty() && store.isSupported(optionsLanguage))
        return optionsLanguage;
    for (const std::string& id : systemLanguageCandidates(systemLanguage))
        if (store.isSupported(id))
            return id;
    return "en";
}

// A line that is shown as it stands.
std::function<std::string()> plainNote(std::string text)
{
    // The text is captured by value, so the note outlives the caller's string; it is shown
    // untranslated.
    return [text = std::move(text)] { return text; };
}

// Marks a project command as running for as long as it runs; commands nest (Save inside the
// save question).
class CommandScope {
public:
    // The count drops again on every way out of a command, early failure returns included. The
    // counter must outlive the scope, since only a reference is held.
    explicit CommandScope(int& depth) : depth_(depth) { ++depth_; }
    ~CommandScope() { --depth_; }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    int& depth_;
};

// A moment as the user's clock shows it: "2026-12-14 09:05".
std::string localDateTimeText(TDateTime time)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    // The length comes from strftime's return value, so the string holds exactly the written
    // characters; the 32-byte buffer fits the 16-character form.
    return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local));
}

}  // namespace

TAppSession::TAppSession(TAppPaths paths, TDialogs& dialogs, const TextLayout* textLayout, Output progress)
    : paths_(std::move(paths)),
      dialogs_(dialogs),
      progress_(std::move(progress)),
      editor_(std::make_unique<TEditor>(dialogs, textLayout))
{
    // editor_ is built in the initializer list because the autosave needs its document. Autosave
    // writes go through writeProjectCopy, so they never rename the project or clear its change
    // mark.
    autoSave_ = std::make_unique<TAutoSave>(editor_->FDocument, paths_.FAppDataPath, drawRandomStr(),
                                            [this](const fs::path& file) { return writeProjectCopy(file); });
    autoSave_->onError = [this](const std::string& message) {
        // A leftover that did not load has been shown by the loader already.
        if (!recovering_)
            dialogs_.showMessage(editor_->translateFailure(message));
    };
    registerCommands();
    // The editor's busy signal is passed on through setBusy to the window's onBusy.
    editor_->onBusy = [this](bool busy) { setBusy(busy); };
    // The iron tree's choice as scripts make it: the child's text as the tree shows it.
    editor_->controls.declareText(kIronTreeControl, "");
    editor_->controls.addListener([this](const std::string& name) {
        // The listener hears every control change; only tvPrickingIrons values set from outside
        // mirrorIronChoice reach chooseIronNamed, otherwise filling the control would click the
        // tree again.
        if (name == kIronTreeControl && !mirroringIronChoice_)
            chooseIronNamed(editor_->controls.text(kIronTreeControl));
    });
}

TAppSession::~TAppSession() = default;

// --- start-up and shut-down ---

Status TAppSession::startUp(const TStartupArgs& args)
{
    // A folder failure is the only error startUp returns.
    if (Status folders = createAppFolders(paths_); !folders)
        return folders;

    // Notes are collected while the files are read, but put into words only after applyLanguage,
    // so they speak the language just chosen.
    std::vector<Note> notes;
    readIronLibrary(true, notes);
    readOptionsFile(args.fontFamilies, true, notes);
    // The language option used here is the one readOptionsFile has just loaded.
    applyLanguage(chooseStartupLanguage(editor_->FMultiLang, editor_->FOptions.FLangID, args.systemLanguage));
    chooseTextFont();
    if (!notes.empty()) {
        std::string text;
        for (const Note& note : notes)
            text += (text.empty() ? "" : "\n\n") + note();
        dialogs_.showMessage(text);
    }

    // A project named on the command line wins over what a crashed run left behind; that stays
    // on disk for the next start.
    bool haveProject = false;
    std::optional<TDateTime> recoveredAt;
    if (args.projectFile) {
        haveProject = true;
        // A failure has been shown; start-up goes on with the empty document.
        (void)loadProjectFile(*args.projectFile, false);
    } else if (auto recovered = recoverAutosave()) {
        haveProject = true;
        // The work goes on under its own name, changed and unsaved as it was left.
        projectFile_ = recovered->projectFile;
        recoveredAt = recovered->savedAt;
    } else {
        // With nothing loaded, the empty drawing becomes undo's starting state; loads take their
        // own snapshot in loadProjectFile's onLoaded.
        editor_->FUndo.takeStartingSnapshot();
    }

    THW_Options& options = editor_->FOptions;
    // A differing recorded version (a first run of this version) unpacks the demos and shows the
    // notes once.
    if (options.FLastVersion != kProgramVersion) {
        unpackDemos();
        showReleaseNotes();
        options.FLastVersion = kProgramVersion;
        // Kept at once: a run that crashes must not bring the notes back at the next start.
        if (!keepOptionsFile_)
            (void)saveOptionsFile(paths_.FAppDataPath / kOptionsFileName, options, windowSettings_, editor_->FPalette);
    }
    // The recovery time is shown after the release notes, in the local-clock form.
    if (recoveredAt)
        dialogs_.showMessage(editor_->translate("AutosaveRecovered", {localDateTimeText(*recoveredAt)}));

    editor_->FDocument.rebuildLayerPanel();

    // The demo never replaces a project the user asked for or got back after a crash.
    if (options.FLoadDemoProjectAtStartup && !haveProject) {
        // Cleared so a demo failure the loader did not show is shown here; one the loader showed
        // has set the flag again.
        failureShown_ = false;
        showFailure(actOpenDemoProjectExecute());
    } else if (editor_->PathList().FPrintOffset.empty()) {
        editor_->PathList().clearPrintPagesInfo();
    }
    stateChanged();
    return {};
}

// Nothing is renamed and applyLanguage is not called. Failures become plain untranslated lines,
// and the font families come from the text layout, or none when it is null.
void TAppSession::loadUserData()
{
    std::vector<Note> notes;
    readIronLibrary(false, notes);
    const TextLayout* layout = editor_->textLayout();
    readOptionsFile(layout ? layout->fontFamilies() : std::vector<std::string>{}, false, notes);
    chooseTextFont();
    if (progress_)
        for (const Note& note : notes)
            progress_(note());
}

void TAppSession::readIronLibrary(bool keepUnreadable, std::vector<Note>& notes)
{
    const fs::path file = paths_.FAppDataPath / kPrickingIronsFileName;
    // Cleared first so the file's groups are not added to the previous library.
    irons_.clear();
    const Status loaded = loadPrickingIrons(irons_, file, editor_->FLangID);
    if (!loaded) {
        notes.push_back(keepUnreadable ? keepUnreadableFile(file, "IronFileUnreadable", loaded.error(),
                                                            "IronFileReplaced", keepIronsFile_)
                                       : plainNote(loaded.error()));
    }
    // The tree is rebuilt before the default iron is picked from it; handIronToEditor then passes
    // the choice on and mirrors it into the control.
    rebuildIronTree();
    currentIron_ = ironTree_.selectDefaultPrickingIron(irons_);
    handIronToEditor();
}

void TAppSession::readOptionsFile(const std::vector<std::string>& fontFamilies, bool keepUnreadable,
                                  std::vector<Note>& notes)
{
    const fs::path file = paths_.FAppDataPath / kOptionsFileName;
    TEditor& e = *editor_;
    const Status loaded = loadOptionsFile(file, e.FOptions, windowSettings_, e.FPalette);
    if (!loaded) {
        notes.push_back(keepUnreadable ? keepUnreadableFile(file, "OptionsFileUnreadable", loaded.error(),
                                                            "OptionsFileReplaced", keepOptionsFile_)
                                       : plainNote(loaded.error()));
    }
    // The pen is taken from the palette entry the options left current.
    e.FPalette.takePenFromCurrentEntry();
    // The stitch tool starts in the pitch mode the options choose.
    e.controls.setChecked(windowSettings_.fixedPitch ? "rbFixedPitch" : "rbAutoPitchAdjust", true);
    e.controls.setChecked("chkShowStitchPattern", e.FOptions.FShowStitchPattern);
    e.controls.setNumber("nbNotchDepth", e.FOptions.FNotchDepth);
    e.controls.setNumber("nbNotchAngle", e.FOptions.FNotchAngle);
    // The list is refilled from the installed families when flagged or empty; clearing the flag
    // lets the next start keep the saved list.
    if (windowSettings_.fontListNeedsReset || windowSettings_.fontList.empty()) {
        windowSettings_.fontList = fontListOf(fontFamilies);
        windowSettings_.fontListNeedsReset = false;
    }
}

TAppSession::Note TAppSession::keepUnreadableFile(const fs::path& file, const char* whatKey, const std::string& why,
                                                  const char* replacementKey, bool& blocked)
{
    fs::path kept = file;
    kept += kUnreadableSuffix;
    std::error_code ec;
    // For example "<name>" becomes "<name>.unreadable"; the first rename fails when that name is
    // taken by a folder.
    fs::rename(file, kept, ec);
    // Only the newest damaged copy is kept: what a still earlier start set aside makes room
    // (a file cannot replace a folder or the other way round in one rename).
    if (std::error_code gone; ec && fs::exists(fs::symlink_status(kept, gone))) {
        fs::remove_all(kept, gone);
        ec.clear();
        fs::rename(file, kept, ec);
    }
    // The flag is only ever set here, so an earlier block stays in force.
    blocked = blocked || ec;
    const char* whereKey = ec ? "UnreadableFileNotSetAside" : "UnreadableFileKept";
    const std::string where = ec ? ec.message() : kept.string();
    const TEditor* e = editor_.get();
    // Keys, reason and place are captured by value and translated only when the note is called, so
    // it follows the language chosen later. The raw editor pointer requires the session to still
    // exist at that point.
    return [=] {
        return e->translate(whatKey, {e->translateFailure(why)}) + "\n" + e->translate(replacementKey) + "\n" +
               e->translate(whereKey, {where});
    };
}

void TAppSession::chooseTextFont()
{
    OptionsWindowSettings& w = windowSettings_;
    const auto listed = [&w](const std::string& font) {
        return std::find(w.fontList.begin(), w.fontList.end(), font) != w.fontList.end();
    };
    // With no saved font: for "en" with a list lacking Helvetica, "Arial" is picked; if Arial is
    // unlisted too and the list is not empty, preferredFontOf chooses. With an empty list the
    // chosen name is kept unchecked.
    std::string font = editor_->FOptions.FDefaultFont;
    if (font.empty()) {
        if (editor_->FLangID == "ja")
            font = kJapaneseTextFont;
        else
            font = listed("Helvetica") ? "Helvetica" : "Arial";
    }
    // An unlisted family falls back as a fresh list chooses: a plain face, not the first name.
    if (!listed(font) && !w.fontList.empty())
        font = preferredFontOf(w.fontList);
    w.textFont = font;

    // The text tool's boxes.
    TControls& c = editor_->controls;
    // An empty list leaves the box's items as they were.
    if (!w.fontList.empty())
        c.setItems("cmbFontNames", w.fontList);
    c.setText("cmbFontNames", w.textFont);
    c.setNumber("nbFontSize", w.textFontSize);
}

Status TAppSession::shutDown()
{
    TEditor& e = *editor_;
    Status first;
    // Only the first failure is kept, translated; later steps still run and their failures are
    // dropped.
    const auto keep = [&first, &e](const Status& s) {
        if (!s && first)
            first = Failure{e.translateFailure(s.error())};
    };

    windowSettings_.language = e.FLangID;
    windowSettings_.showStitches = e.FOptions.FShowStitchPattern;
    // When the control is missing, the stored list and font stay as they were read at start-up.
    if (const TControls::Control* fonts = e.controls.find("cmbFontNames")) {
        if (!fonts->items.empty())
            windowSettings_.fontList = fonts->items;
        windowSettings_.textFont = fonts->text;
    }
    windowSettings_.textFontSize = static_cast<float>(e.controls.number("nbFontSize"));
    e.FOptions.FLangID = e.FLangID;
    e.FOptions.FLastVersion = kProgramVersion;
    e.FOptions.FLoadDemoProjectAtStartup = windowSettings_.loadDemoAtStartup;
    const fs::path optionsFile = paths_.FAppDataPath / kOptionsFileName;
    // A file that could not be set aside is not written, and the skip is reported as a failure.
    if (keepOptionsFile_)
        keep(Failure{e.translate("FileLeftAlone", {optionsFile.string()})});
    else
        keep(saveOptionsFile(optionsFile, e.FOptions, windowSettings_, e.FPalette));

    // The leather catalogs and the repository index are saved here once they exist.

    const fs::path ironsFile = paths_.FAppDataPath / kPrickingIronsFileName;
    if (keepIronsFile_)
        keep(Failure{e.translate("FileLeftAlone", {ironsFile.string()})});
    else
        keep(savePrickingIrons(irons_, ironsFile));
    return first;
}

// --- title, language, irons ---

std::string TAppSession::title() const
{
    std::string text;
    // Only the file name appears, not the folder.
    if (!projectFile_.empty())
        text = projectFile_.filename().string() + " - ";
    return text + kProgramName + " ver" + kProgramVersion;
}

// A failure goes to the log; the user meets it as a missing demo.
void TAppSession::unpackDemos()
{
    // Without a progress output the failure is dropped silently.
    if (auto unpacked = unpackEmbeddedArchive(demoArchiveBase64(), paths_.FAppDataPath); !unpacked && progress_)
        progress_(unpacked.error());
}

fs::path TAppSession::demoProjectFile() const
{
    // "ja" picks the Japanese demo; every other language gets the English one.
    return paths_.FAppDataPath / kDemoFolderName / (editor_->FLangID == "ja" ? kDemoProjectJa : kDemoProjectEn);
}

void TAppSession::applyLanguage(const std::string& langId)
{
    // The iron names are translated before the tree is rebuilt so its labels follow;
    // rebuildIronTree keeps the current choice.
    editor_->setLanguage(langId);
    editor_->FOptions.FLangID = langId;
    windowSettings_.language = langId;
    translatePrickingIronNames(irons_, langId);
    rebuildIronTree();
    stateChanged();
}

void TAppSession::rebuildIronTree()
{
    ironTree_.buildPrickingIronTree(irons_);
    if (!currentIron_) {
        mirrorIronChoice();
        return;
    }
    // Found by identity: groups may have moved, gone or come in between.
    const std::vector<TIronTreeItem>& items = ironTree_.items();
    for (size_t top = 0; top < items.size(); ++top) {
        if (items[top].group->FPrickingIron != currentIron_->iron)
            continue;
        const std::vector<TIronTreeItem>& children = items[top].children;
        for (size_t child = 0; child < children.size(); ++child) {
            if (children[child].numOfBlades != currentIron_->numOfBlades)
                continue;
            // Clicks on the tree alone; the stitch tool's choice is not touched.
            ironTree_.click(TIronTreePos{static_cast<int>(top), -1});
            ironTree_.click(TIronTreePos{static_cast<int>(top), static_cast<int>(child)});
            mirrorIronChoice();
            return;
        }
    }
    mirrorIronChoice();
}

void TAppSession::chooseIron(TIronTreePos pos)
{
    // An empty result (no iron chosen by this click) keeps the current iron and only re-mirrors
    // the control.
    auto choice = ironTree_.click(pos);
    if (!choice) {
        mirrorIronChoice();
        return;
    }
    currentIron_ = std::move(choice);
    handIronToEditor();
    editor_->requestRepaint();
}

void TAppSession::chooseIronNamed(const std::string& text)
{
    // The first child with this text, in tree order, wins; later children with the same text are
    // never reached.
    const std::vector<TIronTreeItem>& items = ironTree_.items();
    for (size_t top = 0; top < items.size(); ++top) {
        const std::vector<TIronTreeItem>& children = items[top].children;
        for (size_t child = 0; child < children.size(); ++child) {
            if (children[child].text != text)
                continue;
            // As by hand: the iron's item opens first, then its child is clicked.
            if (!items[top].expanded)
                ironTree_.click(TIronTreePos{static_cast<int>(top), -1});
            chooseIron(TIronTreePos{static_cast<int>(top), static_cast<int>(child)});
            stateChanged();
            return;
        }
    }
    // No match: mirroring writes the tree's real selection back over the value that was set.
    mirrorIronChoice();
}

void TAppSession::handIronToEditor()
{
    if (currentIron_) {
        editor_->controls.setNumber("nbFixedPitchLen", currentIron_->fixedPitch);
        editor_->choosePrickingIron(currentIron_->iron, currentIron_->numOfBlades);
    } else {
        // No iron leaves the stitch tool with none and zero blades.
        editor_->choosePrickingIron(nullptr, 0);
    }
    mirrorIronChoice();
}

void TAppSession::mirrorIronChoice()
{
    std::vector<std::string> names;
    // The names are flattened across all groups in tree order. chosen stays empty when nothing is
    // selected or only a group row is.
    for (const TIronTreeItem& top : ironTree_.items())
        for (const TIronTreeItem& child : top.children)
            names.push_back(child.text);
    std::string chosen;
    if (const auto sel = ironTree_.selected(); sel && sel->child >= 0)
        chosen = ironTree_.items()[static_cast<size_t>(sel->top)].children[static_cast<size_t>(sel->child)].text;
    // The previous flag is restored rather than cleared, so a nested mirror cannot drop the guard
    // early.
    const bool was = std::exchange(mirroringIronChoice_, true);
    TControls& c = editor_->controls;
    c.setItems(kIronTreeControl, std::move(names));
    c.setText(kIronTreeControl, chosen);
    mirroringIronChoice_ = was;
}

std::string TAppSession::releaseNotes()
{
    return std::string(embeddedReleaseNotes());
}

void TAppSession::showReleaseNotes()
{
    if (onShowReleaseNotes)
        onShowReleaseNotes(releaseNotes());
    else
        dialogs_.showMessage(releaseNotes());
}

void TAppSession::stateChanged()
{
    if (onStateChanged)
        onStateChanged();
}

void TAppSession::setBusy(bool busy)
{
    if (onBusy)
        onBusy(busy);
}

void TAppSession::timerTick()
{
    // Skipped while a command runs or after closeQuery allowed closing. The scope raises the depth
    // so a tick from a message box's event loop returns here at once.
    if (commandDepth_ > 0 || closing_)
        return;
    // A failure is shown in a message box, whose event loop ticks too.
    const CommandScope scope(commandDepth_);
    autoSave_->tick(editor_->FOptions.FUseAutoSave, projectFile_);
}

std::optional<TRecoveredWork> TAppSession::recoverAutosave()
{
    // Autosave errors are muted only for the recover call, since the loader shows its own
    // failures.
    recovering_ = true;
    auto recovered = autoSave_->recover([this](const fs::path& file) { return loadProjectFile(file, false); });
    recovering_ = false;
    return recovered;
}

void TAppSession::documentReplaced()
{
    // The previous document's autosave goes; a failed load never reaches here, so its autosave
    // survives.
    autoSave_->deleteAutosaveFile();
    // A stitch row under way and the last hole made belong to the drawing that went: the ids
    // may name other holes now.
    TEditor& e = *editor_;
    // -1 means no stitch row is under way.
    e.FLastStitch = -1;
    e.documentReplaced();
}

fs::path TAppSession::autosaveFile() const
{
    return autoSave_->autosaveFileName();
}

// --- project commands ---

Status TAppSession::cancelled(const std::string& message)
{
    // Marked as shown so showFailure skips it, yet it is still returned so scripts can stop.
    failureShown_ = true;
    return Failure{message};
}

void TAppSession::showFailure(const Status& status)
{
    if (!status && !failureShown_)
        dialogs_.showError(editor_->translateFailure(status.error()));
}

Status TAppSession::askToSave(const std::string& command)
{
    // An unchanged document passes without a question.
    if (!editor_->PathList().FIsChanged)
        return {};
    switch (dialogs_.askYesNo(editor_->translate("SaveProject?"), true)) {
    case TDialogResult::Yes:
        // A failed save is returned as it is; a cancelled Save As arrives already marked as shown.
        if (Status saved = actSaveProjectExecute(); !saved)
            return saved;
        break;
    case TDialogResult::No:
        // The autosave stays until the document is replaced: the command may still be
        // cancelled or fail, and then this document is the one on screen.
        break;
    // Any answer other than Yes or No cancels the command.
    default:
        return cancelled(command + " cancelled: the changed document was not saved");
    }
    return {};
}

bool TAppSession::closeQuery()
{
    const CommandScope scope(commandDepth_);
    // Reset so a save failure from the question is shown here.
    failureShown_ = false;
    const Status asked = askToSave("Closing");
    showFailure(asked);
    if (!asked)
        return false;
    // Saved, discarded or unchanged: nothing is left to recover.
    autoSave_->deleteAutosaveFile();
    closing_ = true;
    return true;
}

Status TAppSession::actNewProjectExecute()
{
    const CommandScope scope(commandDepth_);
    if (Status asked = askToSave("New project"); !asked)
        return asked;
    TEditor& e = *editor_;
    demoPanelVisible_ = false;
    // Undo is cleared before the document is emptied, and the fresh snapshot follows, so undo
    // cannot bring back the old drawing.
    e.FUndo.clearUndo();
    e.FDocument.deselectAll();
    e.FDocument.clearAll();
    backdrops_.clear();
    e.renderFlags.tools.FIsRotationCenterSpecified = false;
    // Page outlines belong to the document they were laid over.
    e.renderFlags.printing.FIsPrintAreaAvailable = false;
    e.renderFlags.tools.FSnapPoints.clear();
    projectFile_.clear();
    for (TDrawPalette& entry : e.FPalette.FPaletteList)
        entry.FIsVisible = true;
    e.FPalette.choosePaletteEntry(0);
    e.FDocument.activateLayer(e.PathList().FLayers.front());
    e.FDocument.rebuildLayerPanel();
    // The empty drawing is the only state undo knows, and it counts as unchanged.
    e.FUndo.takeStartingSnapshot();
    e.actResetViewExecute();
    e.FDocument.FNoLayerHighlight = false;
    // Deletes the old document's autosave file.
    documentReplaced();
    e.requestRepaint();
    stateChanged();
    return {};
}

TProjectReadOptions TAppSession::projectReadOptions()
{
    TEditor& e = *editor_;
    TProjectReadOptions options;
    options.irons = &irons_;
    // The lambdas hold the editor by reference, so the options are only usable while this
    // session's editor exists.
    options.palletIndexOf = [&e](const THW_Path& shape) { return e.FPalette.paletteEntryOfShape(shape); };
    options.color = e.FPalette.FCurrentColor;
    options.thickness = e.FPalette.FCurrentThickness;
    options.dash = e.FPalette.FCurrentDash;
    options.translate = [&e](std::string_view key) { return e.translate(key); };
    return options;
}

Status TAppSession::loadProjectFile(const fs::path& file, bool noLayerHighlight)
{
    TEditor& e = *editor_;
    TProjectLoadOptions options;
    static_cast<TProjectReadOptions&>(options) = projectReadOptions();
    // Only once the file has been read whole: a bad file leaves everything as it was.
    options.onReset = [&e, noLayerHighlight] {
        e.documentReplaced();
        e.FDocument.FNoLayerHighlight = noLayerHighlight;
        for (TDrawPalette& entry : e.FPalette.FPaletteList)
            entry.FIsVisible = true;
        e.FPalette.choosePaletteEntry(0);
    };
    // projectFile_ is set only after a successful read, so a failed open keeps the old name.
    options.onLoaded = [this, &e, file] {
        projectFile_ = file;
        e.renderFlags.tools.FIsRotationCenterSpecified = false;
        e.renderFlags.printing.FIsPrintAreaAvailable = false;
        e.renderFlags.tools.FSnapPoints.clear();
        e.actResetViewExecute();
        e.FUndo.takeStartingSnapshot();
    };
    if (progress_)
        progress_("reading " + file.string());
    // The busy cursor brackets only the read itself.
    setBusy(true);
    auto loaded = openProjectFile(e.FDocument, file, options, dialogs_);
    setBusy(false);
    if (!loaded) {
        // openProjectFile reports through the dialogs, so the command must not show the failure
        // again.
        failureShown_ = true;
        const std::string& error = loaded.error();
        if (error.find(file.string()) == std::string::npos)
            return Failure{file.string() + ": " + error};
        return Failure{error};
    }
    // Backdrops are replaced only on success.
    backdrops_ = std::move(loaded->backdrops);
    e.requestRepaint();
    stateChanged();
    return {};
}

Status TAppSession::openWithoutAsking(const fs::path& file)
{
    if (Status loaded = loadProjectFile(file, false); !loaded)
        return loaded;
    // Called only after a successful load, so a failed open keeps the old autosave.
    documentReplaced();
    demoPanelVisible_ = false;
    stateChanged();
    return {};
}

Status TAppSession::openProject(const fs::path& file)
{
    const CommandScope scope(commandDepth_);
    if (Status asked = askToSave("Opening " + file.string()); !asked)
        return asked;
    return openWithoutAsking(file);
}

Status TAppSession::actLoadProjectExecute()
{
    const CommandScope scope(commandDepth_);
    if (Status asked = askToSave("Opening a project"); !asked)
        return asked;
    const auto chosen = dialogs_.openFile(commandTitle(*editor_, "actLoadProject"), kProjectFileFilter);
    // A dismissed dialog and an empty choice both count as a cancel.
    if (!chosen || chosen->empty())
        return cancelled("Opening a project cancelled");
    return openWithoutAsking(fs::path(*chosen));
}

Status TAppSession::saveProject(const fs::path& file)
{
    const CommandScope scope(commandDepth_);
    // The namespace qualifier picks the free function; unqualified, the name would find this
    // member.
    if (Status saved = hw::saveProject(editor_->PathList(), backdrops_, file); !saved)
        return saved;
    projectFile_ = file;
    // Once saved, there is nothing left to recover, so the autosave is removed.
    autoSave_->deleteAutosaveFile();
    stateChanged();
    return {};
}

Status TAppSession::actSaveProjectExecute()
{
    const CommandScope scope(commandDepth_);
    // An unnamed project goes through Save As.
    if (projectFile_.empty())
        return actSaveProjectAsExecute();
    return saveProject(projectFile_);
}

Status TAppSession::actSaveProjectAsExecute()
{
    const CommandScope scope(commandDepth_);
    // The dialog starts at the current name, empty for an unnamed project.
    const std::string preset = projectFile_.string();
    const auto chosen = dialogs_.saveFile(commandTitle(*editor_, "actSaveProjectAs"), kProjectFileFilter, preset);
    if (!chosen || chosen->empty())
        return cancelled("Save As cancelled");
    fs::path file(*chosen);
    // "bag" gains the project extension; "bag.txt" is kept as typed.
    if (!file.has_extension())
        file += kProjectFileExtension;
    return saveProject(file);
}

Status TAppSession::actOpenDemoProjectExecute()
{
    const CommandScope scope(commandDepth_);
    // The path is taken in the current language before the save question.
    const fs::path file = demoProjectFile();
    if (Status asked = askToSave("Opening the demo project"); !asked)
        return asked;
    std::error_code ec;
    // A missing demo is unpacked, then checked again below.
    if (!fs::is_regular_file(file, ec))
        unpackDemos();
    TEditor& e = *editor_;
    // Palette visibility is reset before the second check, so it happens even when the demo stays
    // missing.
    for (TDrawPalette& entry : e.FPalette.FPaletteList)
        entry.FIsVisible = true;
    e.FPalette.choosePaletteEntry(0);
    if (!fs::is_regular_file(file, ec))
        return Failure{e.translate("DemoNotFound")};
    if (Status loaded = loadProjectFile(file, true); !loaded)
        return loaded;
    documentReplaced();
    demoPanelVisible_ = true;
    stateChanged();
    return {};
}

Status TAppSession::actImportTranslationFileExecute()
{
    // No save question and no command scope: the document is untouched.
    const auto chosen =
        dialogs_.openFile(commandTitle(*editor_, "actImportTranslationFile"), translationFileFilter(*editor_));
    if (!chosen || chosen->empty())
        return cancelled("Importing a translation file cancelled");
    setBusy(true);
    const auto imported = editor_->FMultiLang.importTSV(fs::path(*chosen));
    setBusy(false);
    if (!imported)
        return Failure{imported.error()};
    // A file that was not found counts as success but leaves the menu alone.
    if (*imported != TMultiLang::ImportResult::FileNotFound && onLanguageMenuChanged)
        onLanguageMenuChanged();
    return {};
}

Status TAppSession::writeProjectCopy(const fs::path& file) const
{
    return writeProjectFile(editor_->PathList(), backdrops_, file);
}

void TAppSession::registerCommands()
{
    const auto add = [this](const char* name, const char* keys, std::function<void()> handler) {
        editor_->commands.add(
            TCommand{name, name, keys ? parseShortcut(keys).value_or(TShortcut{}) : TShortcut{}, std::move(handler), {}, {}});
    };
    // Failures are shown here; a Cancel, or a load error shown already, is not shown again.
    const auto shown = [this](Status (TAppSession::*command)()) {
        return [this, command] {
            // Reset before each run so only failures from this run decide what is shown.
            failureShown_ = false;
            showFailure((this->*command)());
        };
    };
    add("actNewProject", "Ctrl+N", shown(&TAppSession::actNewProjectExecute));
    add("actLoadProject", "Ctrl+O", shown(&TAppSession::actLoadProjectExecute));
    add("actSaveProject", "Ctrl+S", shown(&TAppSession::actSaveProjectExecute));
    add("actSaveProjectAs", "Ctrl+Shift+S", shown(&TAppSession::actSaveProjectAsExecute));
    add("actOpenDemoProject", nullptr, shown(&TAppSession::actOpenDemoProjectExecute));
    // Only asks the window to close; closeQuery runs when the window closes itself.
    add("actClose", "Alt+F4", [this] {
        if (onCloseRequested)
            onCloseRequested();
    });
    add("actShowReleaseNote", nullptr, [this] { showReleaseNotes(); });
    add("actImportTranslationFile", nullptr, shown(&TAppSession::actImportTranslationFileExecute));
    installHelpCommands(*this);
}

}  // namespace hw

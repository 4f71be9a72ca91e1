// Every fixed caption of the main window and of every dialog is translatable: the component
// showing it has a name, the name has a row in the translation table, and the row's English is
// the caption the code shows before any translation.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/help_commands.h"
#include "app/print_pages.h"
#include "canvas/editor.h"
#include "canvas/font_list_dialog.h"
#include "canvas/hw_options.h"
#include "canvas/length_adjust_dialog.h"
#include "canvas/menu_layout.h"
#include "canvas/move_or_copy_dialog.h"
#include "canvas/options_dialog.h"
#include "canvas/palette_editor.h"
#include "canvas/shape_size_dialog.h"
#include "canvas/stitching_hole_toolbox.h"
#include "common/multi_lang.h"
#include "exchange/print_layout.h"
#include "exchange/svg_export_options.h"
#include "stitching/pricking_iron_library.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/ui/canvas_window_test.h"
#include "ui/font_list_dialog.h"
#include "ui/frm_hide.h"
#include "ui/help_windows.h"
#include "ui/length_adjust_dialog.h"
#include "ui/options_dialog.h"
#include "ui/palette_editor_dialog.h"
#include "ui/pricking_iron_toolbox_dialog.h"
#include "ui/print_preview_dialog.h"
#include "ui/svg_export_options_dialog.h"
#include "ui/transform_dialogs.h"

namespace hw {
namespace {

// Components that show a value or a readout, not a caption of their own.
const std::set<std::string> kValueDisplays{
    "lblStatus", "lblID",  "lblRange",       "lblLength",      "lblTotalLength", "lblNumOfStitches",
    "lblOffset", "lblDPI", "lblProgramName", "lblDescription", "lblCopyright",   "lblVersion",
};
// Windows whose title is the document, program or project they show.
const std::set<std::string> kTitledByContent{"frmDocuments", "frmAbout", "frmHide"};

// One text-presenting component: its key (the name, or the action behind a button) and what it
// shows now.
struct Caption {
    // The object name, except for a tool button with a default action, where it is that action's
    // name. This lets the button and its action share one table row.
    std::string key;
    std::string shown;
    // Only used to say what kind of component a fault line is about.
    std::string kind;
};

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// Accelerator marks do not change the caption.
std::string withoutAmpersands(std::string text)
{
    // Drops every '&', so "&File" and "File" compare equal.
    std::erase(text, '&');
    return text;
}

std::vector<Caption> captionsOf(QWidget& form)
{
    std::vector<Caption> captions;
    // A form titled by what it shows, or with no title, contributes no title caption.
    if (!form.windowTitle().isEmpty() && !kTitledByContent.count(utf8(form.objectName())))
        captions.push_back({utf8(form.objectName()), utf8(form.windowTitle()), "window title"});

    // Entries the window makes from data: the languages of the Language menu, and the tool
    // bars' own show/hide entries.
    std::set<const QAction*> fromData;
    // Language entries are found through their menu's object name, kMiLanguage, and are left out
    // of the action captions below.
    for (QMenu* menu : form.findChildren<QMenu*>())
        if (menu->objectName() == QLatin1String(kMiLanguage.data()))
            for (QAction* a : menu->actions())
                fromData.insert(a);
    // Qt makes each tool bar's toggle action itself, so it has no row of its own.
    for (QToolBar* bar : form.findChildren<QToolBar*>())
        fromData.insert(bar->toggleViewAction());

    // findChildren is recursive, so nested menus, tab pages and group contents are included. Each
    // object takes at most one branch, and objects of other kinds add nothing.
    for (QObject* o : form.findChildren<QObject*>()) {
        const std::string name = utf8(o->objectName());
        // Qt's own parts (a tool bar's extension button and the like).
        if (name.starts_with("qt_"))
            continue;
        if (auto* menu = qobject_cast<QMenu*>(o)) {
            // The Language menu's title is skipped here along with its entries.
            if (name != kMiLanguage)
                captions.push_back({name, utf8(menu->title()), "menu"});
        } else if (auto* action = qobject_cast<QAction*>(o)) {
            // A submenu's own action shows the menu's title, checked with the menu.
            if (!action->isSeparator() && !action->menu() && !fromData.count(action))
                captions.push_back({name, utf8(action->text()), "action"});
        } else if (auto* tabs = qobject_cast<QTabWidget*>(o)) {
            // Each page is keyed by the page widget's own name, because its caption is the tab
            // text and not anything on the tab widget.
            for (int i = 0; i < tabs->count(); ++i)
                captions.push_back({utf8(tabs->widget(i)->objectName()), utf8(tabs->tabText(i)), "tab page"});
        } else if (auto* bar = qobject_cast<QToolBar*>(o)) {
            captions.push_back({name, utf8(bar->windowTitle()), "tool bar"});
        } else if (auto* group = qobject_cast<QGroupBox*>(o)) {
            captions.push_back({name, utf8(group->title()), "group box"});
        } else if (auto* button = qobject_cast<QAbstractButton*>(o)) {
            std::string key = name;
            // A tool button showing an action has the action's caption, so the action's name is
            // the key. Both then map to one key, and captionFaults checks it once.
            if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->defaultAction())
                key = utf8(tool->defaultAction()->objectName());
            captions.push_back({key, utf8(button->text()), "button"});
        } else if (auto* label = qobject_cast<QLabel*>(o)) {
            captions.push_back({name, utf8(label->text()), "label"});
        }
    }
    return captions;
}

// What is wrong with the form's captions, one line each, ready to be turned into rows; empty
// when nothing is.
std::string captionFaults(QWidget& form, const TMultiLang& store)
{
    // One "\n  key\tshown\t(kind)" style line per fault, so an empty string means the form passed.
    std::string faults;
    std::set<std::string> reported;
    for (const Caption& c : captionsOf(form)) {
        // Empty captions and readouts filled in at run time are not translatable captions.
        if (c.shown.empty() || kValueDisplays.count(c.key))
            continue;
        // Unnamed components have no key to deduplicate on, so each one is reported separately.
        if (c.key.empty()) {
            faults += "\n  (no name)\t" + c.shown + "\t(" + c.kind + ")";
            continue;
        }
        // Only the first caption per key is checked. For example, an action and its tool button,
        // both keyed by the action's name, give one line.
        if (!reported.insert(c.key).second)
            continue;
        // An empty English translation is taken to mean the table has no row for the key.
        const std::string english = store.getTranslation("en", c.key);
        // A missing row and a mismatching English are reported in different formats, so the
        // message shows which to add and which to correct.
        if (english.empty())
            faults += "\n  " + c.key + "\t" + c.shown + "\t(" + c.kind + ", no row)";
        else if (withoutAmpersands(english) != withoutAmpersands(c.shown))
            faults += "\n  " + c.key + "\tshown: " + c.shown + "\ttable: " + english + "\t(" + c.kind + ")";
    }
    return faults;
}

// Adds the texts that do not fit their control: a caption cut short or pushed out of sight.
void addOverflowFaults(QWidget& form, std::set<std::string>& faults)
{
    // The faults are a set because the same form is scanned once per tab page, and a fault seen on
    // every page must be listed once.
    const auto fault = [&faults](const QObject& o, const QString& text, const char* how) {
        faults.insert(utf8(o.objectName()) + "\t" + utf8(text) + "\t(" + how + ")");
    };
    // Only visible widgets are judged, since hidden ones have no real size yet. This is why the
    // caller cycles through the tab pages.
    for (QWidget* w : form.findChildren<QWidget*>()) {
        // Qt's own parts (scroll and extension buttons) have no caption; a tab widget's bar is one.
        if (!w->isVisible() || (utf8(w->objectName()).starts_with("qt_") && !qobject_cast<QTabBar*>(w)))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            auto* tool = qobject_cast<QToolButton*>(button);
            // A button with no text, or a tool button showing only its icon, has no caption to
            // cut.
            if (button->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
                continue;
            // A push button's hint has a floor of its own; the others' hints are their content.
            int needed = button->sizeHint().width();
            // A push button's size hint has a minimum width that can hide a cut text, so the need
            // is measured directly. For example, "&OK" measuring 20 px needs 26 px, and 46 px with
            // a 16 px icon.
            if (qobject_cast<QPushButton*>(button))
                needed = button->fontMetrics().horizontalAdvance(QString(button->text()).remove('&')) + 6 +
                         (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
            if (button->width() < needed)
                fault(*button, button->text(), "button narrower than its text");
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            // Wrapped labels and picture labels can fit any width, so only single-line text labels
            // are compared with their minimum size hint.
            if (!label->text().isEmpty() && !label->wordWrap() && label->pixmap().isNull() &&
                label->width() < label->minimumSizeHint().width())
                fault(*label, label->text(), "label narrower than its text");
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->width() < group->fontMetrics().horizontalAdvance(group->title()))
                fault(*group, group->title(), "group box narrower than its title");
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            // A tab fails when it runs past the bar's right edge or is narrower than its text
            // without ampersands.
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabRect(i).right() >= tabs->width() ||
                    tabs->tabRect(i).width() < tabs->fontMetrics().horizontalAdvance(QString(tabs->tabText(i)).remove('&')))
                    fault(*tabs, tabs->tabText(i), "tab cut or out of sight");
        } else if (auto* bar = qobject_cast<QToolBar*>(w)) {
            // An entry counts as pushed out when its action is visible but its widget is hidden,
            // which is how Qt shows entries moved into the extension menu.
            for (QAction* a : bar->actions())
                if (QWidget* shown = bar->widgetForAction(a); shown && a->isVisible() && !shown->isVisible())
                    fault(*a, a->text(), "tool bar entry pushed out of sight");
        } else if (auto* menus = qobject_cast<QMenuBar*>(w)) {
            // Menu titles past the bar's right edge have no room left in the bar.
            for (QAction* a : menus->actions())
                if (a->isVisible() && menus->actionGeometry(a).right() >= menus->width())
                    fault(*a, a->text(), "menu out of sight");
        }
    }
}

// Every test starts the real main window on an empty project in SetUp. It holds one form object
// per dialog for the dialog windows to be built from.
class CaptionRows : public test::CanvasWindowTest {
protected:
    void SetUp() override { window_ = start(writeProject(TShapeList{})); }

    struct Form {
        const char* what;
        // A make that returns null means the main window itself is checked, not a new dialog.
        std::function<std::unique_ptr<QWidget>()> make;  // null: the main window
    };

    // Every window the ui layer has, each as the code builds it, before any translation.
    std::vector<Form> forms()
    {
        TEditor& editor = window_->editor();
        // The toolbox form's list is filled before any toolbox dialog is built from it.
        toolboxForm_.fillList();
        return {
            {"main window", [] { return nullptr; }},
            {"options", [this] { return std::make_unique<OptionsDialogWindow>(optionsForm_); }},
            {"palette editor", [this] { return std::make_unique<PaletteEditorDialog>(paletteForm_); }},
            {"pricking iron toolbox", [this] { return std::make_unique<PrickingIronToolboxDialog>(toolboxForm_); }},
            {"SVG export options", [this] { return std::make_unique<SvgExportOptionsDialog>(svgForm_); }},
            {"font list", [this] { return std::make_unique<FontListWindow>(fontForm_); }},
            {"length adjust", [this] { return std::make_unique<LengthAdjustWindow>(lengthForm_); }},
            {"line length", [this] { return std::make_unique<ShapeSizeWindow>(lineLength_); }},
            {"circle size", [this] { return std::make_unique<ShapeSizeWindow>(ellipse_); }},
            {"arc size", [this] { return std::make_unique<ShapeSizeWindow>(arc_); }},
            {"angle of two lines", [this] { return std::make_unique<ShapeSizeWindow>(lineAngle_); }},
            {"move or copy", [this] { return std::make_unique<MoveOrCopyWindow>(moveForm_); }},
            {"print preview",
             [this, &editor] {
                 // An empty std::function is passed for the last argument.
                 return std::make_unique<PrintPreviewWindow>(editor, layout_, printOptions_, std::function<bool()>{});
             }},
            {"documents", [this] { return std::make_unique<DocumentsWindow>(document_); }},
            {"about", [this] { return std::make_unique<AboutBox>(about_); }},
        };
    }

    std::unique_ptr<TfrmHide> window_;
    // Default-constructed and only read: it supplies the English rows and the list of language
    // ids.
    const TMultiLang store_;

private:
    static TPrickingIronGroups defaultIrons()
    {
        TPrickingIronGroups irons;
        createDefaultPrickingIrons(irons, "en");
        return irons;
    }
    static THelpAbout aboutText()
    {
        THelpAbout about;
        about.title = "About";
        about.program = "Program";
        about.version = "1.0";
        return about;
    }

    // Each form is initialised from a member declared just above it, and C++ initialises members
    // in declaration order. The order of these declarations must therefore stay as it is.
    THW_Options options_;
    OptionsDialog optionsForm_{options_};
    TLinePalette palette_;
    PaletteEditor paletteForm_{palette_};
    TPrickingIronGroups irons_ = defaultIrons();
    // dialogs_ belongs to the base class, so it is already constructed when this member is.
    TfrmChangeStitchingHoleType toolboxForm_{irons_, dialogs_};
    TfrmSVGExportOptions svgForm_;
    TfrmFontList fontForm_{{"Serif"}, {"DejaVu Sans", "DejaVu Serif"}, "en"};
    TfrmLengthAdjustDialog lengthForm_;
    TfrmShapeSize lineLength_{TfrmShapeSize::Page::LineLength};
    TfrmShapeSize ellipse_{TfrmShapeSize::Page::Ellipse};
    TfrmShapeSize arc_{TfrmShapeSize::Page::Arc};
    TfrmShapeSize lineAngle_{TfrmShapeSize::Page::LineAngle};
    TfrmMoveOrCopy moveForm_;
    TPrintLayout layout_{printBoundary(TRectF(0, 0, 300, 200)), TPageSetup{}, {1, 1}};
    TPrintOptions printOptions_;
    const THelpDocument document_{"License", "Some text"};
    const THelpAbout about_ = aboutText();
};

TEST_F(CaptionRows, EveryCaptionOfTheWindowAndItsDialogsHasARowWithItsEnglish)
{
    // Each dialog is built, checked and destroyed within one iteration, so only one is alive at a
    // time.
    for (const Form& f : forms()) {
        std::unique_ptr<QWidget> dialog = f.make();
        QWidget& form = dialog ? *dialog : static_cast<QWidget&>(*window_);
        // Checked before any translation, so the captions are the ones the code sets itself.
        const std::string faults = captionFaults(form, store_);
        EXPECT_TRUE(faults.empty()) << f.what << " (" << utf8(form.objectName())
                                    << "): captions to name or to add to the table (key, English, what):" << faults;
    }
}

// Longer words must not be cut: every window and dialog, each page of its tabs, in every language.
TEST_F(CaptionRows, InEveryLanguageEveryCaptionFitsItsControl)
{
    // Every language in the table is tried, English included.
    for (const std::string& id : store_.languageIds()) {
        window_->applyLanguage(id);
        for (const Form& f : forms()) {
            std::unique_ptr<QWidget> dialog = f.make();
            QWidget& form = dialog ? *dialog : static_cast<QWidget&>(*window_);
            // applyLanguage has already translated the main window. A new dialog is translated on
            // its own and shown so that its layout gives real widths.
            if (dialog) {
                window_->translateForm(form);
                form.show();
            }
            // Lets the pending layout and show events run before the sizes are read.
            QApplication::processEvents();
            std::set<std::string> faults;
            addOverflowFaults(form, faults);
            // Only the current page of a tab widget is visible, so each page is made current in
            // turn and scanned again into the same set.
            for (QTabWidget* t : form.findChildren<QTabWidget*>()) {
                const int shown = t->currentIndex();
                for (int i = 0; i < t->count(); ++i) {
                    t->setCurrentIndex(i);
                    QApplication::processEvents();
                    addOverflowFaults(form, faults);
                }
                // The page shown before the scan is restored so later forms and languages start
                // from the same state.
                t->setCurrentIndex(shown);
            }
            std::string listed;
            for (const std::string& line : faults)
                listed += "\n  " + line;
            EXPECT_TRUE(faults.empty()) << id << ", " << f.what << ": texts that do not fit (name, text, how):"
                                        << listed;
        }
    }
    // Leaves the main window in English once every language has been tried.
    window_->applyLanguage("en");
}

} // namespace
} // namespace hw

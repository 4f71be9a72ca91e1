#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/app_paths.h"
#include "app/app_session.h"
#include "canvas/editor.h"
#include "canvas/hw_options.h"
#include "canvas/menu_layout.h"
#include "canvas/view.h"
#include "model/hw_path.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/ui/widget_test.h"
#include "tests/support/temp_folder.h"
#include "ui/app_identity.h"
#include "ui/frm_hide.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using test::ScriptedDialogs;

const fs::path kProjects = fs::path(HW_TEST_DATA_DIR) / "projects";

class FrmHide : public test::WidgetTest {
protected:
    fs::path dataFolder() const { return folder_ / "data"; }

    // Starts the window as the program does, shown and active so that keys reach it; the
    // release notes of a first start show once the event loop runs.
    // `size`, when given, is the window's size as it first shows.
    std::unique_ptr<TfrmHide> start(std::optional<fs::path> project = std::nullopt, QSize size = {})
    {
        const auto paths = resolveAppPaths(dataFolder().string());
        if (!paths)
            throw std::runtime_error(paths.error());
        TStartupArgs args;
        args.projectFile = std::move(project);
        args.systemLanguage = "en";
        auto window = std::make_unique<TfrmHide>(*paths, dialogs_, args);
        if (size.isValid())
            window->resize(size);
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QApplication::processEvents();
        return window;
    }

    // A copy of a fixture project in the test's folder.
    fs::path project(const char* fixture, const char* name)
    {
        const fs::path file = folder_ / name;
        fs::copy_file(kProjects / fixture, file);
        return file;
    }

    // What the control of that name shows: a button's or label's text, a menu's or tool bar's
    // title, a tab's caption; nothing when the window has no such control.
    static std::optional<std::string> shownText(QWidget& window, const std::string& name)
    {
        QObject* o = window.findChild<QObject*>(QString::fromStdString(name));
        if (!o)
            return std::nullopt;
        if (auto* menu = qobject_cast<QMenu*>(o))
            return menu->title().toStdString();
        if (auto* action = qobject_cast<QAction*>(o))
            return action->text().toStdString();
        if (auto* bar = qobject_cast<QToolBar*>(o))
            return bar->windowTitle().toStdString();
        if (auto* button = qobject_cast<QAbstractButton*>(o))
            return button->text().toStdString();
        if (auto* label = qobject_cast<QLabel*>(o))
            return label->text().toStdString();
        for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
            if (const int i = tabs->indexOf(qobject_cast<QWidget*>(o)); i >= 0)
                return tabs->tabText(i).toStdString();
        return std::nullopt;
    }

    static long count(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::count(texts.begin(), texts.end(), text);
    }

    test::TempFolder folder_;
    ScriptedDialogs dialogs_;
};

TEST_F(FrmHide, FirstStartMakesTheFoldersAndOpensTheEnglishDemo)
{
    auto window = start();
    ASSERT_TRUE(window->startupStatus()) << window->startupStatus().error();

    for (const char* folder : {"", "repository", "catalogs", "demo"})
        EXPECT_TRUE(fs::is_directory(dataFolder() / folder)) << folder;
    EXPECT_TRUE(fs::is_regular_file(dataFolder() / "demo" / "demo_2.0.8_en.hwc"));
    EXPECT_TRUE(fs::is_regular_file(dataFolder() / "demo" / "demo_2.0.8_ja.hwc"));
    EXPECT_EQ(window->windowTitle().toStdString(), "demo_2.0.8_en.hwc - Hidewright ver2.8.3");
    EXPECT_EQ(count(dialogs_.texts(ScriptedDialogs::Kind::Message), TAppSession::releaseNotes()), 1);

    // The panels show what the session holds.
    EXPECT_TRUE(test::findWidget<QWidget>(*window, "pnlOpenDemoAtStartup")->isVisible());
    const TEditor& editor = window->editor();
    auto* layers = test::findWidget<QListWidget>(*window, "lbLayers");
    ASSERT_EQ(layers->count(), editor.FDocument.layerPanel.count());
    EXPECT_EQ(layers->currentRow(), editor.FDocument.layerPanel.itemIndex);
    auto* irons = test::findWidget<QTreeWidget>(*window, "tvPrickingIrons");
    ASSERT_EQ(irons->topLevelItemCount(), 14);
    ASSERT_NE(irons->currentItem(), nullptr);
    EXPECT_EQ(irons->currentItem()->text(0).toStdString(), "Diamond 4mm(1)");
}

// The drawing's bounds on the canvas as the window shows it, in canvas pixels.
TRectF drawingOnCanvas(const TEditor& editor)
{
    std::vector<THW_Path*> shapes;
    for (const auto& shape : editor.PathList())
        shapes.push_back(shape.get());
    const std::optional<TRectF> bounds = shapesBounds(shapes);
    if (!bounds)
        throw std::runtime_error("nothing drawn");
    return TRectF(worldToScreen(editor.FView, bounds->topLeft()), worldToScreen(editor.FView, bounds->bottomRight()))
        .normalized();
}

// Whatever start-up opened fills the canvas the user sees, not the one the window had before it
// was laid out on the screen.
TEST_F(FrmHide, ProjectOpenedAtStartUpFillsTheCanvasAsShown)
{
    enum class Opened { Demo, CommandLine, Autosave };
    for (const Opened opened : {Opened::Demo, Opened::CommandLine, Opened::Autosave}) {
        SCOPED_TRACE(static_cast<int>(opened));
        fs::remove_all(dataFolder());
        std::optional<fs::path> file;
        if (opened == Opened::CommandLine)
            file = project("small.hwc", "pattern.hwc");
        if (opened == Opened::Autosave) {
            fs::create_directories(dataFolder());
            fs::copy_file(kProjects / "small.hwc", dataFolder() / "autosave_1234.tmp");
        }
        auto window = start(file, QSize(1600, 1000));
        TEditor& editor = window->editor();
        auto* pbox = test::findWidget<QWidget>(*window, "pbox");
        ASSERT_GT(pbox->width(), 1000);
        EXPECT_FLOAT_EQ(editor.FView.canvasWidth, static_cast<float>(pbox->width()));
        EXPECT_FLOAT_EQ(editor.FView.canvasHeight, static_cast<float>(pbox->height()));

        // Inside the canvas and filling it in one direction at least.
        const TRectF canvas(0, 0, static_cast<float>(pbox->width()), static_cast<float>(pbox->height()));
        const TRectF drawing = drawingOnCanvas(editor);
        EXPECT_TRUE(canvas.contains(drawing.topLeft()) && canvas.contains(drawing.bottomRight()));
        EXPECT_GT(std::max(drawing.width() / canvas.width(), drawing.height() / canvas.height()), 0.6f);
        // And it is the fit View All gives for this canvas.
        const TViewState shown = editor.FView;
        editor.actResetViewExecute();
        EXPECT_EQ(editor.FView.FScale, shown.FScale);
        EXPECT_EQ(editor.FView.FOffset, shown.FOffset);

        // The window manager may still resize the window before the user does anything: the
        // drawing follows. Once the user has turned the wheel, the view is theirs.
        window->resize(1200, 760);
        QApplication::processEvents();
        const TViewState resized = editor.FView;
        editor.actResetViewExecute();
        EXPECT_EQ(editor.FView.FScale, resized.FScale);
        EXPECT_EQ(editor.FView.FOffset, resized.FOffset);
        EXPECT_NE(resized.FScale, shown.FScale);

        const QPointF at(200, 150);
        QWheelEvent notch(at, pbox->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(pbox, &notch);
        const TViewState zoomed = editor.FView;
        window->resize(1600, 1000);
        QApplication::processEvents();
        EXPECT_EQ(editor.FView.FScale, zoomed.FScale);
        EXPECT_EQ(editor.FView.FOffset, zoomed.FOffset);
    }
}

// On X11 Qt appends the application's display name to every window title that does not end with
// it ("... ver2.8.3 — Hidewright"), unless the program never set one.
TEST_F(FrmHide, TitleIsTheProgramsOwnText)
{
    setApplicationIdentity();
    auto window = start();
    EXPECT_EQ(window->windowTitle().toStdString(), "demo_2.0.8_en.hwc - Hidewright ver2.8.3");
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->title(), window->windowTitle());

    // Without a display name of its own the application's display name follows its name.
    const QString name = QCoreApplication::applicationName();
    EXPECT_EQ(name.toStdString(), "hidewright");
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName().toStdString(), "probe");
    QCoreApplication::setApplicationName(name);
}

TEST_F(FrmHide, OpensTheGivenProjectAndSavesWithCtrlS)
{
    const fs::path file = project("small.hwc", "pattern.hwc");
    const std::string before = test::fileContent(file);
    auto window = start(file);
    EXPECT_EQ(window->windowTitle().toStdString(), "pattern.hwc - Hidewright ver2.8.3");
    TEditor& editor = window->editor();
    ASSERT_GT(editor.PathList().Count(), 0);

    // A right-button drag on the canvas pans the view by the distance dragged.
    auto* pbox = test::findWidget<QWidget>(*window, "pbox");
    const TPointF offset = editor.FView.FOffset;
    QTest::mousePress(pbox, Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseMove(pbox, QPoint(160, 130));
    QTest::mouseRelease(pbox, Qt::RightButton, {}, QPoint(160, 130));
    EXPECT_FLOAT_EQ(editor.FView.FOffset.x, offset.x + 60);
    EXPECT_FLOAT_EQ(editor.FView.FOffset.y, offset.y + 30);

    // A selected shape takes the line type of the palette box clicked: #05 is the fifth box.
    THW_Path& shape = *editor.PathList()[0];
    ASSERT_NE(shape.FShapeType, TShapeKind::Hole);
    shape.FSelected = true;
    QTest::mouseClick(test::findWidget<QWidget>(*window, "pbPallet04"), Qt::LeftButton);
    EXPECT_EQ(shape.FPaletteIndex, 4);
    EXPECT_EQ(shape.FDash, TStrokeDash::Dot);
    ASSERT_TRUE(editor.PathList().FIsChanged);

    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(editor.PathList().FIsChanged);
    const std::string saved = test::fileContent(file);
    EXPECT_NE(saved, before);
    EXPECT_NE(saved.find("\"plidx\":\"4\""), std::string::npos);

    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(FrmHide, ClosingAChangedDocumentAsksAndCancelKeepsTheWindow)
{
    const fs::path file = project("small.hwc", "pattern.hwc");
    const std::string before = test::fileContent(file);
    auto window = start(file);
    TEditor& editor = window->editor();
    const size_t layers = editor.PathList().FLayers.size();

    // One key press adds one layer, although both the action and the key handler know the key.
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(editor.PathList().FLayers.size(), layers + 1);
    EXPECT_EQ(test::findWidget<QListWidget>(*window, "lbLayers")->count(), static_cast<int>(layers + 1));
    ASSERT_TRUE(editor.PathList().FIsChanged);

    dialogs_.answerYesNo(TDialogResult::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(editor.PathList().FLayers.size(), layers + 1);
    EXPECT_TRUE(editor.PathList().FIsChanged);

    dialogs_.answerYesNo(TDialogResult::No);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(test::fileContent(file), before);
    EXPECT_EQ(count(dialogs_.texts(ScriptedDialogs::Kind::YesNo),
                    "Do you want to save the changes to the current project?"),
              2);
}

TEST_F(FrmHide, LayerCheckBoxShowsTheLayerWithoutMakingItActive)
{
    // small.hwc: layer 0 visible and active, layer 2 hidden below it.
    auto window = start(project("small.hwc", "pattern.hwc"));
    TEditor& editor = window->editor();
    auto* list = test::findWidget<QListWidget>(*window, "lbLayers");
    ASSERT_EQ(list->count(), 2);
    ASSERT_EQ(editor.FDocument.FActiveLayer, 0);
    ASSERT_FALSE(editor.PathList().layerVisible(2));

    // A click on the check box, where the list's style draws it.
    QStyleOptionViewItem box;
    box.initFrom(list->viewport());
    box.rect = list->visualItemRect(list->item(1));
    box.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    box.text = list->item(1)->text();
    box.checkState = list->item(1)->checkState();
    const QRect indicator = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box, list);
    ASSERT_TRUE(box.rect.contains(indicator.center()));
    // Unchecked is a state too: without it the list draws no box at all.
    EXPECT_TRUE(list->item(1)->data(Qt::CheckStateRole).isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, indicator.center());
    EXPECT_TRUE(editor.PathList().layerVisible(2));
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(editor.FDocument.FActiveLayer, 0);
    EXPECT_EQ(list->currentRow(), 0);

    // A click on the name chooses the layer.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(editor.FDocument.FActiveLayer, 2);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(editor.PathList().layerVisible(2));
}

TEST_F(FrmHide, ChoosingALanguageRelabelsTheWindow)
{
    auto window = start(project("small.hwc", "pattern.hwc"));
    auto* languages = test::findWidget<QMenu>(*window, "miLanguage");
    const auto entry = [languages](const char* name) -> QAction* {
        for (QAction* a : languages->actions())
            if (a->text() == QString::fromUtf8(name))
                return a;
        throw std::runtime_error(std::string("no language entry ") + name);
    };
    const auto checked = [languages] {
        std::vector<std::string> names;
        for (QAction* a : languages->actions())
            if (a->isChecked())
                names.push_back(a->text().toStdString());
        return names;
    };
    EXPECT_EQ(checked(), std::vector<std::string>{"English"});
    auto* ironTree = test::findWidget<QTreeWidget>(*window, "tvPrickingIrons");
    // The buttons with a width of their own per language still show their whole caption.
    const auto captionsFit = [&window] {
        for (const auto* button : test::findWidget<QToolBar>(*window, "tbMain")->findChildren<QToolButton*>()) {
            if (!button->text().isEmpty()) {
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
            }
        }
    };
    captionsFit();

    entry("日本語")->trigger();
    captionsFit();
    EXPECT_EQ(window->editor().FLangID, "ja");
    EXPECT_EQ(checked(), std::vector<std::string>{"日本語"});
    EXPECT_EQ(window->commandAction("actLayer_AddNewLayer")->text().toStdString(), "レイヤーの新規作成");
    EXPECT_EQ(test::findWidget<QLabel>(*window, "lblLayerCaption")->text().toStdString(), "レイヤー");
    EXPECT_EQ(ironTree->topLevelItem(3)->text(0).toStdString(), "菱目 4mm");
    // The menu's own caption is the same in every language.
    EXPECT_EQ(languages->title().toStdString(), "言語(Language)");
    // Qt's own dialogs (the file dialog's buttons here) follow, where Qt has the language.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open").toStdString(), "開く(&O)");

    // No fixed text of the window stays English.
    std::vector<std::pair<std::string, std::string>> fixedTexts;  // name, English
    for (const TWindowText& t : windowTexts())
        fixedTexts.emplace_back(t.name, t.english);
    for (const TMenuBarMenu& menu : mainMenuLayout())
        fixedTexts.emplace_back(menu.name, menu.defaultCaption);
    const std::function<void(const std::vector<TMenuEntry>&)> submenus = [&](const std::vector<TMenuEntry>& entries) {
        for (const TMenuEntry& e : entries) {
            if (!e.defaultCaption.empty())
                fixedTexts.emplace_back(e.name, e.defaultCaption);
            submenus(e.children);
        }
    };
    for (const TMenuBarMenu& menu : mainMenuLayout())
        submenus(menu.entries);
    submenus(selectedItemsMenuLayout());
    int shown = 0;
    for (const auto& [name, english] : fixedTexts) {
        const std::optional<std::string> text = shownText(*window, name);
        if (!text)
            continue;
        ++shown;
        EXPECT_NE(*text, english) << name;
        EXPECT_EQ(*text, window->editor().translate(name)) << name;
    }
    EXPECT_GE(shown, static_cast<int>(windowTexts().size() + 4));

    entry("English")->trigger();
    EXPECT_EQ(checked(), std::vector<std::string>{"English"});
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open").toStdString(), "&Open");
    for (const auto& [name, english] : fixedTexts) {
        if (const std::optional<std::string> text = shownText(*window, name)) {
            EXPECT_EQ(*text, english) << name;
        }
    }
    EXPECT_EQ(window->commandAction("actLayer_AddNewLayer")->text().toStdString(), "Add a new layer");
    EXPECT_EQ(ironTree->topLevelItem(3)->text(0).toStdString(), "Diamond 4mm");
}

TEST_F(FrmHide, WheelFractionsAddUpToWholeNotches)
{
    auto window = start(project("small.hwc", "pattern.hwc"));
    TEditor& editor = window->editor();
    editor.FOptions.FReverseMouseWheelZoomDirection = false;
    auto* pbox = test::findWidget<QWidget>(*window, "pbox");
    const float firstScale = editor.FView.FScale.x;
    // Notches zoomed so far, from the scale: each one is a factor of 2^(120/500).
    const auto notches = [&] { return std::log2(editor.FView.FScale.x / firstScale) * 500.0f / 120.0f; };

    struct Step {
        int delta;
        int notches;  // in all, after this event
    };
    const Step steps[] = {
        {40, 0}, {40, 0}, {40, 1},
        {200, 2},   // one notch, 80 left over
        {40, 3},    // the remainder counts
        {100, 3},
        {-30, 3},   // a turn the other way drops the 100
        {-90, 2},
        {240, 4},   // two notches in one event
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.delta);
        const QPointF at(200, 150);
        QWheelEvent e(at, pbox->mapToGlobal(at), QPoint(), QPoint(0, step.delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(pbox, &e);
        EXPECT_NEAR(notches(), step.notches, 0.01);
    }
}

TEST_F(FrmHide, ShutDownWritesTheOptionsAndShowsWhatItCouldNot)
{
    const fs::path options = dataFolder() / kOptionsFileName;
    {
        // Destroyed without being closed: the session is still shut down.
        auto window = start(project("small.hwc", "pattern.hwc"));
        fs::remove(options);
    }
    EXPECT_TRUE(fs::is_regular_file(options));

    auto window = start(project("small.hwc", "other.hwc"));
    // A folder in the file's place: the options cannot be written.
    fs::remove(options);
    fs::create_directory(options);
    const auto failures = [this] {
        long n = 0;
        for (const std::string& text : dialogs_.texts(ScriptedDialogs::Kind::Message))
            n += text.find(kOptionsFileName) != std::string::npos ? 1 : 0;
        return n;
    };
    EXPECT_TRUE(window->close());
    EXPECT_EQ(failures(), 1);
    window.reset();
    EXPECT_EQ(failures(), 1);  // shut down once
}

TEST_F(FrmHide, StartsOverDamagedUserFilesAndRecoversTheAutosave)
{
    fs::create_directories(dataFolder());
    test::putFile(dataFolder() / "hw_options.ini", "\xFF\xFE[General\nLangID=\x01\n====\n[LinePallet0\nThickness=x\n");
    test::putFile(dataFolder() / "prickingirons.hwcp", "{\"pricking_iron_groups\": [");
    fs::copy_file(kProjects / "small.hwc", dataFolder() / "autosave_1234.tmp");

    auto window = start();
    ASSERT_TRUE(window->startupStatus()) << window->startupStatus().error();
    EXPECT_EQ(test::findWidget<QTreeWidget>(*window, "tvPrickingIrons")->topLevelItemCount(), 14);

    // The recovered drawing is the autosave file's, not the demo's.
    TSilentDialogs silent;
    TAppSession reference(*resolveAppPaths((folder_ / "reference").string()), silent, nullptr);
    ASSERT_TRUE(reference.openProject(kProjects / "small.hwc"));
    EXPECT_EQ(window->editor().PathList().Count(), reference.editor().PathList().Count());
    EXPECT_FALSE(window->session().demoPanelVisible());
    EXPECT_FALSE(fs::exists(dataFolder() / "autosave_1234.tmp"));
}

}  // namespace
}  // namespace hw

#include "ui/frm_hide.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QUrl>
#include <QFontMetricsF>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/dialog_commands.h"
#include "app/print_command.h"
#include "app/system_clipboard.h"
#include "canvas/editor.h"
#include "canvas/fit_text.h"
#include "canvas/menu_layout.h"
#include "canvas/tools/options_tabs.h"
#include "common/dialogs.h"
#include "model/hw_path.h"
#include "platform/qt/qt_input_events.h"
#include "platform/qt/qt_pdf_printer.h"
#include "platform/qt/qt_printer_sheets.h"
#include "ui/app_icon.h"
#include "ui/canvas_box.h"
#include "ui/font_list_dialog.h"
#include "ui/help_windows.h"
#include "ui/drawing_tool_widgets.h"
#include "ui/length_adjust_dialog.h"
#include "ui/options_dialog.h"
#include "ui/palette_box.h"
#include "ui/palette_editor_dialog.h"
#include "ui/pricking_iron_toolbox_dialog.h"
#include "ui/ruler_box.h"
#include "ui/print_preview_dialog.h"
#include "ui/svg_export_options_dialog.h"
#include "ui/transform_dialogs.h"

namespace hw {

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// A text of the current language, or `fallback` where the language has none: window texts
// keep what they had rather than go blank.
std::string translatedOr(const TEditor& editor, std::string_view key, std::string fallback)
{
    std::string text = editor.translate(key);
    return text.empty() ? fallback : text;
}

// A command's caption as an action's text. An ampersand that marks no letter ("Hot Keys &
// Shortcut Keys") is the character itself, not an accelerator on the space after it.
QString actionText(const std::string& caption)
{
    std::string text;
    for (size_t i = 0; i < caption.size(); ++i) {
        text += caption[i];
        if (caption[i] != '&')
            continue;
        if (i + 1 < caption.size() && caption[i + 1] == '&')
            text += caption[++i];
        else if (i + 1 == caption.size() || caption[i + 1] == ' ')
            text += '&';
    }
    return qs(text);
}

// The text of one of the window's own controls (windowTexts) in the current language.
QString windowText(const TEditor& editor, std::string_view name)
{
    const auto& texts = windowTexts();
    const auto it = std::find_if(texts.begin(), texts.end(), [name](const TWindowText& t) { return t.name == name; });
    return qs(translatedOr(editor, name, it == texts.end() ? std::string(name) : std::string(it->english)));
}

// Text as measured: accelerator ampersands take no room.
QString visibleText(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

int fontSizeOf(const QFont& font)
{
    return font.pointSize() > 0 ? font.pointSize() : font.pixelSize();
}

void setFontSize(QFont& font, int size)
{
    if (font.pointSize() > 0)
        font.setPointSize(std::max(1, size));
    else
        font.setPixelSize(std::max(1, size));
}

}  // namespace

// --- the window ---

TfrmHide::TfrmHide(TAppPaths paths, TDialogs& dialogs, const TStartupArgs& args, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("frmHide"));
    // Progress notes (files read, demo files that could not be unpacked) are a log on stderr;
    // whatever needs the user goes through the dialogs.
    session_ = std::make_unique<TAppSession>(std::move(paths), dialogs_, &textLayout_, [](const std::string& line) {
        std::fprintf(stderr, "hidewright: %s\n", line.c_str());
    });
    setWindowIcon(applicationIcon());
    installDialogs();
    buildWidgets();
    buildActions();
    buildMenus();
    buildToolBar();
    wireSession();
    rebuildLanguageMenu();
    resize(1280, 800);

    startupStatus_ = session_->startUp(args);
    // The start-up fitted the drawing into a canvas that is not laid out yet. It is fitted again
    // once the window shows, and on every change of the canvas's size (the window manager may
    // still place or maximise the window) until the user first acts.
    if (startupStatus_ && editor().PathList().Count() > 0) {
        startupFitPending_ = true;
        QApplication::instance()->installEventFilter(this);
    }
    relabel();
    pbox_->setFocus();

    timerAutoSave_ = new QTimer(this);
    timerAutoSave_->setObjectName(QStringLiteral("TimerAutoSave"));
    timerAutoSave_->setInterval(1000);
    connect(timerAutoSave_, &QTimer::timeout, this, [this] {
        if (!shutDown_)
            session_->timerTick();
    });
    timerAutoSave_->start();
}

TfrmHide::~TfrmHide()
{
    // Normally closing the window has shut the session down; a window destroyed without being
    // closed does it here, while its widgets still work.
    if (Status s = shutDownSession(); !s) {
        std::fprintf(stderr, "hidewright: %s\n", s.error().c_str());
        dialogs_.showMessage(s.error());
    }
    // Nothing the session or the editor does from here on may reach the widgets.
    mirroring_ = true;
    startupFitPending_ = false;
    QApplication::instance()->removeEventFilter(this);
    lbLayers_->blockSignals(true);
    tvPrickingIrons_->blockSignals(true);
    TEditor& e = editor();
    e.onRequestRepaint = nullptr;
    e.onPopupMenu = nullptr;
    e.onToolChanged = nullptr;
    e.onFocusControl = nullptr;
    session_->onStateChanged = nullptr;
    session_->onBusy = nullptr;
    session_->onShowReleaseNotes = nullptr;
    session_->onCloseRequested = nullptr;
    session_->onLanguageMenuChanged = nullptr;
    session_->onOpenUrl = nullptr;
    session_->onShowDocument = nullptr;
    session_->onShowAbout = nullptr;
    while (busyDepth_ > 0) {
        --busyDepth_;
        QApplication::restoreOverrideCursor();
    }
    hide();
    // The canvas, rulers and palette boxes hold on to the editor, so they go now, before the
    // session; the window's other children would only go after it.
    delete takeCentralWidget();
}

Status TfrmHide::shutDownSession()
{
    if (shutDown_)
        return {};
    shutDown_ = true;
    timerAutoSave_->stop();
    // A session that never started has nothing of the user's to write back.
    if (!startupStatus_)
        return {};
    return session_->shutDown();
}

TEditor& TfrmHide::editor()
{
    return session_->editor();
}

void TfrmHide::installDialogs()
{
    TDialogHooks hooks;
    const auto translate = [this](QWidget& form) { translateForm(form); };
    hooks.showOptions = [this, translate](OptionsDialog& form) { return showOptionsDialog(form, this, translate); };
    hooks.showPaletteEditor = [this, translate](PaletteEditor& form) {
        return showPaletteEditor(form, this, translate);
    };
    hooks.showPrickingIronToolbox = [this, translate](TfrmChangeStitchingHoleType& form) {
        return showPrickingIronToolbox(form, this, translate);
    };
    hooks.showSvgExportOptions = [this, translate](TfrmSVGExportOptions& form) {
        return showSvgExportOptionsDialog(form, this, translate);
    };
    hooks.showFontList = [this, translate](TfrmFontList& form) { return showFontListDialog(form, this, translate); };
    hooks.showLengthAdjust = [this, translate](TfrmLengthAdjustDialog& form) {
        return showLengthAdjustDialog(form, this, translate);
    };
    hooks.showShapeSize = [this, translate](TfrmShapeSize& form) { return showShapeSizeDialog(form, this, translate); };
    hooks.showMoveOrCopy = [this, translate](TfrmMoveOrCopy& form) {
        return showMoveOrCopyDialog(form, this, translate);
    };
    hooks.prickingIronTabShown = [this] { return !pcSideBar_->isHidden(); };
    installDialogCommands(*session_, std::move(hooks));
    installSystemClipboard(*session_, clipboard_);

    TPrintHooks print;
    print.choosePrinter = [this](bool& noPrinter) -> std::unique_ptr<TSheetPrinter> {
        if (!printer_)
            printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const std::filesystem::path project = session_->projectFile();
        const QString name = project.empty() ? QStringLiteral("pattern") : QString::fromStdString(project.stem().string());
        // The job takes the file's whole name: Qt's dialog drops what follows a name's last dot
        // when it proposes the PDF's name, which would cut "bag v1.2" to "bag v1".
        printer_->setDocName(project.empty() ? name : QString::fromStdString(project.filename().string()));
        QPrintDialog dialog(printer_.get(), this);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        // "Print to File" may offer a bare folder (outside X11 it does): the PDF is then named
        // after the project there, rather than the printer failing to open a folder.
        if (printer_->outputFormat() == QPrinter::PdfFormat) {
            const QString file = printer_->outputFileName();
            if (file.isEmpty() || file.endsWith(QLatin1Char('/')) || QFileInfo(file).isDir())
                printer_->setOutputFileName(QDir(file.isEmpty() ? QDir::homePath() : file).filePath(name + QStringLiteral(".pdf")));
            // Our own PDF writer, not the printer's: it checks every write and keeps the old
            // file when the disk fills up.
            return std::make_unique<QtPdfPrinter>(std::filesystem::path(printer_->outputFileName().toStdString()));
        }
        if (!printer_->isValid()) {
            noPrinter = true;
            return nullptr;
        }
        return std::make_unique<QtPrinterSheets>(*printer_);
    };
    print.pageSetup = [this](TPageSetup& setup) {
        applyPageSetup(*printer_, setup);
        QPageSetupDialog dialog(printer_.get(), this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        setup = pageSetupOf(*printer_);
        return true;
    };
    print.preview = [this, translate](TPrintLayout& layout, TPrintOptions& options,
                                      const std::function<bool()>& pageSetup) {
        return showPrintPreview(editor(), layout, options, pageSetup, this, translate);
    };
    installPrintCommands(*session_, std::move(print));
}

// --- widgets ---

void TfrmHide::buildWidgets()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlMain"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    // The active tool's options, under the top tool bar.
    pcTopTabs_ = new TToolOptionsPanel(editor(), central, optionsTabs(), TToolOptionsPanel::Layout::Row);
    pcTopTabs_->setObjectName(QStringLiteral("pcTopTabs"));
    pcTopTabs_->runCommand = [this](const std::string& name) { runCommand(name); };
    pcTopTabs_->onEdited = [this] {
        // The preview follows the options.
        editor().requestRepaint();
        afterCommand();
    };
    column->addWidget(pcTopTabs_);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    column->addLayout(row, 1);

    row->addWidget(buildPalettePanels());

    // The canvas with its rulers above and to the left, pixel columns and rows shared.
    auto* drawing = new QWidget(central);
    drawing->setObjectName(QStringLiteral("pnlDrawing"));
    auto* grid = new QGridLayout(drawing);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    TEditor& e = editor();
    pbox_ = new TCanvasBox(e, drawing);
    const int ruler = static_cast<int>(kEdgeRulerThickness);
    pbRulerX_ = new TRulerBox("pbRulerX", [&e](TCanvas2D& c) { e.pbRulerXPaint(c); }, drawing);
    pbRulerX_->setFixedHeight(ruler);
    pbRulerY_ = new TRulerBox("pbRulerY", [&e](TCanvas2D& c) { e.pbRulerYPaint(c); }, drawing);
    pbRulerY_->setFixedWidth(ruler);
    auto* corner = new QFrame(drawing);
    corner->setObjectName(QStringLiteral("pnlRulerCorner"));
    corner->setFixedSize(ruler, ruler);
    corner->setAutoFillBackground(true);
    corner->setStyleSheet(QStringLiteral("background-color: #303030;"));
    grid->addWidget(corner, 0, 0);
    grid->addWidget(pbRulerX_, 0, 1);
    grid->addWidget(pbRulerY_, 1, 0);
    grid->addWidget(pbox_, 1, 1);
    row->addWidget(drawing, 1);

    // "Open demo project at startup", in the canvas's top right corner while a demo is open.
    pnlOpenDemoAtStartup_ = new QFrame(pbox_);
    pnlOpenDemoAtStartup_->setObjectName(QStringLiteral("pnlOpenDemoAtStartup"));
    pnlOpenDemoAtStartup_->setFrameShape(QFrame::StyledPanel);
    pnlOpenDemoAtStartup_->setAutoFillBackground(true);
    auto* demoLayout = new QHBoxLayout(pnlOpenDemoAtStartup_);
    demoLayout->setContentsMargins(8, 4, 8, 4);
    chkOpenDemoAtStartup_ = new QCheckBox(windowText(e, "chkOpenDemoAtStartup"), pnlOpenDemoAtStartup_);
    chkOpenDemoAtStartup_->setObjectName(QStringLiteral("chkOpenDemoAtStartup"));
    chkOpenDemoAtStartup_->setFocusPolicy(Qt::NoFocus);
    demoLayout->addWidget(chkOpenDemoAtStartup_);
    pnlOpenDemoAtStartup_->hide();
    connect(chkOpenDemoAtStartup_, &QCheckBox::toggled, this, [this](bool on) {
        if (!mirroring_)
            session_->windowSettings().loadDemoAtStartup = on;
    });
    pbox_->onResized = [this] {
        placeCornerPanels();
        fitStartupDrawing();
    };
    pbox_->onGestureDone = [this] { afterCommand(); };

    row->addWidget(buildSidePanel());
    setCentralWidget(central);
    buildStatusArea();
}

QWidget* TfrmHide::buildPalettePanels()
{
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("pnlPallet"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panels = new QHBoxLayout;
    panels->setSpacing(4);
    TEditor& e = editor();
    // #01-#05 and #11-#25 on the left, #06-#10 and #26-#40 on the right.
    const auto panel = [&](const char* name, int firstFive, int firstFifteen) {
        auto* p = new QFrame(column);
        p->setObjectName(QString::fromLatin1(name));
        auto* boxes = new QVBoxLayout(p);
        boxes->setContentsMargins(2, 2, 2, 2);
        boxes->setSpacing(2);
        const auto add = [&](int index) {
            auto* box = new TPaletteBox(e, index, p);
            box->onPressed = [this](int i, Qt::MouseButton b, Qt::KeyboardModifiers m) { paletteBoxPressed(i, b, m); };
            box->onDoubleClicked = [this] { paletteBoxDoubleClicked(); };
            paletteBoxes_.push_back(box);
            boxes->addWidget(box);
        };
        for (int i = firstFive; i < firstFive + 5; ++i)
            add(i);
        boxes->addSpacing(6);
        for (int i = firstFifteen; i < firstFifteen + 15; ++i)
            add(i);
        boxes->addStretch();
        return p;
    };
    panels->addWidget(panel("pnlPalletLeft", 0, 10));
    panels->addWidget(panel("pnlPalletRight", 5, 25));
    layout->addLayout(panels);
    std::sort(paletteBoxes_.begin(), paletteBoxes_.end(),
              [](const TPaletteBox* a, const TPaletteBox* b) { return a->index() < b->index(); });

    auto* edit = new QPushButton(windowText(e, "btnEditPalette"), column);
    edit->setObjectName(QStringLiteral("btnEditPalette"));
    edit->setFocusPolicy(Qt::NoFocus);
    connect(edit, &QPushButton::clicked, this, [this] { runCommand("btnEditPalette"); });
    layout->addWidget(edit);
    layout->addStretch();
    return column;
}

QWidget* TfrmHide::buildSidePanel()
{
    auto* side = new QWidget(this);
    side->setObjectName(QStringLiteral("pnlSideBar"));
    side->setMinimumWidth(220);
    side->setMaximumWidth(320);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);

    const TEditor& e = editor();
    auto* caption = new QLabel(windowText(e, "lblLayerCaption"), side);
    caption->setObjectName(QStringLiteral("lblLayerCaption"));
    layout->addWidget(caption);

    lbLayers_ = new QListWidget(side);
    lbLayers_->setObjectName(QStringLiteral("lbLayers"));
    // The canvas keeps the keyboard: its single-key commands must work after a click here.
    lbLayers_->setFocusPolicy(Qt::NoFocus);
    lbLayers_->setContextMenuPolicy(Qt::CustomContextMenu);
    lbLayers_->setMinimumHeight(140);
    layout->addWidget(lbLayers_, 1);
    connect(lbLayers_, &QListWidget::currentRowChanged, this, [this](int row) { lbLayersCurrentRowChanged(row); });
    connect(lbLayers_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { lbLayersItemChanged(item); });
    connect(lbLayers_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (mirroring_)
            return;
        editor().FDocument.isolateLayerRow(lbLayers_->row(item));
        afterCommand();
    });
    connect(lbLayers_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (pmnLayerList_ && !pmnLayerList_->isEmpty())
            pmnLayerList_->popup(lbLayers_->viewport()->mapToGlobal(p));
    });

    auto* buttons = new QHBoxLayout;
    btnAddLayer_ = new QPushButton(QStringLiteral("+"), side);
    btnAddLayer_->setObjectName(QStringLiteral("btnAddLayer"));
    btnDeleteLayer_ = new QPushButton(QStringLiteral("-"), side);
    btnDeleteLayer_->setObjectName(QStringLiteral("btnDeleteLayer"));
    for (QPushButton* b : {btnAddLayer_, btnDeleteLayer_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(32);
        buttons->addWidget(b);
    }
    connect(btnAddLayer_, &QPushButton::clicked, this, [this] { runCommand("actLayer_AddNewLayer"); });
    connect(btnDeleteLayer_, &QPushButton::clicked, this, [this] { runCommand("actLayer_DeleteLayer"); });
    chkHighlightActiveLayer_ = new QCheckBox(windowText(e, "chkHighlightActiveLayer"), side);
    chkHighlightActiveLayer_->setObjectName(QStringLiteral("chkHighlightActiveLayer"));
    chkHighlightActiveLayer_->setFocusPolicy(Qt::NoFocus);
    connect(chkHighlightActiveLayer_, &QCheckBox::toggled, this, [this](bool on) {
        if (mirroring_)
            return;
        editor().FDocument.FNoLayerHighlight = on;
        editor().requestRepaint();
    });
    buttons->addWidget(chkHighlightActiveLayer_);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* tabs = new QTabWidget(side);
    tabs->setObjectName(QStringLiteral("pcSideBar"));
    pcSideBar_ = tabs;
    auto* ironTab = new QWidget(tabs);
    ironTab->setObjectName(QStringLiteral("TabPrickingIrons"));
    auto* ironLayout = new QVBoxLayout(ironTab);
    ironLayout->setContentsMargins(2, 2, 2, 2);
    tvPrickingIrons_ = new QTreeWidget(ironTab);
    tvPrickingIrons_->setObjectName(QStringLiteral("tvPrickingIrons"));
    tvPrickingIrons_->setHeaderHidden(true);
    // Items open and close only through a click, which also chooses the iron.
    tvPrickingIrons_->setItemsExpandable(false);
    tvPrickingIrons_->setExpandsOnDoubleClick(false);
    // Like the layer list: keys stay with the canvas and reach the window's key handler.
    tvPrickingIrons_->setFocusPolicy(Qt::NoFocus);
    ironLayout->addWidget(tvPrickingIrons_);
    connect(tvPrickingIrons_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { tvPrickingIronsClicked(item); });
    tabs->addTab(ironTab, windowText(e, "TabPrickingIrons"));
    pnlMandala_ = new TToolOptionsPanel(editor(), tabs, {mandalaTab()}, TToolOptionsPanel::Layout::Column);
    // Named as its tab, whose caption translateForm takes from the page's name.
    pnlMandala_->setObjectName(QStringLiteral("tabTop_Mandara"));
    pnlMandala_->runCommand = [this](const std::string& name) { runCommand(name); };
    pnlMandala_->onEdited = [this] { afterCommand(); };
    tabs->addTab(pnlMandala_, windowText(e, "tabTop_Mandara"));
    layout->addWidget(tabs, 2);
    return side;
}

void TfrmHide::buildStatusArea()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("pnlStatus"));
    lblStatus_ = new QLabel(bar);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    bar->addWidget(lblStatus_, 1);
    for (const char* name : {"lblID", "lblRange", "lblLength", "lblTotalLength", "lblNumOfStitches"}) {
        auto* label = new QLabel(bar);
        label->setObjectName(QString::fromLatin1(name));
        bar->addWidget(label);
        readoutLabels_[name] = label;
    }
}

// --- commands, menus, tool bar ---

void TfrmHide::buildActions()
{
    TEditor& e = editor();
    // One key, one action: Qt runs none of several actions that share a shortcut, and of two
    // commands that share one the first is the one the key handler would pick.
    std::set<QKeySequence> taken;
    for (const TCommand& c : e.commands.all()) {
        auto* action = new QAction(this);
        action->setObjectName(qs(c.name));
        action->setText(actionText(translatedOr(e, c.captionKey, c.name)));
        const QKeySequence keys = toKeySequence(c.shortcut);
        if (!keys.isEmpty() && taken.insert(keys).second)
            action->setShortcut(keys);
        action->setCheckable(static_cast<bool>(c.checked));
        const std::string name = c.name;
        connect(action, &QAction::triggered, this, [this, name] { runCommand(name); });
        // Added to the window so that its shortcut works whether or not a menu shows it.
        addAction(action);
        actions_[c.name] = action;
    }
    refreshCommandStates();
}

QAction* TfrmHide::commandAction(const std::string& name) const
{
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

std::string TfrmHide::menuCaption(const TMenuEntry& entry) const
{
    const TEditor& e = session_->editor();
    std::string fallback = entry.defaultCaption.empty() ? entry.name : entry.defaultCaption;
    if (const TCommand* c = e.commands.find(entry.name))
        fallback = translatedOr(e, c->captionKey, std::move(fallback));
    return translatedOr(e, entry.name, std::move(fallback));
}

void TfrmHide::fillMenu(QMenu& menu, const std::vector<TMenuEntry>& entries)
{
    for (const TMenuEntry& entry : presentEntries(entries, editor().commands)) {
        if (entry.isSeparator()) {
            menu.addSeparator();
        } else if (entry.isSubmenu()) {
            QMenu* sub = menu.addMenu(qs(menuCaption(entry)));
            sub->setObjectName(qs(entry.name));
            namedMenus_.push_back(sub);
            fillMenu(*sub, entry.children);
        } else if (QAction* action = commandAction(entry.name)) {
            menu.addAction(action);
        }
    }
}

void TfrmHide::buildMenus()
{
    TEditor& e = editor();
    for (const TMenuBarMenu& layout : mainMenuLayout()) {
        QMenu* menu = menuBar()->addMenu(qs(translatedOr(e, layout.name, layout.defaultCaption)));
        menu->setObjectName(qs(layout.name));
        namedMenus_.push_back(menu);
        fillMenu(*menu, layout.entries);
        connect(menu, &QMenu::aboutToShow, this, [this] { refreshCommandStates(); });
        // A menu whose commands do not exist yet stays out of the bar.
        menu->menuAction()->setVisible(!menu->isEmpty());
    }

    miLanguage_ = menuBar()->addMenu(qs(languageMenuCaption()));
    miLanguage_->setObjectName(qs(kMiLanguage));
    miSplitter_ = new QAction(this);
    miSplitter_->setObjectName(qs(kMiSplitter));
    miSplitter_->setSeparator(true);
    miBecomeATranslator_ = new QAction(windowText(e, kMiBecomeATranslator), this);
    miBecomeATranslator_->setObjectName(qs(kMiBecomeATranslator));
    connect(miBecomeATranslator_, &QAction::triggered, this, [this] {
        editor().commands.execute(std::string(kMiBecomeATranslator));
        afterCommand();
    });
    connect(miLanguage_, &QMenu::aboutToShow, this, [this] { refreshCommandStates(); });

    const auto contextMenu = [this](const char* name, const std::vector<TMenuEntry>& entries) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(name));
        fillMenu(*menu, entries);
        connect(menu, &QMenu::aboutToShow, this, [this] { refreshCommandStates(); });
        return menu;
    };
    pmForSelectedItems_ = contextMenu("pmForSelectedItems", selectedItemsMenuLayout());
    pmForBezierControlPoints_ = contextMenu("pmForBezierControlPoints", bezierControlPointMenuLayout());
    pmnLayerList_ = contextMenu("pmnLayerList", layerListMenuLayout());
    pmLinePalette_ = contextMenu("pmLinePalette", linePaletteMenuLayout());
}

void TfrmHide::buildToolBar()
{
    QToolBar* bar = addToolBar(windowText(editor(), "tbMain"));
    bar->setObjectName(QStringLiteral("tbMain"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    for (const std::string& name : toolBarCommands()) {
        QAction* action = commandAction(name);
        if (!action)
            continue;
        auto* button = new QToolButton(bar);
        button->setObjectName(qs(toolButtonName(name)));
        button->setDefaultAction(action);
        button->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(button);
    }

    // The drawing tools, one latching button each, at the left edge.
    tbTools_ = new TDrawingToolBar(editor(), this);
    tbTools_->onToolClicked = [this] { afterCommand(); };
    addToolBar(Qt::LeftToolBarArea, tbTools_);
}

void TfrmHide::refreshCommandStates()
{
    const TCommandTable& table = editor().commands;
    for (const auto& [name, action] : actions_) {
        const TCommand* c = table.find(name);
        if (!c)
            continue;
        action->setEnabled(table.isEnabled(*c));
        if (c->checked)
            action->setChecked(c->checked());
    }
    if (btnDeleteLayer_)
        if (const QAction* del = commandAction("actLayer_DeleteLayer"))
            btnDeleteLayer_->setEnabled(del->isEnabled());
}

void TfrmHide::runCommand(const std::string& name)
{
    editor().commands.execute(name);
    afterCommand();
}

void TfrmHide::afterCommand()
{
    // A command may have closed the window's session down already (Exit).
    if (!session_ || shutDown_)
        return;
    mirrorState();
}

// --- session and editor hooks ---

void TfrmHide::wireSession()
{
    TAppSession& s = *session_;
    s.onStateChanged = [this] { mirrorState(); };
    s.onBusy = [this](bool busy) {
        if (busy) {
            ++busyDepth_;
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else if (busyDepth_ > 0) {
            --busyDepth_;
            QApplication::restoreOverrideCursor();
        }
    };
    s.onShowReleaseNotes = [this](const std::string& text) { showReleaseNotesLater(text); };
    s.onCloseRequested = [this] { QTimer::singleShot(0, this, [this] { close(); }); };
    s.onLanguageMenuChanged = [this] { rebuildLanguageMenu(); };
    s.onOpenUrl = [](const std::string& url) { return QDesktopServices::openUrl(QUrl(QString::fromStdString(url))); };
    const auto translate = [this](QWidget& form) { translateForm(form); };
    s.onShowDocument = [this, translate](const THelpDocument& document) {
        showDocumentsWindow(document, this, translate);
    };
    s.onShowAbout = [this, translate](const THelpAbout& about) {
        showAboutBox(about, this, translate, qs(translatedOr(editor(), "AboutVersion", "Version %1")));
    };

    TEditor& e = editor();
    e.onRequestRepaint = [this](bool rulersOnly) { requestRepaint(rulersOnly); };
    e.onBeep = [] { QApplication::beep(); };
    e.onPopupMenu = [this](const std::string& menu, TPointF at) { popupMenu(menu, at); };
    // A key, Escape or a script may change the tool: the buttons and the page follow.
    e.onToolChanged = [this] { mirrorTools(); };
    e.onFocusControl = [this](const std::string& control) { pcTopTabs_->focusControl(control); };
}

void TfrmHide::mirrorTools()
{
    tbTools_->mirror();
    pcTopTabs_->mirror();
    // The irons show while the stitch tool needs them (and the mandala settings with theirs).
    pcSideBar_->setVisible(editor().FRightTabVisible);
    // One page at a time: the irons for the stitch tool, else the mandala settings.
    const bool mandala = editor().FRightTab == "tabTop_Mandara";
    const int mandalaPage = pcSideBar_->indexOf(pnlMandala_);
    const int ironPage = pcSideBar_->indexOf(tvPrickingIrons_->parentWidget());
    pcSideBar_->setTabVisible(mandalaPage, mandala);
    pcSideBar_->setTabVisible(ironPage, !mandala);
    pcSideBar_->setCurrentIndex(mandala ? mandalaPage : ironPage);
    pnlMandala_->mirror();
}

void TfrmHide::showReleaseNotesLater(const std::string& text)
{
    // At start-up the window is not on the screen yet: the notes open over it once it is.
    QTimer::singleShot(0, this, [this, text] { dialogs_.showMessage(text); });
}

// Comes with every mouse move; the palette and the layer list follow after the command or
// gesture that changed them (afterCommand).
void TfrmHide::requestRepaint(bool rulersOnly)
{
    if (!rulersOnly)
        pbox_->update();
    pbRulerX_->update();
    pbRulerY_->update();
    mirrorReadouts();
    mirrorTitle();
}

// A leading "*" while the drawing has changes that are not saved where the user asked.
void TfrmHide::mirrorTitle()
{
    if (!session_)
        return;
    const QString title = qs((editor().PathList().FIsChanged ? "*" : "") + session_->title());
    if (title != windowTitle())
        setWindowTitle(title);
}

void TfrmHide::popupMenu(const std::string& menu, TPointF at)
{
    QMenu* shown = menu == "pmForBezierControlPoints" ? pmForBezierControlPoints_ : pmForSelectedItems_;
    if (!shown->isEmpty())
        shown->popup(pbox_->mapToGlobal(QPoint(qRound(at.x), qRound(at.y))));
}

void TfrmHide::mirrorState()
{
    if (!session_)
        return;
    TAppSession& s = *session_;
    TEditor& e = editor();
    mirrorTitle();
    {
        const bool wasMirroring = std::exchange(mirroring_, true);
        pnlOpenDemoAtStartup_->setVisible(s.demoPanelVisible());
        chkOpenDemoAtStartup_->setChecked(s.windowSettings().loadDemoAtStartup);
        chkHighlightActiveLayer_->setChecked(e.FDocument.FNoLayerHighlight);
        mirroring_ = wasMirroring;
    }
    mirrorTools();
    mirrorLayerPanel();
    mirrorIronTree();
    mirrorReadouts();
    refreshCommandStates();
    for (TPaletteBox* box : paletteBoxes_)
        box->update();
    pbox_->update();
}

void TfrmHide::mirrorReadouts()
{
    const TEditor& e = session_->editor();
    lblStatus_->setText(qs(e.statusLine()));
    const TSelectionReadouts& r = e.readouts;
    readoutLabels_["lblID"]->setText(qs(r.lblID));
    readoutLabels_["lblRange"]->setText(qs(r.lblRange));
    readoutLabels_["lblLength"]->setText(qs(r.lblLength));
    readoutLabels_["lblTotalLength"]->setText(qs(r.lblTotalLength));
    readoutLabels_["lblNumOfStitches"]->setText(qs(r.lblNumOfStitches));
}

// --- layer panel ---

void TfrmHide::mirrorLayerPanel()
{
    if (mirroring_)
        return;
    const TLayerPanel& panel = editor().FDocument.layerPanel;
    mirroring_ = true;
    if (lbLayers_->count() != panel.count()) {
        lbLayers_->clear();
        for (int i = 0; i < panel.count(); ++i) {
            auto* item = new QListWidgetItem(lbLayers_);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // A check state set, even unchecked, is what makes the list draw and answer the box.
            item->setCheckState(Qt::Unchecked);
        }
    }
    const QBrush normalText = lbLayers_->palette().brush(QPalette::Text);
    for (int i = 0; i < panel.count(); ++i) {
        const TLayerPanelItem& source = panel.items[static_cast<size_t>(i)];
        QListWidgetItem* item = lbLayers_->item(i);
        const QString text = qs(source.text);
        if (item->text() != text)
            item->setText(text);
        const Qt::CheckState check = source.checked ? Qt::Checked : Qt::Unchecked;
        if (item->checkState() != check)
            item->setCheckState(check);
        const QBrush brush = source.color != 0 ? QBrush(QColor::fromRgba(source.color)) : normalText;
        if (item->foreground() != brush)
            item->setForeground(brush);
        item->setData(Qt::UserRole, source.tag);
    }
    if (lbLayers_->currentRow() != panel.itemIndex)
        lbLayers_->setCurrentRow(panel.itemIndex);
    if (panel.itemIndex < 0)
        lbLayers_->clearSelection();
    mirroring_ = false;
}

void TfrmHide::lbLayersCurrentRowChanged(int row)
{
    if (mirroring_ || row < 0)
        return;
    // Qt's list does not select an item when its check box is clicked, so every change of the
    // current item is the user's choice of the active layer.
    editor().FDocument.layerRowChosen(row, true);
    afterCommand();
}

void TfrmHide::lbLayersItemChanged(QListWidgetItem* item)
{
    if (mirroring_)
        return;
    const int row = lbLayers_->row(item);
    const TLayerPanel& panel = editor().FDocument.layerPanel;
    if (row < 0 || row >= panel.count())
        return;
    const bool checked = item->checkState() == Qt::Checked;
    if (panel.items[static_cast<size_t>(row)].checked != checked)
        editor().FDocument.layerRowChecked(row, checked);
    afterCommand();
}

// --- iron tree ---

void TfrmHide::mirrorIronTree()
{
    const TPrickingIronTree& tree = session_->ironTree();
    const std::vector<TIronTreeItem>& items = tree.items();
    const bool wasMirroring = std::exchange(mirroring_, true);

    bool sameShape = tvPrickingIrons_->topLevelItemCount() == static_cast<int>(items.size());
    for (int i = 0; sameShape && i < static_cast<int>(items.size()); ++i)
        sameShape = tvPrickingIrons_->topLevelItem(i)->childCount() ==
                    static_cast<int>(items[static_cast<size_t>(i)].children.size());
    if (!sameShape) {
        tvPrickingIrons_->clear();
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            auto* top = new QTreeWidgetItem(tvPrickingIrons_);
            top->setData(0, Qt::UserRole, i);
            top->setData(0, Qt::UserRole + 1, -1);
            for (int j = 0; j < static_cast<int>(items[static_cast<size_t>(i)].children.size()); ++j) {
                auto* child = new QTreeWidgetItem(top);
                child->setData(0, Qt::UserRole, i);
                child->setData(0, Qt::UserRole + 1, j);
            }
        }
    }
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const TIronTreeItem& source = items[static_cast<size_t>(i)];
        QTreeWidgetItem* top = tvPrickingIrons_->topLevelItem(i);
        if (top->text(0) != qs(source.text))
            top->setText(0, qs(source.text));
        if (top->isExpanded() != source.expanded)
            top->setExpanded(source.expanded);
        for (int j = 0; j < static_cast<int>(source.children.size()); ++j) {
            QTreeWidgetItem* child = top->child(j);
            const QString text = qs(source.children[static_cast<size_t>(j)].text);
            if (child->text(0) != text)
                child->setText(0, text);
        }
    }
    QTreeWidgetItem* current = nullptr;
    if (const auto sel = tree.selected(); sel && sel->top >= 0 && sel->top < tvPrickingIrons_->topLevelItemCount()) {
        current = tvPrickingIrons_->topLevelItem(sel->top);
        if (sel->child >= 0 && sel->child < current->childCount())
            current = current->child(sel->child);
    }
    if (tvPrickingIrons_->currentItem() != current) {
        tvPrickingIrons_->setCurrentItem(current);
        if (current)
            tvPrickingIrons_->scrollToItem(current);
    }
    if (!current)
        tvPrickingIrons_->clearSelection();
    mirroring_ = wasMirroring;
}

void TfrmHide::tvPrickingIronsClicked(QTreeWidgetItem* item)
{
    if (mirroring_ || !item)
        return;
    session_->chooseIron(TIronTreePos{item->data(0, Qt::UserRole).toInt(), item->data(0, Qt::UserRole + 1).toInt()});
    afterCommand();
}

// --- line palette ---

void TfrmHide::paletteBoxPressed(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    const bool openMenu = editor().pbPalletMouseDown(
        index, button == Qt::RightButton ? TPaletteButton::Right : TPaletteButton::Left,
        modifiers.testFlag(Qt::ControlModifier));
    if (openMenu && !pmLinePalette_->isEmpty())
        pmLinePalette_->popup(QCursor::pos());
    afterCommand();
}

void TfrmHide::paletteBoxDoubleClicked()
{
    editor().pbPalletDblClick();
    afterCommand();
}

// --- translations ---

void TfrmHide::rebuildLanguageMenu()
{
    // The fixed entries are only taken out; the language entries belong to the menu.
    miLanguage_->clear();
    languageEntries_.clear();
    const std::string current = editor().FLangID;
    for (const LanguageMenuEntry& entry : editor().FMultiLang.languageMenuEntries()) {
        QAction* action = miLanguage_->addAction(qs(entry.name));
        action->setCheckable(true);
        action->setData(qs(entry.code));
        action->setChecked(entry.code == current);
        const std::string code = entry.code;
        connect(action, &QAction::triggered, this, [this, code] { applyLanguage(code); });
        languageEntries_.push_back(action);
    }
    miLanguage_->addAction(miSplitter_);
    miLanguage_->addAction(miBecomeATranslator_);
    if (QAction* import = commandAction(std::string(kActImportTranslationFile)))
        miLanguage_->addAction(import);
}

void TfrmHide::applyLanguage(const std::string& langId)
{
    session_->applyLanguage(langId);
    relabel();
}

void TfrmHide::relabel()
{
    TEditor& e = editor();
    const std::string& id = e.FLangID;
    for (QAction* entry : languageEntries_)
        entry->setChecked(utf8(entry->data().toString()) == id);
    installQtTranslation(id);
    translateCommands();
    translateForm(*this);
    // The language's width for these buttons, but never so narrow that the caption is cut (the
    // widths were made for another font).
    for (const TLanguageWidth& w : languageWidths()) {
        auto* button = findChild<QWidget*>(qs(w.button));
        if (const auto width = languageWidth(w, id); button && width)
            button->setFixedWidth(std::max(*width, button->sizeHint().width()));
    }
    // The other buttons of the tool bar take the width of their new captions now rather than at
    // the next pass of the event loop, so no caption shows cut off meanwhile.
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("tbMain")); bar && bar->layout())
        bar->layout()->activate();
    // Captions without a translation fall back to the tables' English.
    tbTools_->relabel();
    pcTopTabs_->relabel();
    pnlMandala_->relabel();
    // Hints follow the language even when it has no text for them.
    chkHighlightActiveLayer_->setToolTip(qs(e.translate("actLayer_HighlightShapesOnCurrentLayer")));
    btnAddLayer_->setToolTip(qs(e.translate("actLayer_AddNewLayer")));
    btnDeleteLayer_->setToolTip(qs(e.translate("actLayer_DeleteLayer")));
    placeCornerPanels();
    mirrorState();
}

void TfrmHide::installQtTranslation(const std::string& langId)
{
    if (qtTranslation_)
        QCoreApplication::removeTranslator(qtTranslation_.get());
    qtTranslation_.reset();
    // Qt names its files by locale: the table's "pb" and "zh-cn" are pt_BR and zh_CN.
    static const std::map<std::string, QString> locales{{"pb", QStringLiteral("pt_BR")},
                                                        {"zh-cn", QStringLiteral("zh_CN")}};
    const auto named = locales.find(langId);
    const QString locale = named != locales.end() ? named->second : qs(langId);
    auto translation = std::make_unique<QTranslator>();
    if (langId != TMultiLang::kEnglish &&
        translation->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translation.get());
        qtTranslation_ = std::move(translation);
    }
}

void TfrmHide::translateCommands()
{
    const TEditor& e = session_->editor();
    for (const auto& [name, action] : actions_) {
        const TCommand* c = e.commands.find(name);
        action->setText(actionText(translatedOr(e, c ? c->captionKey : name, utf8(action->text()))));
    }
    for (QMenu* menu : namedMenus_)
        menu->setTitle(qs(translatedOr(e, utf8(menu->objectName()), utf8(menu->title()))));
    // The session rewrote the iron names; the tree shows them.
    mirrorIronTree();
}

void TfrmHide::translateForm(QWidget& form)
{
    const TEditor& e = session_->editor();
    const auto translation = [&e](const QString& key) { return e.translate(utf8(key)); };
    if (const std::string title = translation(form.objectName()); !title.empty())
        form.setWindowTitle(qs(title));
    for (QObject* component : form.findChildren<QObject*>()) {
        const QString name = component->objectName();
        if (name.isEmpty() || name == qs(kMiLanguage))
            continue;
        if (auto* menu = qobject_cast<QMenu*>(component)) {
            if (const std::string t = translation(name); !t.empty())
                menu->setTitle(qs(t));
        } else if (auto* action = qobject_cast<QAction*>(component)) {
            if (action->isSeparator())
                continue;
            if (const std::string t = translation(name); !t.empty())
                action->setText(actionText(t));
        } else if (auto* tabs = qobject_cast<QTabWidget*>(component)) {
            // A tab's caption is its page's.
            for (int i = 0; i < tabs->count(); ++i)
                if (const std::string t = translation(tabs->widget(i)->objectName()); !t.empty())
                    tabs->setTabText(i, qs(t));
        } else if (auto* bar = qobject_cast<QToolBar*>(component)) {
            if (const std::string t = translation(name); !t.empty())
                bar->setWindowTitle(qs(t));
        } else if (auto* group = qobject_cast<QGroupBox*>(component)) {
            if (const std::string t = translation(name); !t.empty())
                group->setTitle(qs(t));
        } else if (auto* button = qobject_cast<QAbstractButton*>(component)) {
            QString key = name;
            if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->defaultAction())
                key = tool->defaultAction()->objectName();
            if (const std::string t = translation(key); !t.empty()) {
                button->setText(qs(t));
                // A button showing its icon only keeps its size.
                auto* tool = qobject_cast<QToolButton*>(button);
                if (!tool || tool->toolButtonStyle() != Qt::ToolButtonIconOnly)
                    fitTextToControl(*button);
            }
        } else if (auto* label = qobject_cast<QLabel*>(component)) {
            if (const std::string t = translation(name); !t.empty()) {
                label->setText(qs(t));
                fitTextToControl(*label);
            }
        }
    }
}

void TfrmHide::fitTextToControl(QWidget& control)
{
    QString text;
    bool leftAlone = false;
    const bool fixedWidth = control.minimumWidth() == control.maximumWidth();
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        text = label->text();
        // A label sizes itself unless its width was fixed.
        leftAlone = label->wordWrap() || !fixedWidth;
    } else if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        text = button->text();
    } else {
        leftAlone = true;
    }
    TFitTextControl c;
    c.width = static_cast<float>(control.width());
    c.height = static_cast<float>(control.height());
    const QFont font = control.font();
    c.fontSize = fontSizeOf(font);
    c.tag = control.property("tag").toInt();
    c.fillsParentEdge = control.sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
    c.leftAlone = leftAlone;
    const QString shown = visibleText(text);
    const TFitTextResult r = hw::fitTextToControl(c, [&font, &shown](int size) {
        QFont f = font;
        setFontSize(f, size);
        const QFontMetricsF metrics(f);
        return TSizeF{static_cast<float>(metrics.horizontalAdvance(shown)), static_cast<float>(metrics.height())};
    });
    if (r.fontSize != c.fontSize) {
        QFont f = font;
        setFontSize(f, r.fontSize);
        control.setFont(f);
    }
    if (r.width) {
        if (fixedWidth)
            control.setFixedWidth(*r.width);
        else
            control.setMinimumWidth(*r.width);
    }
}

void TfrmHide::placeCornerPanels()
{
    chkOpenDemoAtStartup_->adjustSize();
    const int width = chkOpenDemoAtStartup_->sizeHint().width() + 48;
    const int height = chkOpenDemoAtStartup_->sizeHint().height() + 10;
    pnlOpenDemoAtStartup_->setGeometry(pbox_->width() - width - 5, 5, width, height);
}

// --- window events ---

bool TfrmHide::event(QEvent* e)
{
    // Before Qt matches a key against the actions' shortcuts, their enabled states are brought
    // up to date, so a shortcut runs exactly when its command may.
    if (e->type() == QEvent::ShortcutOverride && session_)
        refreshCommandStates();
    return QMainWindow::event(e);
}

bool TfrmHide::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
        // From now on the view is the user's.
        startupFitPending_ = false;
        QApplication::instance()->removeEventFilter(this);
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, e);
}

void TfrmHide::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    fitStartupDrawing();
}

void TfrmHide::fitStartupDrawing()
{
    if (startupFitPending_ && isVisible() && !shutDown_)
        editor().actResetViewExecute();
}

void TfrmHide::closeEvent(QCloseEvent* e)
{
    if (shutDown_) {
        e->accept();
        return;
    }
    if (!session_->closeQuery()) {
        e->ignore();
        afterCommand();
        return;
    }
    // Shut down while the window is still on the screen, so that a file that could not be
    // written is reported over it.
    if (Status s = shutDownSession(); !s)
        dialogs_.showMessage(s.error());
    e->accept();
}

void TfrmHide::keyDown(QKeyEvent* e)
{
    // A key that matched an action's shortcut has been used up by Qt and never comes here, so a
    // key runs its command once: through the action, or (when the action was disabled or did not
    // take the key) through the editor's own shortcut lookup.
    editor().FormKeyDown(toKeyEvent(*e));
    afterCommand();
}

void TfrmHide::keyPressEvent(QKeyEvent* e)
{
    // Keys a box of the options panels leaves over (Enter, arrows) are no tool keys. Escape hands
    // the keyboard back to the canvas; from the text box it also ends the text's editing, as it
    // does on the canvas.
    QWidget* box = pcTopTabs_->focusedBox();
    if (!box)
        box = pnlMandala_->focusedBox();
    if (box) {
        if (e->key() == Qt::Key_Escape) {
            pbox_->setFocus(Qt::OtherFocusReason);
            if (box->objectName() == QStringLiteral("edText"))
                keyDown(e);
        }
        e->accept();
        return;
    }
    keyDown(e);
    e->accept();
}

void TfrmHide::keyReleaseEvent(QKeyEvent* e)
{
    // A held key repeats its press only, as the key handler expects.
    if (!e->isAutoRepeat()) {
        editor().FormKeyUp(toKeyEvent(*e));
        afterCommand();
    }
    e->accept();
}

}  // namespace hw

#pragma once
// The main window: Qt widgets bound to the application session and its editor. The widgets carry
// the component names, so translations and tests find them; what they do is the session's.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QTranslator>

#include "app/app_paths.h"
#include "app/app_session.h"
#include "common/result.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_text_layout.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPrinter;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace hw {

class TDialogs;
class TEditor;
struct TMenuEntry;
class TCanvasBox;
class TDrawingToolBar;
class TToolOptionsPanel;
class TRulerBox;
class TPaletteBox;

class TfrmHide : public QMainWindow {
public:
    // Builds the widgets and runs the session's start-up. `dialogs` belongs to the platform and
    // outlives the window.
    TfrmHide(TAppPaths paths, TDialogs& dialogs, const TStartupArgs& args, QWidget* parent = nullptr);
    // Shuts the session down if closing the window has not; see closeEvent.
    ~TfrmHide() override;
    TfrmHide(const TfrmHide&) = delete;
    TfrmHide& operator=(const TfrmHide&) = delete;

    TAppSession& session() { return *session_; }
    TEditor& editor();
    // What start-up reported; a failure means the window cannot work (no data folders).
    const Status& startupStatus() const { return startupStatus_; }

    // Makes the language current everywhere and re-labels the window.
    void applyLanguage(const std::string& langId);
    void rebuildLanguageMenu();
    void translateCommands();
    // Window title and component texts by objectName; also used on dialogs before they show.
    void translateForm(QWidget& form);
    void fitTextToControl(QWidget& control);

    // The QAction of a command, null when the command does not exist.
    QAction* commandAction(const std::string& name) const;
    // Enabled and checked states of every command's action, as the command table says now.
    void refreshCommandStates();
    // Title, panels, layer list, iron tree and readouts as the session holds them now.
    void mirrorState();
    void mirrorTitle();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void buildWidgets();
    QWidget* buildPalettePanels();
    QWidget* buildSidePanel();
    void buildStatusArea();
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void fillMenu(QMenu& menu, const std::vector<TMenuEntry>& entries);
    std::string menuCaption(const TMenuEntry& entry) const;
    void wireSession();
    void installDialogs();
    // The session's shut-down (options and irons written back), once; stops the autosave timer.
    Status shutDownSession();

    void runCommand(const std::string& name);
    void afterCommand();
    void requestRepaint(bool rulersOnly);
    void relabel();
    // Qt's own dialogs (files, colours, printers, page setup) in the language, where Qt has it.
    void installQtTranslation(const std::string& langId);
    void placeCornerPanels();
    // View All on the canvas as shown, while the drawing start-up opened is still as it was fitted.
    void fitStartupDrawing();
    void showReleaseNotesLater(const std::string& text);

    // The tool bar's buttons, the options page and the right-hand tabs follow the active tool.
    void mirrorTools();
    void mirrorLayerPanel();
    void mirrorIronTree();
    void mirrorReadouts();
    void lbLayersCurrentRowChanged(int row);
    void lbLayersItemChanged(QListWidgetItem* item);
    void tvPrickingIronsClicked(QTreeWidgetItem* item);
    void paletteBoxPressed(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void paletteBoxDoubleClicked();
    void popupMenu(const std::string& menu, TPointF at);
    void keyDown(QKeyEvent* e);

    // Declared before the session, which uses them until it is gone.
    QtTextLayout textLayout_;
    QtSystemClipboard clipboard_;
    // The printer the print dialogs choose and set up; kept between print runs.
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QTranslator> qtTranslation_;
    TDialogs& dialogs_;
    std::unique_ptr<TAppSession> session_;
    Status startupStatus_;
    bool shutDown_ = false;
    // Start-up opened a drawing and the user has not acted yet (see the constructor).
    bool startupFitPending_ = false;

    std::map<std::string, QAction*> actions_;
    // Submenus and top-level menus without a command of their own, relabelled by name.
    std::vector<QMenu*> namedMenus_;
    QMenu* miLanguage_ = nullptr;
    QAction* miSplitter_ = nullptr;
    QAction* miBecomeATranslator_ = nullptr;
    std::vector<QAction*> languageEntries_;
    QMenu* pmForSelectedItems_ = nullptr;
    QMenu* pmForBezierControlPoints_ = nullptr;
    QMenu* pmnLayerList_ = nullptr;
    QMenu* pmLinePalette_ = nullptr;

    TCanvasBox* pbox_ = nullptr;
    TRulerBox* pbRulerX_ = nullptr;
    TRulerBox* pbRulerY_ = nullptr;
    std::vector<TPaletteBox*> paletteBoxes_;
    QListWidget* lbLayers_ = nullptr;
    QPushButton* btnAddLayer_ = nullptr;
    QPushButton* btnDeleteLayer_ = nullptr;
    QCheckBox* chkHighlightActiveLayer_ = nullptr;
    QTabWidget* pcSideBar_ = nullptr;
    QTreeWidget* tvPrickingIrons_ = nullptr;
    TDrawingToolBar* tbTools_ = nullptr;
    TToolOptionsPanel* pcTopTabs_ = nullptr;
    // The mandala settings, a page of the side bar.
    TToolOptionsPanel* pnlMandala_ = nullptr;
    QFrame* pnlOpenDemoAtStartup_ = nullptr;
    QCheckBox* chkOpenDemoAtStartup_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    std::map<std::string, QLabel*> readoutLabels_;
    QTimer* timerAutoSave_ = nullptr;

    // Set while the window itself changes the list and tree, whose signals then mean nothing.
    bool mirroring_ = false;
    int busyDepth_ = 0;
};

}  // namespace hw

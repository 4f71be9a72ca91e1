#pragma once
// The drawing tools' part of the main window: the tool bar at the left edge with one latching
// button per tool, and the options panel under the top tool bar with one page per options tab.
// Both are built from the tables in canvas/tools and follow the editor; what they do is the
// editor's.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QTabWidget>
#include <QToolBar>

class QButtonGroup;
class QPushButton;
class QToolButton;

namespace hw {

class TEditor;
struct TOptionsItem;
struct TOptionsTab;

class TDrawingToolBar final : public QToolBar {
public:
    TDrawingToolBar(TEditor& editor, QWidget* parent);

    // After a button switched the tool.
    std::function<void()> onToolClicked;

    // The active tool's button is the pressed one.
    void mirror();
    // Captions and hints (caption and hotkey) in the current language.
    void relabel();

private:
    TEditor& editor_;
    QButtonGroup* group_;
    std::map<std::string, QToolButton*> buttons_;
};

class TToolOptionsPanel final : public QTabWidget {
public:
    enum class Layout {
        Row,     // each page one row, under the top tool bar
        Column,  // each caption starts a line, for the side panel
    };
    // The pages of `tabs`; a single page shows without its tab.
    TToolOptionsPanel(TEditor& editor, QWidget* parent, const std::vector<TOptionsTab>& tabs, Layout layout);

    // Runs a command button's command.
    std::function<void(const std::string& command)> runCommand;
    // After the user changed a control's value.
    std::function<void()> onEdited;

    // The editor's page shows, command buttons are enabled as their commands are.
    void mirror();
    void relabel();
    // Puts the keyboard into the control's box; false when it has none.
    bool focusControl(const std::string& name);
    // The panel's box that has the keyboard; null when none has it.
    QWidget* focusedBox() const;

private:
    QWidget* buildPage(const TOptionsTab& tab);
    QWidget* buildControl(const TOptionsItem& item, QWidget* page);
    // A control no tool has declared: shown, but it does nothing.
    QWidget* buildPlaceholder(const TOptionsItem& item, QWidget* page);
    // The widget shows the control's value.
    void showControl(const std::string& name);
    // The widget's edit goes to the control; the widget itself is not set back.
    void write(const std::string& name, const std::function<void()>& change);

    struct Caption {
        QWidget* widget;
        std::string key;
        std::string english;
    };

    TEditor& editor_;
    Layout layout_;
    std::map<std::string, QWidget*> controls_;
    std::map<std::string, QButtonGroup*> radioGroups_;
    std::vector<QPushButton*> commandButtons_;
    std::vector<Caption> captions_;
    // Set while the widgets are set from the editor, whose signals then mean nothing.
    bool showing_ = false;
    // The control a widget is writing to.
    std::string writing_;
};

}  // namespace hw

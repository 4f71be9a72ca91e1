/*
 * Builds the Qt widgets for the editor's drawing tools: a vertical tool bar with one checkable
 * icon button per tool, and a tabbed options panel whose pages come from tab descriptions. Both
 * take their state from the editor in mirror and their translated text in relabel, and user input
 * goes back through editor calls. In the panel, every user change passes through write, which
 * records the control being written so the controls listener's call to showControl leaves that
 * widget alone. The showing_ flag marks programmatic widget updates so signal handlers do not echo
 * them back into the editor.
 */
#include "ui/drawing_tool_widgets.h"

#include <cmath>
#include <utility>

#include <QApplication>
#include <QVBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>

#include "canvas/editor.h"
#include "canvas/tools/options_tabs.h"
#include "canvas/tools/tool_buttons.h"
#include "common/expression_parser.h"
#include "common/number_format.h"
#include "ui/number_edit.h"
#include "ui/tool_icons.h"

namespace hw {

namespace {

QString qs(std::string_view text)
{
    // The length is passed explicitly, so the view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The text of `key` in the current language, or the English where the language has none.
QString caption(const TEditor& editor, std::string_view key, std::string_view english)
{
    // An empty translation counts as missing.
    const std::string text = editor.translate(key);
    return qs(text.empty() ? english : std::string_view(text));
}

// Number boxes show what was set without a tail of zeros or float noise: "100", "62.5".
std::string numberText(double value)
{
    // Rounding to four decimals first drops float noise, e.g. 62.50000001 becomes 62.5 and
    // 0.333333 becomes 0.3333.
    return formatGeneral(std::round(value * 1e4) / 1e4, 12);
}

}  // namespace

// --- tool bar ---

TDrawingToolBar::TDrawingToolBar(TEditor& editor, QWidget* parent)
    : QToolBar(parent), editor_(editor), group_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("tbTools"));
    setOrientation(Qt::Vertical);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(24, 24));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Checking one tool button unchecks the one checked before.
    group_->setExclusive(true);
    // Icons are drawn in the palette's button-text colour as read at construction.
    const QColor ink = palette().color(QPalette::ButtonText);
    for (const TToolButton& b : toolButtons()) {
        auto* button = new QToolButton(this);
        button->setObjectName(qs(b.name));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(toolIcon(b.name, ink));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // The canvas keeps the keyboard: the tool keys must work after a click here.
        button->setFocusPolicy(Qt::NoFocus);
        // The lambda owns its copy of the name.
        const std::string name(b.name);
        // The editor switches tool first, then onToolClicked lets the owner refresh what depends
        // on it.
        connect(button, &QToolButton::clicked, this, [this, name] {
            editor_.sbToolsClick(name);
            if (onToolClicked)
                onToolClicked();
        });
        group_->addButton(button);
        addWidget(button);
        buttons_[name] = button;
    }
    // Captions first, then the checked and enabled state, so the bar matches the editor from the
    // start.
    relabel();
    mirror();
}

void TDrawingToolBar::mirror()
{
    // If the active tool has no button here, the previously checked button stays checked.
    const auto it = buttons_.find(std::string(editor_.activeToolButton()));
    if (it != buttons_.end() && !it->second->isChecked())
        it->second->setChecked(true);
    // Mandala mode switches some tools off.
    for (const auto& [name, button] : buttons_)
        button->setEnabled(editor_.toolEnabled(name));
}

void TDrawingToolBar::relabel()
{
    setWindowTitle(caption(editor_, "tbTools", "Drawing Tools"));
    const QString hotkey = caption(editor_, "lblHotkey", "Hotkey:");
    for (const TToolButton& b : toolButtons()) {
        QToolButton* button = buttons_.at(std::string(b.name));
        const QString text = caption(editor_, b.name, b.caption);
        button->setText(text);
        // The tooltip is the caption, a line break, the translated hotkey label, a space and the
        // key as one UCS-4 character, e.g. "Trim", then "Hotkey: !".
        button->setToolTip(text + QLatin1Char('\n') + hotkey + QLatin1Char(' ') + QString::fromUcs4(&b.key, 1));
    }
}

// --- options panel ---

TToolOptionsPanel::TToolOptionsPanel(TEditor& editor, QWidget* parent, const std::vector<TOptionsTab>& tabs,
                                     Layout layout)
    : QTabWidget(parent), editor_(editor), layout_(layout)
{
    setDocumentMode(true);
    // The tab bar never takes focus, like the tool buttons.
    tabBar()->setFocusPolicy(Qt::NoFocus);
    // A panel with a single page shows no tab bar.
    setTabBarAutoHide(true);
    if (layout == Layout::Row) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // A narrow window clips the longest page rather than growing for it.
        setMinimumWidth(200);
    }
    // Adding the first tab makes it current and emits currentChanged; without this flag that would
    // overwrite editor_.FOptionsTab with the first page's name.
    showing_ = true;
    for (const TOptionsTab& tab : tabs) {
        addTab(buildPage(tab), qs(tab.caption));
        // Tab captions are stored with a null widget; relabel finds their page by the key.
        captions_.push_back({nullptr, std::string(tab.name), std::string(tab.caption)});
    }
    showing_ = false;
    // A tab the user clicks is the page on show until a tool shows its own.
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        // Index -1 comes when the panel has no pages.
        if (!showing_ && index >= 0)
            editor_.FOptionsTab = widget(index)->objectName().toStdString();
    });
    // Whoever changes a control (a script, a key, the wheel, a tool), its widget shows it. The
    // panel goes before the editor, which has no way to forget a listener.
    editor_.controls.addListener([panel = QPointer<TToolOptionsPanel>(this)](const std::string& name) {
        // Once the panel is deleted the QPointer is null and the listener does nothing.
        if (panel)
            panel->showControl(name);
    });
    relabel();
    mirror();
}

QWidget* TToolOptionsPanel::buildPage(const TOptionsTab& tab)
{
    auto* page = new QWidget(this);
    // mirror and relabel find pages by this object name.
    page->setObjectName(qs(tab.name));
    // In a column every caption starts a line of its own.
    QVBoxLayout* lines = nullptr;
    auto* row = new QHBoxLayout;
    // Column: a vertical stack of rows, with a new row at each group start. Row: every item goes
    // into one horizontal row.
    if (layout_ == Layout::Column) {
        lines = new QVBoxLayout(page);
        lines->setContentsMargins(6, 6, 6, 6);
        lines->addLayout(row);
    } else {
        page->setLayout(row);
        row->setContentsMargins(6, 4, 6, 4);
    }
    row->setSpacing(6);
    for (const TOptionsItem& item : tab.items) {
        // A little more room before each caption than between a box and its unit.
        const bool startsGroup = item.kind == TOptionsItem::Kind::Command ||
                                 (item.kind == TOptionsItem::Kind::Label && !item.name.ends_with("Unit")) ||
                                 (item.kind == TOptionsItem::Kind::Control && !item.caption.empty());
        // A group start never breaks before the first item of a row. E.g. in a column, items Label
        // "lblA", a captionless number control, Label "lblAUnit" and a captioned check give two
        // lines: lblA, the box and lblAUnit, then the check.
        if (startsGroup && row->count() > 0) {
            if (lines) {
                // The stretch keeps the finished line's items packed to the left.
                row->addStretch(1);
                row = new QHBoxLayout;
                row->setSpacing(6);
                lines->addLayout(row);
            } else {
                row->addSpacing(8);
            }
        }
        QWidget* widget = nullptr;
        switch (item.kind) {
        case TOptionsItem::Kind::Control:
            widget = buildControl(item, page);
            break;
        case TOptionsItem::Kind::Label: {
            auto* label = new QLabel(page);
            // The label's text is only set in relabel.
            captions_.push_back({label, std::string(item.name), std::string(item.caption)});
            widget = label;
            break;
        }
        case TOptionsItem::Kind::Command: {
            auto* button = new QPushButton(page);
            button->setFocusPolicy(Qt::NoFocus);
            const std::string command(item.name);
            connect(button, &QPushButton::clicked, this, [this, command] {
                // Without runCommand the button does nothing.
                if (runCommand)
                    runCommand(command);
            });
            captions_.push_back({button, command, std::string(item.caption)});
            // Kept so mirror can enable each button from the command table.
            commandButtons_.push_back(button);
            widget = button;
            break;
        }
        }
        // For a real control this repeats the name buildControl set; a placeholder gets its only
        // name here.
        widget->setObjectName(qs(item.name));
        row->addWidget(widget);
    }
    row->addStretch(1);
    if (lines)
        lines->addStretch(1);
    return page;
}

QWidget* TToolOptionsPanel::buildControl(const TOptionsItem& item, QWidget* page)
{
    const std::string name(item.name);
    const TControls::Control* control = editor_.controls.find(name);
    if (!control)
        return buildPlaceholder(item, page);
    QWidget* widget = nullptr;
    switch (control->kind) {
    case TControls::Kind::Number: {
        auto* box = new NumberEdit(name.c_str(), page);
        // The box asks the controls for its current number each time it shows its value, and
        // numberText formats it.
        box->value = [this, name] { return editor_.controls.number(name); };
        box->format = numberText;
        box->step = control->step;
        box->selectAllOnClick = true;
        // The width fits the text "-00000.00" plus 14 pixels.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("-00000.00")) + 14);
        // Plain numbers count while typed; Enter also takes arithmetic ("100/3").
        box->onTyped = [this, name](const std::string& text) {
            // Text that does not parse as a plain number writes nothing, and the box keeps what
            // was typed.
            if (const auto v = parseDouble(text))
                write(name, [&] { editor_.controls.setNumber(name, *v); });
        };
        box->onEnter = [this, name](const std::string& text) -> Status {
            double v = 0;
            try {
                v = TExpressionParser().ParseExpressionToFloat(text);
            } catch (const ExpressionError& e) {
                // A parse error comes back as a Failure carrying the parser's message, and the
                // control is left unchanged.
                return Failure{e.what()};
            }
            // A division by zero is refused rather than taken as the box's limit.
            if (!std::isfinite(v))
                return Failure{"The result of \"" + text + "\" is not a finite number."};
            write(name, [&] { editor_.controls.setNumber(name, v); });
            return Status::success();
        };
        // The stepped value is written like a typed one.
        box->onStep = [this, name](double v) { write(name, [&] { editor_.controls.setNumber(name, v); }); };
        widget = box;
        break;
    }
    case TControls::Kind::Check:
        // A check control without a group is a free-standing check box; one with a group becomes a
        // radio button.
        if (control->group.empty()) {
            auto* box = new QCheckBox(page);
            connect(box, &QCheckBox::toggled, this, [this, name](bool on) {
                if (!showing_)
                    write(name, [&] { editor_.controls.setChecked(name, on); });
            });
            widget = box;
        } else {
            auto* radio = new QRadioButton(page);
            // The buttons of one group exclude each other, however they are laid out.
            QButtonGroup*& group = radioGroups_[control->group];
            // operator[] creates a null entry for a new group name, and the group is made on first
            // use and then shared by every radio of that name.
            if (!group)
                group = new QButtonGroup(this);
            group->addButton(radio);
            connect(radio, &QRadioButton::toggled, this, [this, name](bool on) {
                // The control unchecks the others of its group itself.
                if (!showing_ && on)
                    write(name, [&] { editor_.controls.setChecked(name, true); });
            });
            widget = radio;
        }
        widget->setFocusPolicy(Qt::NoFocus);
        // Check boxes and radios get their text later, in relabel.
        captions_.push_back({widget, name, std::string(item.caption)});
        break;
    case TControls::Kind::Text:
        // Combo boxes by their component name too: a list filled later starts empty.
        if (!control->items.empty() || item.name.starts_with("cmb")) {
            auto* combo = new QComboBox(page);
            combo->setFocusPolicy(Qt::NoFocus);
            // The minimum width is that of a fixed sample string.
            combo->setMinimumWidth(combo->fontMetrics().horizontalAdvance(QStringLiteral("Yu Gothic UI Semibold")));
            // activated fires only on a user choice, not on setCurrentIndex from showControl.
            connect(combo, &QComboBox::activated, this, [this, name, combo](int index) {
                const std::string text = combo->itemText(index).toStdString();
                write(name, [&] { editor_.controls.setText(name, text); });
            });
            widget = combo;
        } else {
            auto* edit = new QLineEdit(page);
            edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 14);
            // textEdited fires only for user edits, so setText in showControl does not write back.
            connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
                write(name, [&] { editor_.controls.setText(name, text.toStdString()); });
            });
            widget = edit;
        }
        break;
    }
    widget->setObjectName(qs(name));
    // showControl and focusControl find the widget by its control name here.
    controls_[name] = widget;
    // The widget starts out showing the control's current state.
    showControl(name);
    return widget;
}

QWidget* TToolOptionsPanel::buildPlaceholder(const TOptionsItem& item, QWidget* page)
{
    QWidget* widget = nullptr;
    // A captionless item becomes a box of number width; a captioned one becomes a radio when its
    // name starts with "rb", otherwise a check box, and takes its caption in relabel.
    if (item.caption.empty()) {
        widget = new QLineEdit(page);
        widget->setFixedWidth(widget->fontMetrics().horizontalAdvance(QStringLiteral("-00000.00")) + 14);
    } else {
        QAbstractButton* button = item.name.starts_with("rb") ? static_cast<QAbstractButton*>(new QRadioButton(page))
                                                              : new QCheckBox(page);
        captions_.push_back({button, std::string(item.name), std::string(item.caption)});
        widget = button;
    }
    // No control backs the widget, so it cannot be used.
    widget->setEnabled(false);
    return widget;
}

void TToolOptionsPanel::write(const std::string& name, const std::function<void()>& change)
{
    // While change runs, the listener's showControl for this name returns early. The previous name
    // is restored afterwards, so a write nested inside another leaves the outer one still marked.
    const std::string outer = std::exchange(writing_, name);
    change();
    writing_ = outer;
    // onEdited runs once the change is complete.
    if (onEdited)
        onEdited();
}

void TToolOptionsPanel::showControl(const std::string& name)
{
    const auto it = controls_.find(name);
    // The widget being typed into keeps what the user typed ("0" on the way to "0.5").
    if (it == controls_.end() || name == writing_)
        return;
    // Returns early if the editor no longer has this control.
    const TControls::Control* control = editor_.controls.find(name);
    if (!control)
        return;
    // The flag is restored to its earlier value rather than cleared, so a call made inside mirror
    // or the constructor keeps their suppression.
    const bool wasShowing = std::exchange(showing_, true);
    QWidget* widget = it->second;
    widget->setEnabled(control->enabled);
    if (auto* box = dynamic_cast<NumberEdit*>(widget)) {
        // The box refreshes itself through its value callback.
        box->showValue();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // An exclusive group refuses to uncheck its checked button; the control says which is.
        QButtonGroup* group = button->group();
        if (group)
            group->setExclusive(false);
        button->setChecked(control->checked);
        if (group)
            group->setExclusive(true);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Blocks the combo's signals while it is refilled and reselected.
        const QSignalBlocker blocker(combo);
        QStringList items;
        for (const std::string& item : control->items)
            items.push_back(qs(item));
        // The list is rebuilt only when the count or any item text differs.
        bool same = combo->count() == items.size();
        for (int i = 0; same && i < combo->count(); ++i)
            same = combo->itemText(i) == items[i];
        if (!same) {
            combo->clear();
            combo->addItems(items);
        }
        // findText gives -1 for text not in the list, which leaves no item selected.
        combo->setCurrentIndex(combo->findText(qs(control->text)));
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // setText moves the cursor to the end and clears the undo history, so it is skipped when
        // the text already matches.
        if (edit->text() != qs(control->text))
            edit->setText(qs(control->text));
    }
    showing_ = wasShowing;
}

void TToolOptionsPanel::mirror()
{
    // The editor's FOptionsTab is the source here; the flag stops currentChanged from writing it
    // back.
    const bool wasShowing = std::exchange(showing_, true);
    // indexOf >= 0 confirms the found widget is one of this panel's pages.
    if (QWidget* page = findChild<QWidget*>(qs(editor_.FOptionsTab)); page && indexOf(page) >= 0)
        setCurrentWidget(page);
    showing_ = wasShowing;
    const TCommandTable& table = editor_.commands;
    for (QPushButton* button : commandButtons_) {
        const TCommand* command = table.find(button->objectName().toStdString());
        // A button whose command is unknown to the table is disabled.
        button->setEnabled(command && table.isEnabled(*command));
    }
}

void TToolOptionsPanel::relabel()
{
    for (const Caption& c : captions_) {
        const QString text = caption(editor_, c.key, c.english);
        // A null widget marks a tab caption.
        if (!c.widget) {
            if (QWidget* page = findChild<QWidget*>(qs(c.key)); page && indexOf(page) >= 0)
                setTabText(indexOf(page), text);
        } else if (auto* label = qobject_cast<QLabel*>(c.widget)) {
            label->setText(text);
        } else if (auto* button = qobject_cast<QAbstractButton*>(c.widget)) {
            button->setText(text);
        }
    }
}

bool TToolOptionsPanel::focusControl(const std::string& name)
{
    const auto it = controls_.find(name);
    if (it == controls_.end())
        return false;
    QWidget* widget = it->second;
    // The box's page first, as if clicked: a hidden widget takes no focus.
    for (QWidget* page = widget->parentWidget(); page; page = page->parentWidget()) {
        if (indexOf(page) >= 0) {
            setCurrentWidget(page);
            break;
        }
    }
    widget->setFocus(Qt::OtherFocusReason);
    // Selecting the text lets typing replace the value.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->selectAll();
    // Placeholders are not in controls_, so focusing one returns false.
    return true;
}

QWidget* TToolOptionsPanel::focusedBox() const
{
    QWidget* focus = QApplication::focusWidget();
    // Only a line edit inside this panel counts; anything else that has the focus gives null.
    return focus && isAncestorOf(focus) && qobject_cast<QLineEdit*>(focus) ? focus : nullptr;
}

}  // namespace hw

#pragma once
// The values of the window's controls that the editing logic reads: number boxes, check boxes,
// radio buttons, combo boxes and edits, each by its component name. The Qt window writes them,
// scripts set them with `set NAME VALUE`, tests set them directly.
//
// Every control is declared once, with its default (and limits for number boxes), by the part
// of the editor that reads it; reading an undeclared name is a programming error.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hw {

class TControls {
public:
    enum class Kind { Number, Check, Text };

    struct Control {
        Kind kind = Kind::Number;
        double number = 0;
        double min = -1e9;
        double max = 1e9;
        bool checked = false;
        std::string text;
        std::vector<std::string> items;  // combo boxes: the choices, `text` is the chosen one
        std::string group;               // radio buttons: checking one unchecks its group
        bool enabled = true;             // a disabled box takes nothing from the user or a script
        double step = 1;                 // number boxes: what one press of Up or Down adds
    };

    void declareNumber(const std::string& name, double value, double min = -1e9, double max = 1e9, double step = 1);
    void declareCheck(const std::string& name, bool checked);
    void declareText(const std::string& name, std::string text, std::vector<std::string> items = {});
    // A radio button of `group`; declaring one checked unchecks the others declared before.
    void declareRadio(const std::string& group, const std::string& name, bool checked);

    bool has(const std::string& name) const { return controls_.count(name) != 0; }
    const Control* find(const std::string& name) const;

    double number(const std::string& name) const;
    bool checked(const std::string& name) const;
    const std::string& text(const std::string& name) const;

    // Values are clamped to the number box's limits.
    void setNumber(const std::string& name, double value);
    void setChecked(const std::string& name, bool checked);
    void setText(const std::string& name, std::string text);
    void setEnabled(const std::string& name, bool enabled);
    // A combo box's choices; the chosen text stays as it is.
    void setItems(const std::string& name, std::vector<std::string> items);

    // From a script: the number box takes an arithmetic expression, a check box or radio button
    // 1/0/true/false/on/off, a combo box one of its items; a disabled control takes nothing.
    // Returns an error text on failure.
    std::optional<std::string> setFromText(const std::string& name, const std::string& value);

    std::vector<std::string> names() const;

    // Called with the control's name after its value changed, whoever changed it: the editor
    // acts on boxes that act at once, the window shows the new value.
    using Listener = std::function<void(const std::string& name)>;
    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }

private:
    void changed(const std::string& name);
    void uncheckGroupOf(const std::string& name, const Control& checked);
    Control& get(const std::string& name, Kind kind);
    const Control& get(const std::string& name, Kind kind) const;
    std::map<std::string, Control> controls_;
    std::vector<Listener> listeners_;
};

}  // namespace hw

/*
 * Keeps a map of named controls: number boxes, check boxes (radio buttons are check boxes with a
 * group) and text or combo boxes. The typed getters and setters throw on an undeclared name or a
 * wrong kind. Each setter compares first and tells the listeners only when the value really
 * changed. Checking a radio button unchecks and announces the other checked members of its group.
 * setFromText is the script path: it checks the text against the control's kind and returns
 * failures as text instead of throwing.
 */
#include "canvas/controls.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "common/ascii_text.h"
#include "common/expression_parser.h"

namespace hw {

void TControls::declareNumber(const std::string& name, double value, double min, double max, double step)
{
    Control c;
    c.kind = Kind::Number;
    c.min = min;
    c.max = max;
    c.step = step;
    // The default is clamped as well: declareNumber("x", 50, 0, 10) stores 10.
    c.number = std::clamp(value, min, max);
    // Declaring a name again replaces the whole control, kind included, and tells no listener.
    controls_[name] = c;
}

void TControls::declareCheck(const std::string& name, bool checked)
{
    Control c;
    c.kind = Kind::Check;
    c.checked = checked;
    controls_[name] = c;
}

void TControls::declareText(const std::string& name, std::string text, std::vector<std::string> items)
{
    Control c;
    c.kind = Kind::Text;
    c.text = std::move(text);
    c.items = std::move(items);
    controls_[name] = c;
}

void TControls::declareRadio(const std::string& group, const std::string& name, bool checked)
{
    Control c;
    // Radio buttons are of kind Check, so checked() and setChecked() serve them too.
    c.kind = Kind::Check;
    c.checked = checked;
    c.group = group;
    controls_[name] = c;
    // Only members declared before this one can be unchecked here.
    if (checked)
        uncheckGroupOf(name, c);
}

void TControls::uncheckGroupOf(const std::string& name, const Control& checked)
{
    // Only a grouped button that becomes checked clears the others; unchecking one can leave its
    // group with none checked.
    if (checked.group.empty() || !checked.checked)
        return;
    for (auto& [other, c] : controls_) {
        if (other != name && c.group == checked.group && c.checked) {
            c.checked = false;
            // Each button unchecked here is announced before the caller announces the one that was
            // checked.
            changed(other);
        }
    }
}

void TControls::changed(const std::string& name)
{
    for (const Listener& listener : listeners_)
        listener(name);
}

const TControls::Control* TControls::find(const std::string& name) const
{
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : &it->second;
}

TControls::Control& TControls::get(const std::string& name, Kind kind)
{
    // The const lookup does the search and kind check; the const_cast only removes the const that
    // as_const added, since this object was reached through a non-const this.
    return const_cast<Control&>(std::as_const(*this).get(name, kind));
}

const TControls::Control& TControls::get(const std::string& name, Kind kind) const
{
    const auto it = controls_.find(name);
    // A declared name of another kind throws as well, so number() on a check box fails just like
    // an unknown name.
    if (it == controls_.end() || it->second.kind != kind)
        throw std::logic_error("control not declared: " + name);
    return it->second;
}

double TControls::number(const std::string& name) const
{
    return get(name, Kind::Number).number;
}

bool TControls::checked(const std::string& name) const
{
    return get(name, Kind::Check).checked;
}

const std::string& TControls::text(const std::string& name) const
{
    return get(name, Kind::Text).text;
}

void TControls::setNumber(const std::string& name, double value)
{
    Control& c = get(name, Kind::Number);
    // The value is clamped before the comparison: setting 20 on a box already at its maximum of 10
    // changes nothing and notifies no one.
    value = std::clamp(value, c.min, c.max);
    if (c.number == value)
        return;
    c.number = value;
    changed(name);
}

void TControls::setChecked(const std::string& name, bool checked)
{
    Control& c = get(name, Kind::Check);
    if (c.checked == checked)
        return;
    c.checked = checked;
    uncheckGroupOf(name, c);
    changed(name);
}

void TControls::setText(const std::string& name, std::string text)
{
    Control& c = get(name, Kind::Text);
    if (c.text == text)
        return;
    c.text = std::move(text);
    changed(name);
}

// The only setter that works on every kind, so it looks the name up itself instead of going
// through get.
void TControls::setEnabled(const std::string& name, bool enabled)
{
    const auto it = controls_.find(name);
    if (it == controls_.end())
        throw std::logic_error("control not declared: " + name);
    if (it->second.enabled == enabled)
        return;
    it->second.enabled = enabled;
    changed(name);
}

void TControls::setItems(const std::string& name, std::vector<std::string> items)
{
    Control& c = get(name, Kind::Text);
    // The chosen text is not checked against the new choices.
    if (c.items == items)
        return;
    c.items = std::move(items);
    changed(name);
}

std::optional<std::string> TControls::setFromText(const std::string& name, const std::string& value)
{
    const auto it = controls_.find(name);
    if (it == controls_.end())
        return "unknown control " + name;
    Control& c = it->second;
    // Only this script path honours enabled; setNumber and the other setters still take values.
    if (!c.enabled)
        return name + " is disabled";
    switch (c.kind) {
    case Kind::Number:
        try {
            TExpressionParser parser;
            // Parser failures are caught below and returned with the parser's own message.
            const double number = parser.ParseExpressionToFloat(value);
            // 0/0 or 1/0 is a slip, not the box's limit.
            if (!std::isfinite(number))
                return name + ": \"" + value + "\" is not a finite number";
            // A value out of range is clamped without an error: "100" on a box limited to 10 gives
            // 10.
            setNumber(name, number);
        } catch (const std::exception& e) {
            return name + ": " + e.what();
        }
        return std::nullopt;
    case Kind::Check:
        // "1" and "0" must match exactly; the words match in any ASCII case. For a radio button,
        // "1" also unchecks its group.
        if (value == "1" || equalsIgnoringAsciiCase(value, "true") || equalsIgnoringAsciiCase(value, "on")) {
            setChecked(name, true);
        } else if (value == "0" || equalsIgnoringAsciiCase(value, "false") || equalsIgnoringAsciiCase(value, "off")) {
            setChecked(name, false);
        } else {
            return name + ": expected 1 or 0, not \"" + value + "\"";
        }
        return std::nullopt;
    case Kind::Text:
        // A combo box without choices takes any text; one with choices needs an exact,
        // case-sensitive match.
        if (!c.items.empty() && std::find(c.items.begin(), c.items.end(), value) == c.items.end())
            return name + ": \"" + value + "\" is not one of its choices";
        setText(name, value);
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> TControls::names() const
{
    // The names come out in std::map order, sorted by name.
    std::vector<std::string> out;
    for (const auto& [name, c] : controls_)
        out.push_back(name);
    return out;
}

}  // namespace hw

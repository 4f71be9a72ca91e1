/*
 * Answers the program's dialogs from a script. Answers are queued in order with their script
 * lines, and window control values are kept by name. Each dialog takes the front answer; an empty
 * queue counts as cancelling and is written to the output. An answer that does not fit records the
 * first error, which takeError hands out once and clears. runWindow claims the control values
 * meant for its window, applies them through the setter, then consumes a following ok or cancel.
 * The unused-lines methods list the entries that nothing consumed.
 */
#include "app/script_dialogs.h"

#include <algorithm>
#include <utility>

#include "common/ascii_text.h"

namespace hw {

namespace {

bool isCancel(const std::string& text)
{
    return equalsIgnoringAsciiCase(text, "cancel");
}

std::string unescaped(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == 'n' || value[i + 1] == '\\')) {
            out += value[++i] == 'n' ? '\n' : '\\';
            continue;
        }
        out += value[i];
    }
    return out;
}

// "form.name" into its halves; an unqualified name has no form.
std::pair<std::string, std::string> splitQualified(const std::string& name)
{
    // The split is at the first dot, so "a.b.c" gives form "a" and control "b.c".
    const size_t dot = name.find('.');
    if (dot == std::string::npos)
        return {{}, name};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace

TScriptDialogs::TScriptDialogs(Output output) : output_(std::move(output)) {}

void TScriptDialogs::queueAnswer(std::string answer, int line)
{
    answers_.push_back(Answer{std::move(answer), line});
}

std::vector<int> TScriptDialogs::unusedAnswerLines() const
{
    std::vector<int> lines;
    for (const Answer& a : answers_)
        lines.push_back(a.line);
    return lines;
}

std::optional<std::string> TScriptDialogs::takeError()
{
    // Returns the error and clears it, so each error is reported once.
    return std::exchange(error_, std::nullopt);
}

// Answers are taken strictly in the order they were queued.
std::optional<TScriptDialogs::Answer> TScriptDialogs::take(const std::string& what)
{
    if (answers_.empty()) {
        if (output_)
            output_("cancelled: " + what);
        return std::nullopt;
    }
    Answer a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

void TScriptDialogs::fail(const Answer& answer, const std::string& what)
{
    // The first misfit is the one worth reporting; later ones follow from it.
    if (!error_)
        error_ = "answer \"" + answer.text + "\" of line " + std::to_string(answer.line) + " does not fit " + what;
}

void TScriptDialogs::declareWindowControls(const std::vector<std::string>& names, const std::string& form)
{
    for (const std::string& name : names)
        windowControls_.push_back(WindowControl{form, name});
}

// An unqualified name matches a control of any form; a qualified one must match both form and
// control.
bool TScriptDialogs::isWindowControl(const std::string& name) const
{
    const auto qualified = splitQualified(name);
    return std::any_of(windowControls_.begin(), windowControls_.end(), [&qualified](const WindowControl& c) {
        const auto& [form, control] = qualified;
        return c.name == control && (form.empty() || c.form == form);
    });
}

void TScriptDialogs::setWindowControl(const std::string& name, const std::string& value, int line)
{
    // The value is stored unescaped and waits until a runWindow with that control claims it.
    auto [form, control] = splitQualified(name);
    windowValues_.push_back(WindowValue{std::move(form), std::move(control), unescaped(value), line});
}

std::vector<int> TScriptDialogs::unusedWindowControlLines() const
{
    std::vector<int> lines;
    for (const WindowValue& v : windowValues_)
        lines.push_back(v.line);
    return lines;
}

bool TScriptDialogs::runWindow(const std::string& title, const std::vector<std::string>& controls,
                               const ControlSetter& set, const std::string& form)
{
    const std::string what = "window \"" + title + "\"";
    std::vector<WindowValue> mine;
    // Claimed values are moved out of windowValues_, so each is applied once, and only the
    // unclaimed ones are reported as unused. A value with a form goes only to that form's window.
    std::erase_if(windowValues_, [&](WindowValue& v) {
        if (std::find(controls.begin(), controls.end(), v.control) == controls.end() ||
            (!v.form.empty() && v.form != form))
            return false;
        mine.push_back(std::move(v));
        return true;
    });
    // Values are applied in the order they were set. On the first setter error the window counts
    // as cancelled, and the claimed values still unapplied are dropped.
    for (const WindowValue& v : mine) {
        if (auto error = set(v.control, v.value)) {
            if (!error_)
                error_ = *error + " (set in line " + std::to_string(v.line) + ")";
            return false;
        }
    }
    // Only "ok" and "cancel" are this window's: another answer waits for the dialog it is for.
    if (!answers_.empty()) {
        const std::string& next = answers_.front().text;
        const bool ok = equalsIgnoringAsciiCase(next, "ok");
        if (ok || isCancel(next)) {
            answers_.pop_front();
            if (output_ && !ok)
                output_("cancelled: " + what);
            return ok;
        }
    }
    // With no ok or cancel waiting, the window is accepted as if OK had been pressed.
    return true;
}

void TScriptDialogs::showMessage(const std::string& text)
{
    if (output_)
        output_("message: " + text);
}

// The first error becomes the script's error; later ones are only shown as messages.
void TScriptDialogs::showError(const std::string& text)
{
    if (!error_)
        error_ = text;
    else
        showMessage(text);
}

TDialogResult TScriptDialogs::askYesNo(const std::string& text, bool withCancel)
{
    // A Yes/No question closed without an answer counts as No, as in the window.
    const TDialogResult closed = withCancel ? TDialogResult::Cancel : TDialogResult::No;
    const std::string what = "question \"" + text + "\"";
    const auto a = take(what);
    if (!a)
        return closed;
    if (equalsIgnoringAsciiCase(a->text, "yes"))
        return TDialogResult::Yes;
    if (equalsIgnoringAsciiCase(a->text, "no"))
        return TDialogResult::No;
    // An explicit cancel gives the same result as no answer: Cancel when the question offers it,
    // otherwise No.
    if (isCancel(a->text))
        return closed;
    // The unrecognised answer is still consumed, so later answers keep their order.
    fail(*a, what);
    return closed;
}

// The preset is ignored, and the answer's text is returned without unescaping.
std::optional<std::string> TScriptDialogs::inputBox(const std::string& title, const std::string& prompt,
                                                    const std::string& /*preset*/)
{
    const auto a = take("input box \"" + title + "\": " + prompt);
    if (!a || isCancel(a->text))
        return std::nullopt;
    return a->text;
}

std::optional<std::string> TScriptDialogs::openFile(const std::string& title, const std::string& filter)
{
    const auto a = take("open-file dialog \"" + title + "\" (" + filter + ")");
    if (!a || isCancel(a->text))
        return std::nullopt;
    return a->text;
}

std::optional<std::string> TScriptDialogs::saveFile(const std::string& title, const std::string& filter,
                                                    const std::string& /*suggestedName*/)
{
    const auto a = take("save-file dialog \"" + title + "\" (" + filter + ")");
    if (!a || isCancel(a->text))
        return std::nullopt;
    return a->text;
}

std::optional<TAlphaColor> TScriptDialogs::chooseColor(TAlphaColor initial)
{
    const std::string what = "colour dialog (" + colorToText(initial) + ")";
    const auto a = take(what);
    if (!a || isCancel(a->text))
        return std::nullopt;
    // Text that textToColor cannot read records an error and gives no colour.
    if (auto color = textToColor(a->text))
        return color;
    fail(*a, what);
    return std::nullopt;
}

}  // namespace hw

#pragma once
// The dialogs of a script run. `answer` lines queue replies; each question takes the next one.
// A question with nothing queued is cancelled, and its text is printed so that the person
// running the script sees what the editor wanted to know. Messages are printed too.
//
// The windows the commands open (the font list, for one) are set like the editor's controls:
// `set NAME VALUE` for one of their controls keeps the value until a window with that control
// opens, which takes it before the answer that closes it: a queued "ok" or "cancel", or OK when
// the next answer is neither. Where a window's control shares its name with one of the editor's
// (the size window's nbLineLength and the line tool's), the window's is named with its form
// first: `set frmShapeSize.nbLineLength 50`.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/dialogs.h"

namespace hw {

class TScriptDialogs : public TDialogs {
public:
    // Receives one line of output at a time, without the line break.
    using Output = std::function<void(const std::string& line)>;

    explicit TScriptDialogs(Output output);

    // `line` is the script line of the `answer`, for messages about it.
    void queueAnswer(std::string answer, int line);
    bool hasQueuedAnswers() const { return !answers_.empty(); }
    // Script lines of answers no dialog took.
    std::vector<int> unusedAnswerLines() const;
    void clearAnswers() { answers_.clear(); }

    // The controls a script may set in the window named `form` ("frmShapeSize").
    void declareWindowControls(const std::vector<std::string>& names, const std::string& form = {});
    // A declared control, by its name or as "form.name".
    bool isWindowControl(const std::string& name) const;
    // `value` is written as in the script: "\n" separates the lines of a memo, "\\" is a
    // backslash.
    void setWindowControl(const std::string& name, const std::string& value, int line);
    // Script lines of values no window took.
    std::vector<int> unusedWindowControlLines() const;
    void clearWindowControls() { windowValues_.clear(); }
    // A window opens with these controls: the values set for them go to `set` in the order they
    // were set (an error text back makes the script fail), then the answer closes it. True for OK.
    using ControlSetter = std::function<std::optional<std::string>(const std::string& name, const std::string& value)>;
    bool runWindow(const std::string& title, const std::vector<std::string>& controls, const ControlSetter& set,
                   const std::string& form = {});

    // An answer that did not fit its dialog ("maybe" to a Yes/No question, a colour that is no
    // colour). The dialog was cancelled; the runner turns this into an error of the current line.
    std::optional<std::string> takeError();

    void showMessage(const std::string& text) override;
    // Becomes the failure of the script command that caused it (see takeError).
    void showError(const std::string& text) override;
    TDialogResult askYesNo(const std::string& text, bool withCancel = false) override;
    std::optional<std::string> inputBox(const std::string& title, const std::string& prompt,
                                        const std::string& preset) override;
    std::optional<std::string> openFile(const std::string& title, const std::string& filter) override;
    std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                        const std::string& suggestedName) override;
    std::optional<TAlphaColor> chooseColor(TAlphaColor initial) override;

private:
    struct Answer {
        std::string text;
        int line = 0;
    };
    // The next answer, or nothing after printing that `what` was cancelled.
    std::optional<Answer> take(const std::string& what);
    void fail(const Answer& answer, const std::string& what);

    struct WindowControl {
        std::string form;
        std::string name;
    };
    struct WindowValue {
        std::string form;  // empty: any window with the control
        std::string control;
        std::string value;
        int line = 0;
    };

    Output output_;
    std::deque<Answer> answers_;
    std::vector<WindowControl> windowControls_;
    std::vector<WindowValue> windowValues_;
    std::optional<std::string> error_;
};

}  // namespace hw

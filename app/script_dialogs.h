#pragma once
// The dialogs of a script run. `answer` lines queue replies; each question takes the next one.
// A question with nothing queued is cancelled, and its text is printed so that the person
// running the script sees what the editor wanted to know. Messages are printed too.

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

    // An answer that did not fit its dialog ("maybe" to a Yes/No question, a colour that is no
    // colour). The dialog was cancelled; the runner turns this into an error of the current line.
    std::optional<std::string> takeError();

    void showMessage(const std::string& text) override;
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

    Output output_;
    std::deque<Answer> answers_;
    std::optional<std::string> error_;
};

}  // namespace hw

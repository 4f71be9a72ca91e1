#pragma once
// Dialogs answered from a script: each question takes the next queued answer of its kind, every
// text shown is recorded, and a question nobody scripted fails the running test.

#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/dialogs.h"

namespace hw::test {

class ScriptedDialogs : public TDialogs {
public:
    enum class Kind { Message, YesNo, Input, OpenFile, SaveFile, Color };

    struct Shown {
        Kind kind;
        std::string text;    // message, question, input-box title or file-dialog title
        std::string detail;  // input-box prompt, file filter
        std::string preset;  // input-box preset, suggested file name
    };

    // An answer left unused at the end is a question that was never asked: the test fails.
    ~ScriptedDialogs() override;

    void answerYesNo(TDialogResult result);
    // Nothing stands for Cancel.
    void answerInput(std::optional<std::string> text);
    void answerOpenFile(std::optional<std::string> path);
    void answerSaveFile(std::optional<std::string> path);
    void answerColor(std::optional<TAlphaColor> color);

    bool allAnswered() const { return answers_.empty(); }
    const std::vector<Shown>& shown() const { return shown_; }
    // Texts of one kind, in the order shown.
    std::vector<std::string> texts(Kind kind) const;

    void showMessage(const std::string& text) override;
    TDialogResult askYesNo(const std::string& text, bool withCancel = false) override;
    std::optional<std::string> inputBox(const std::string& title, const std::string& prompt,
                                        const std::string& preset) override;
    std::optional<std::string> openFile(const std::string& title, const std::string& filter) override;
    std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                        const std::string& suggestedName) override;
    std::optional<TAlphaColor> chooseColor(TAlphaColor initial) override;

private:
    using Value = std::variant<TDialogResult, std::optional<std::string>, std::optional<TAlphaColor>>;
    struct Answer {
        Kind kind;
        Value value;
    };

    // The next answer when it is of `kind`; otherwise the test fails and nothing is returned.
    std::optional<Value> take(Kind kind, const std::string& text);

    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
};

}  // namespace hw::test

#pragma once
// The questions and messages the program's logic puts to the user. The window implements this
// with real dialogs; scripts and tests answer from a queue.

#include <optional>
#include <string>
#include <vector>

#include "common/alpha_color.h"

namespace hw {

enum class TDialogResult { Yes, No, Cancel, Ok };

class TDialogs {
public:
    virtual ~TDialogs() = default;

    // An information or error message with an OK button.
    virtual void showMessage(const std::string& text) = 0;
    // What the user asked for failed or was refused: shown as a message; a script stops on it.
    virtual void showError(const std::string& text) { showMessage(text); }
    // Yes/No, or Yes/No/Cancel when `withCancel`.
    virtual TDialogResult askYesNo(const std::string& text, bool withCancel = false) = 0;
    // Input box; nothing when cancelled.
    virtual std::optional<std::string> inputBox(const std::string& title, const std::string& prompt,
                                                const std::string& preset) = 0;
    // File dialogs; `filter` is "Description|*.ext" pairs. Nothing when cancelled.
    virtual std::optional<std::string> openFile(const std::string& title, const std::string& filter) = 0;
    virtual std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                                const std::string& suggestedName) = 0;
    virtual std::optional<TAlphaColor> chooseColor(TAlphaColor initial) = 0;
};

// Answers nothing: messages are dropped, questions are cancelled. For headless work with no user.
class TSilentDialogs : public TDialogs {
public:
    void showMessage(const std::string&) override {}
    TDialogResult askYesNo(const std::string&, bool withCancel) override
    {
        return withCancel ? TDialogResult::Cancel : TDialogResult::No;
    }
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> openFile(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<std::string> saveFile(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    std::optional<TAlphaColor> chooseColor(TAlphaColor) override { return std::nullopt; }
};

}  // namespace hw

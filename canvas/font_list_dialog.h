#pragma once
// The font families the text tool offers, and the "Font List" window that edits them, without
// the window: a memo of family names, a combo box that follows it and a preview text shown in
// the family chosen there. OK hands back the new list; Cancel changes nothing.

#include <optional>
#include <string>
#include <vector>

#include "common/alpha_color.h"

namespace hw {

// The platform's families as the text tool lists them: no vertical-writing faces ("@..."), each
// name once, sorted alphabetically.
std::vector<std::string> fontListOf(std::vector<std::string> installed);
// The family chosen in a fresh list: "Yu Gothic UI" when listed, else a common sans-serif face,
// else the first; empty for none.
std::string preferredFontOf(const std::vector<std::string>& list);

class TfrmFontList {
public:
    // The preview without a chosen family.
    static constexpr TAlphaColor kNoFamilyColor = 0xFF808080;
    static constexpr TAlphaColor kFamilyColor = 0xFF000000;

    // `current`: the text tool's list, which the memo starts with; `installed`: the platform's
    // families for Reset; `langId`: the interface language, for the preview text.
    TfrmFontList(const std::vector<std::string>& current, std::vector<std::string> installed, std::string langId);

    // The names of the controls a script may set (setControl).
    static const std::vector<std::string>& controlNames();

    // "Font List:", one family a line ("\n" between lines; "\r" is ignored).
    const std::string& memoFontList() const { return memoFontList_; }
    // As the user types: the combo box follows.
    void setMemoFontList(std::string text);

    // "Preview:": the memo's non-empty lines, trimmed.
    const std::vector<std::string>& cmbFontListItems() const { return items_; }
    // The chosen family; empty while the list is empty.
    const std::string& chosenFont() const { return chosen_; }
    // False (and nothing changes) for a name that is not in the list.
    bool chooseFont(const std::string& family);

    // The sample text; refilled with the sample lines whenever it is empty as a family is chosen.
    const std::string& memoPreviewText() const { return memoPreviewText_; }
    void setMemoPreviewText(std::string text) { memoPreviewText_ = std::move(text); }
    // Shown in the chosen family, in black, or in grey while none is chosen.
    TAlphaColor previewColor() const { return chosen_.empty() ? kNoFamilyColor : kFamilyColor; }
    // The lines the empty preview takes.
    std::string sampleText() const;

    // "Reset": the memo takes the installed families again.
    void btnResetClick();

    // What OK gives the text tool: the memo's non-empty trimmed lines in their order. Empty when
    // the memo names no family; the text tool then keeps its list, which would otherwise leave
    // it with nothing to set text in.
    std::vector<std::string> fontList() const { return items_; }

    // From a script, by control name: "memoFontList" and "memoPreviewText" take the text,
    // "cmbFontList" one of its items. Returns an error text on failure.
    std::optional<std::string> setControl(const std::string& name, const std::string& value);

private:
    void fillPreviewWhenEmpty();

    std::vector<std::string> installed_;
    std::string langId_;
    std::string memoFontList_;
    std::vector<std::string> items_;
    std::string chosen_;
    std::string memoPreviewText_;
};

}  // namespace hw

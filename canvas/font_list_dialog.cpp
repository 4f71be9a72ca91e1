/*
 * Turns the platform's family names into the text tool's list, and holds the Font List window's
 * state without real controls. The memo text is the source: each setMemoFontList reparses it into
 * items_, which both the combo box and OK read, and keeps chosen_ either one of items_ or empty.
 * Choosing a family, from the combo box or from a script through setControl, succeeds only for a
 * listed name and refills an empty preview with the sample lines. Reset rebuilds the memo from the
 * installed families through fontListOf, so the same parsing and choosing follow.
 */
#include "canvas/font_list_dialog.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "common/ascii_text.h"

namespace hw {

namespace {

constexpr const char* kPreferredFont = "Yu Gothic UI";

// "Aa" before "b": the order a reader expects, with a fixed order between names that differ in
// case only.
bool alphabeticallyBefore(const std::string& a, const std::string& b)
{
    const auto lower = [](char c) { return asciiLower(c); };
    // Case-blind order first: each character pair is compared after asciiLower, so "apple" sorts
    // before "Banana".
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [&](char x, char y) { return lower(x) < lower(y); });
    // Only names equal ignoring case fall through to the byte comparison, e.g. "Aa" and "aa": 'A'
    // (0x41) is below 'a' (0x61), so "Aa" comes first and sort gets one fixed order.
    if (less || !equalsIgnoringAsciiCase(a, b))
        return less;
    return a < b;
}

// Blanks and control characters at either end go, as a typed name carries them by mistake.
std::string_view trimmed(std::string_view s)
{
    // The cast keeps bytes above 0x7F, such as those of UTF-8 names, from counting as blank; every
    // byte up to space goes, "\r" included, so a CRLF line loses its "\r".
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::vector<std::string> namesIn(std::string_view memo)
{
    std::vector<std::string> names;
    while (!memo.empty()) {
        // With no newline left, find gives npos and substr(0, npos) takes the rest as the last
        // line.
        const size_t end = memo.find('\n');
        if (const std::string_view name = trimmed(memo.substr(0, end)); !name.empty())
            names.emplace_back(name);
        // After the last line the view becomes empty and the loop ends; "A\n\n B\r" gives "A" and
        // "B", the blank line dropped.
        memo = end == std::string_view::npos ? std::string_view{} : memo.substr(end + 1);
    }
    return names;
}

std::string lines(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : "\n") + name;
    return text;
}

}  // namespace

std::vector<std::string> fontListOf(std::vector<std::string> installed)
{
    // Empty names and names starting with '@' are removed before sorting.
    std::erase_if(installed, [](const std::string& name) { return name.empty() || name.front() == '@'; });
    std::sort(installed.begin(), installed.end(), alphabeticallyBefore);
    // unique only drops exact duplicates, which the sort puts side by side; names that differ only
    // in case are both kept.
    installed.erase(std::unique(installed.begin(), installed.end()), installed.end());
    return installed;
}

std::string preferredFontOf(const std::vector<std::string>& list)
{
    // Failing the preferred face, a plain sans-serif reads better on a pattern than whatever
    // family sorts first ("DejaVu Math TeX Gyre").
    for (const char* family : {kPreferredFont, "Segoe UI", "Arial", "Helvetica", "Liberation Sans", "DejaVu Sans",
                               "Noto Sans"})
        if (std::find(list.begin(), list.end(), family) != list.end())
            return family;
    // Reached when none of the listed families is present: the first of the sorted list, or empty
    // for an empty list.
    return list.empty() ? std::string() : list.front();
}

TfrmFontList::TfrmFontList(const std::vector<std::string>& current, std::vector<std::string> installed,
                           std::string langId)
    : installed_(std::move(installed)), langId_(std::move(langId))
{
    setMemoFontList(lines(current));
    // Needed for an empty `current`: setMemoFontList then leaves chosen_ empty and skips the fill,
    // so without this the preview would start empty.
    fillPreviewWhenEmpty();
}

const std::vector<std::string>& TfrmFontList::controlNames()
{
    // Built once, on the first call.
    static const std::vector<std::string> names{"memoFontList", "cmbFontList", "memoPreviewText"};
    return names;
}

void TfrmFontList::setMemoFontList(std::string text)
{
    memoFontList_ = std::move(text);
    items_ = namesIn(memoFontList_);
    // The first item takes over only when the chosen family is no longer listed, or none was
    // chosen; a family still listed stays chosen even if its line moved. items_ never holds an
    // empty name, so an empty chosen_ always enters here.
    if (std::find(items_.begin(), items_.end(), chosen_) == items_.end()) {
        chosen_ = items_.empty() ? std::string() : items_.front();
        if (!chosen_.empty())
            fillPreviewWhenEmpty();
    }
}

bool TfrmFontList::chooseFont(const std::string& family)
{
    // Only what the memo lists can be chosen, so chosen_ stays one of items_.
    if (std::find(items_.begin(), items_.end(), family) == items_.end())
        return false;
    chosen_ = family;
    fillPreviewWhenEmpty();
    return true;
}

std::string TfrmFontList::sampleText() const
{
    std::string text =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ\n"
        "abcdefghijklmnopqrstuvwxyz\n"
        "0123456789 3.14 3,14\n"
        "-+*/;@!\"#$%&'(){}[]<>?_\\=~|^";
    if (langId_ == "ja")
        // "あいうえお アイウエオ 日本語の文章": kana of both kinds and kanji.
        text += "\n\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A "
                "\xE3\x82\xA2\xE3\x82\xA4\xE3\x82\xA6\xE3\x82\xA8\xE3\x82\xAA "
                "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE7\xAB\xA0";
    return text;
}

void TfrmFontList::fillPreviewWhenEmpty()
{
    // Only an empty preview is refilled, so text the user typed survives choosing another family.
    if (memoPreviewText_.empty())
        memoPreviewText_ = sampleText();
}

void TfrmFontList::btnResetClick()
{
    // The installed families go through fontListOf first: '@' faces dropped, sorted, duplicates
    // removed.
    setMemoFontList(lines(fontListOf(installed_)));
}

std::optional<std::string> TfrmFontList::setControl(const std::string& name, const std::string& value)
{
    if (name == "memoFontList") {
        setMemoFontList(value);
    } else if (name == "memoPreviewText") {
        setMemoPreviewText(value);
    } else if (name == "cmbFontList") {
        // A name the memo does not list changes nothing and yields the error text.
        if (!chooseFont(value))
            return name + ": \"" + value + "\" is not one of its choices";
    } else {
        return "the Font List window has no control " + name;
    }
    // nullopt means the control took the value.
    return std::nullopt;
}

}  // namespace hw

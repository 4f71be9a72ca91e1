/*
 * Implements dialogs answered from a first-in, first-out queue of scripted answers. The answer
 * methods enqueue, and each question method records what it shows in shown_ and then takes the
 * front answer through take. A question with no answer queued, or whose kind differs from the
 * front answer, adds a gtest failure and falls back to a cancel-like result. Answers are matched
 * in order across all kinds, not per kind, and any left over fail the test in the destructor.
 */
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace hw::test {

namespace {

// Names used in failure messages; "dialog" is returned only for a value outside the enumerators.
const char* kindName(ScriptedDialogs::Kind kind)
{
    switch (kind) {
    case ScriptedDialogs::Kind::Message: return "message";
    case ScriptedDialogs::Kind::YesNo: return "yes/no question";
    case ScriptedDialogs::Kind::Input: return "input box";
    case ScriptedDialogs::Kind::OpenFile: return "open-file dialog";
    case ScriptedDialogs::Kind::SaveFile: return "save-file dialog";
    case ScriptedDialogs::Kind::Color: return "colour picker";
    }
    return "dialog";
}

}  // namespace

ScriptedDialogs::~ScriptedDialogs()
{
    // Each unused answer reports its own failure.
    for (const Answer& a : answers_)
        ADD_FAILURE() << "a scripted answer for a " << kindName(a.kind) << " was never asked for";
}

void ScriptedDialogs::answerYesNo(TDialogResult result)
{
    answers_.push_back({Kind::YesNo, result});
}

void ScriptedDialogs::answerInput(std::optional<std::string> text)
{
    answers_.push_back({Kind::Input, std::move(text)});
}

void ScriptedDialogs::answerOpenFile(std::optional<std::string> path)
{
    answers_.push_back({Kind::OpenFile, std::move(path)});
}

void ScriptedDialogs::answerSaveFile(std::optional<std::string> path)
{
    answers_.push_back({Kind::SaveFile, std::move(path)});
}

void ScriptedDialogs::answerColor(std::optional<TAlphaColor> color)
{
    answers_.push_back({Kind::Color, color});
}

std::vector<std::string> ScriptedDialogs::texts(Kind kind) const
{
    std::vector<std::string> result;
    for (const Shown& s : shown_)
        if (s.kind == kind)
            result.push_back(s.text);
    return result;
}

std::optional<ScriptedDialogs::Value> ScriptedDialogs::take(Kind kind, const std::string& text)
{
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << ": \"" << text << "\"";
        return std::nullopt;
    }
    // A mismatch leaves the front answer queued, so a later question of the right kind can still
    // take it; if none comes, the destructor reports it.
    if (answers_.front().kind != kind) {
        ADD_FAILURE() << "a " << kindName(kind) << " (\"" << text << "\") came where the script expected a "
                      << kindName(answers_.front().kind);
        return std::nullopt;
    }
    Value v = std::move(answers_.front().value);
    answers_.pop_front();
    return v;
}

void ScriptedDialogs::showMessage(const std::string& text)
{
    // Messages need no answer; they are only recorded.
    shown_.push_back({Kind::Message, text, {}, {}});
}

TDialogResult ScriptedDialogs::askYesNo(const std::string& text, bool withCancel)
{
    // Recorded before take, so the question appears in shown() even when it fails the test.
    shown_.push_back({Kind::YesNo, text, {}, {}});
    const auto v = take(Kind::YesNo, text);
    if (!v)
        return withCancel ? TDialogResult::Cancel : TDialogResult::No;
    // YesNo answers are queued only by answerYesNo with a TDialogResult, so the variant holds that
    // alternative here.
    const auto result = std::get<TDialogResult>(*v);
    // The scripted Cancel is still returned after the failure is recorded.
    if (result == TDialogResult::Cancel && !withCancel)
        ADD_FAILURE() << "Cancel scripted for a question without a Cancel button: \"" << text << "\"";
    return result;
}

std::optional<std::string> ScriptedDialogs::inputBox(const std::string& title, const std::string& prompt,
                                                     const std::string& preset)
{
    shown_.push_back({Kind::Input, title, prompt, preset});
    const auto v = take(Kind::Input, title);
    // A missing or mismatched answer gives nullopt, the same result as a scripted Cancel.
    return v ? std::get<std::optional<std::string>>(*v) : std::nullopt;
}

std::optional<std::string> ScriptedDialogs::openFile(const std::string& title, const std::string& filter)
{
    shown_.push_back({Kind::OpenFile, title, filter, {}});
    const auto v = take(Kind::OpenFile, title);
    return v ? std::get<std::optional<std::string>>(*v) : std::nullopt;
}

std::optional<std::string> ScriptedDialogs::saveFile(const std::string& title, const std::string& filter,
                                                     const std::string& suggestedName)
{
    shown_.push_back({Kind::SaveFile, title, filter, suggestedName});
    const auto v = take(Kind::SaveFile, title);
    return v ? std::get<std::optional<std::string>>(*v) : std::nullopt;
}

std::optional<TAlphaColor> ScriptedDialogs::chooseColor(TAlphaColor)
{
    // The initial colour is ignored; "colour" stands in for a title in any failure message.
    shown_.push_back({Kind::Color, {}, {}, {}});
    const auto v = take(Kind::Color, "colour");
    return v ? std::get<std::optional<TAlphaColor>>(*v) : std::nullopt;
}

}  // namespace hw::test

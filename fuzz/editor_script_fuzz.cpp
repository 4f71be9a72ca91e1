// Editor scripts are read whole before anything runs. A bad line is named by its number, and
// what is accepted is fit to hand to the editor: real coordinates, bounded waits and wheels.

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/editor_script.h"
#include "common/text_encoding.h"
#include "fuzz/fuzz_support.h"

using namespace hw;

namespace {

const std::string kFileName = "fuzz.hws";

// Newlines plus one for an unterminated last line: "a\nb" gives 2, "a\n" gives 1 and "" gives 0.
// This is the highest line a command or error may name.
int lineCount(std::string_view text)
{
    const auto breaks = std::count(text.begin(), text.end(), '\n');
    return static_cast<int>(breaks) + (text.empty() || text.back() == '\n' ? 0 : 1);
}

void checkCommand(const TScriptCommand& c, int lines)
{
    using Verb = TScriptCommand::Verb;
    fuzz::check(c.line >= 1 && c.line <= lines,
                [&] { return "a command on line " + std::to_string(c.line) + " of " + std::to_string(lines); });
    switch (c.verb) {
    case Verb::MouseDown:
    case Verb::MouseMove:
    case Verb::MouseUp:
    case Verb::Click:
    case Verb::DoubleClick:
        fuzz::check(std::isfinite(c.pos.x) && std::isfinite(c.pos.y), [&] {
            return "line " + std::to_string(c.line) + " puts the mouse at a point that is not finite";
        });
        break;
    case Verb::Wheel:
        // A wheel turn must be a nonzero whole number of 120-step notches, at most a thousand
        // either way: 240 passes and 100 fails.
        fuzz::check(c.wheelDelta != 0 && c.wheelDelta % 120 == 0 && std::abs(c.wheelDelta) <= 1000 * 120,
                    [&] { return "a wheel turn of " + std::to_string(c.wheelDelta); });
        break;
    case Verb::Wait:
        // Waits run from zero up to a day, 86400 seconds.
        fuzz::check(c.seconds >= 0 && c.seconds <= 86400,
                    [&] { return "a wait of " + std::to_string(c.seconds) + " s"; });
        break;
    case Verb::Open:
    case Verb::Save:
    case Verb::Export:
    case Verb::Tool:
    case Verb::Action:
    case Verb::Set:
    case Verb::Answer:
    case Verb::Key:
        // Each of these verbs must come with its name.
        fuzz::check(!c.name.empty(), [&] { return "a command without its name on line " + std::to_string(c.line); });
        break;
    case Verb::New:
    case Verb::Status:
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Bytes that cannot be decoded must still be refused with a reason, before any parsing.
    const auto text = decodeFileText(fuzz::asText(data, size));
    if (!text) {
        fuzz::check(!text.error().empty(), "undecodable text refused without a reason");
        return 0;
    }
    const int lines = lineCount(*text);
    const auto commands = parseEditorScript(*text, kFileName);
    if (!commands) {
        // "fuzz.hws:LINE: message"
        const std::string& error = commands.error();
        fuzz::check(error.starts_with(kFileName + ":"), [&] { return "an error that does not name the script: " + error; });
        // The line number starts right after "fuzz.hws:". from_chars must read it, the rest must
        // open with ": ", and the number must fall within the script, so "fuzz.hws:3: ..." needs
        // at least three lines.
        const char* first = error.data() + kFileName.size() + 1;
        int line = 0;
        const char* last = error.data() + error.size();
        const auto [end, ec] = std::from_chars(first, last, line);
        fuzz::check(ec == std::errc() && std::string_view(end, static_cast<std::size_t>(last - end)).starts_with(": ") &&
                        line >= 1 && line <= lines,
                    [&] { return "an error that names no line of the script: " + error; });
        return 0;
    }
    int previous = 0;
    for (const TScriptCommand& c : *commands) {
        checkCommand(c, lines);
        // Lines rise strictly: commands come back in script order, at most one per line.
        fuzz::check(c.line > previous, "commands out of line order");
        previous = c.line;
    }
    return 0;
}

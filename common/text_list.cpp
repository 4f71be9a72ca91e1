/*
 * Reads and writes text lists, one entry a line. Reading loads the file, decodes it by its
 * byte-order mark and splits it on any line end, all inside guardedRead so running out of memory
 * becomes a refusal. Writing builds the bytes first and refuses a line with a break before
 * anything touches the disk, then replaces the file atomically.
 */
#include "common/text_list.h"

#include "common/atomic_file.h"
#include "common/multi_lang.h"
#include "common/read_guard.h"

namespace hw {

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            lines.emplace_back(text);
            break;
        }
        lines.emplace_back(text.substr(0, end));
        // CR LF counts as one line end; a lone CR or LF ends a line too. Example: "a\r\nb\n\nc"
        // gives "a", "b", "", "c".
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crLf ? 2 : 1));
    }
    return lines;
}

Result<std::vector<std::string>> readTextList(const std::filesystem::path& path)
{
    // Everything that allocates for the file runs in the lambda, so a huge file fails with a
    // message instead of std::bad_alloc.
    return guardedRead(path, [&]() -> Result<std::vector<std::string>> {
        const auto bytes = readWholeFile(path);
        if (!bytes)
            return Failure{bytes.error()};
        const auto text = decodeFileText(*bytes);
        if (!text)
            return Failure{fillInPhrase(builtInEnglish("CannotReadFile"), {path.string(), text.error()})};
        return splitLines(*text);
    });
}

Result<std::string> textListBytes(const std::vector<std::string>& lines, ByteOrderMark mark)
{
    // The mark is written once at the front; readTextList skips it again on reading.
    std::string out(mark == ByteOrderMark::Write ? kUtf8ByteOrderMark : std::string_view());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find_first_of("\r\n") != std::string::npos)
            return Failure{"line " + std::to_string(i + 1) + " contains a line break"};
        out += lines[i];
        out += "\r\n";
    }
    return out;
}

Status writeTextList(const std::filesystem::path& path, const std::vector<std::string>& lines, ByteOrderMark mark)
{
    const auto bytes = textListBytes(lines, mark);
    if (!bytes)
        return Failure{fillInPhrase(builtInEnglish("CannotWriteFile"), {path.string(), bytes.error()})};
    // The target is only touched once all lines have passed the check.
    return writeFileAtomically(path, *bytes);
}

}  // namespace hw

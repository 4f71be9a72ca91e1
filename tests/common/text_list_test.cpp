/*
 * Checks readTextList and writeTextList against files in a temporary folder. Reading splits on CR
 * LF, LF or CR alike, keeps empty lines, drops a leading byte-order mark and does not need a final
 * line end. Writing ends every line with CR LF and adds the UTF-8 mark only on request. A line
 * holding a line break is refused without touching the existing file, and errors name the file
 * concerned.
 */
#include "common/text_list.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

using Lines = std::vector<std::string>;

TEST(TextList, ReadingAcceptsEveryLineEndAndAnOptionalMark)
{
    // Each case pairs raw file bytes with the lines they must read as. The UTF-16 bytes get an
    // explicit length of 10 because they contain NUL characters, where a plain literal would stop.
    const struct {
        const char* what;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"CR LF", "{A}\r\n{B}\r\n", {"{A}", "{B}"}},
        {"LF", "{A}\n{B}\n", {"{A}", "{B}"}},
        {"CR", "{A}\r{B}\r", {"{A}", "{B}"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"no final line end", "a\r\nb", {"a", "b"}},
        {"empty lines kept", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
        {"one empty line", "\r\n", {""}},
        {"empty file", "", {}},
        {"UTF-8 mark", "\xEF\xBB\xBFshop \xC3\xA4.json\r\n", {"shop \xC3\xA4.json"}},
        {"mark only", "\xEF\xBB\xBF", {}},
        {"UTF-16 mark", std::string("\xFF\xFEx\0\r\0\n\0y\0", 10), {"x", "y"}},
    };
    test::TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file is rewritten for every case, so each read sees only that case's bytes.
        test::putFile(dir / "list.txt", c.bytes);
        const auto lines = readTextList(dir / "list.txt");
        ASSERT_TRUE(lines.ok()) << lines.error();
        EXPECT_EQ(*lines, c.lines);
    }
}

TEST(TextList, WritingEndsEveryLineWithCrLfAndRoundTrips)
{
    test::TempFolder dir;
    const Lines lines = {"{084540F9-99A5-440F-9553-56AC2390CBA8}", "", "Lederladen \xE6\x9D\xB1\xE4\xBA\xAC"};
    ASSERT_TRUE(writeTextList(dir / "index.txt", lines).ok());
    EXPECT_EQ(test::fileContent(dir / "index.txt"),
              "{084540F9-99A5-440F-9553-56AC2390CBA8}\r\n\r\nLederladen \xE6\x9D\xB1\xE4\xBA\xAC\r\n");
    EXPECT_EQ(readTextList(dir / "index.txt").value(), lines);

    ASSERT_TRUE(writeTextList(dir / "index.txt", lines, ByteOrderMark::Write).ok());
    EXPECT_EQ(test::fileContent(dir / "index.txt").substr(0, 4), "\xEF\xBB\xBF{");
    EXPECT_EQ(readTextList(dir / "index.txt").value(), lines);

    // An empty list gives an empty file, not a lone line end.
    ASSERT_TRUE(writeTextList(dir / "index.txt", {}).ok());
    EXPECT_EQ(test::fileContent(dir / "index.txt"), "");
}

TEST(TextList, LineBreakInsideALineIsRefusedAndKeepsTheFile)
{
    test::TempFolder dir;
    test::putFile(dir / "index.txt", "old\r\n");
    // The last value has its break at the end of the line, not the middle; after each refusal the
    // file must still hold its old content.
    for (const char* bad : {"a\nb", "a\rb", "tail\r\n"}) {
        const Status st = writeTextList(dir / "index.txt", {"fine", bad});
        EXPECT_FALSE(st.ok()) << bad;
        EXPECT_NE(st.error().find("index.txt"), std::string::npos) << st.error();
        EXPECT_EQ(test::fileContent(dir / "index.txt"), "old\r\n");
    }
}

TEST(TextList, MissingFileIsAnErrorNamingIt)
{
    test::TempFolder dir;
    const auto r = readTextList(dir / "shop_index.txt");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error().find("shop_index.txt"), std::string::npos);
}

}  // namespace
}  // namespace hw

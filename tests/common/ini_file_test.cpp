/*
 * Tests IniFile: parse takes text with an optional UTF-8 byte-order mark and CRLF or LF line ends,
 * and drops what is not a key line under a valid section; lookups ignore the letter case of
 * section and key; writes update a key in place or append it, keep first spellings and section
 * order, and text() emits CRLF with a blank line after each section. Typed reads return the given
 * fallback on anything that does not convert, checked once normally and once under a comma-decimal
 * locale.
 */
#include "common/ini_file.h"

#include "tests/support/comma_locale.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

TEST(IniFile, ParsesWhatEditorsAndOldVersionsLeaveBehind)
{
    // Dropped here: the key before any section, lines starting with ; or #, a line with no '=', an
    // empty key, and every key after the unclosed [broken and the empty [] header, since those
    // keys belong to no section.
    const IniFile ini = IniFile::parse(
        "\xEF\xBB\xBF"
        "orphan=before any section\r\n"
        "[AutoSave]\r\n"
        "  UseAutoSave = 1  \r\n"
        "; a comment=not a key\n"
        "# another=comment\n"
        "just some garbage\n"
        "=no key\n"
        "[Edit]\n"
        "Expr=a=b\n"
        "Empty=\n"
        "[broken\n"
        "Lost=1\n"
        "[]\n"
        "AlsoLost=1\n"
        "[autosave]\n"
        "UseAutoSave=0\n"
        "Later=7");

    // [autosave] matches [AutoSave] regardless of case, so only two sections exist.
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"AutoSave", "Edit"}));
    // A repeated section continues the first; of a repeated key the first one counts.
    EXPECT_EQ(ini.keys("AutoSave"), (std::vector<std::string>{"UseAutoSave", "Later"}));
    // Spaces around key and value are trimmed, and the later UseAutoSave=0 is ignored.
    EXPECT_EQ(ini.value("AutoSave", "UseAutoSave"), "1");
    EXPECT_EQ(ini.value("AUTOSAVE", "useautosave"), "1");
    EXPECT_EQ(ini.value("AutoSave", "Later"), "7");
    // The line splits at its first '=', so the value keeps the second one.
    EXPECT_EQ(ini.value("Edit", "Expr"), "a=b");
    EXPECT_EQ(ini.value("Edit", "Empty"), "");
    EXPECT_TRUE(ini.hasKey("Edit", "Empty"));
    EXPECT_FALSE(ini.hasKey("Edit", "Lost"));
    EXPECT_FALSE(ini.hasKey("Edit", "AlsoLost"));
    EXPECT_FALSE(ini.hasKey("AutoSave", "orphan"));
    EXPECT_FALSE(ini.hasKey("AutoSave", "; a comment"));
    EXPECT_FALSE(ini.value("Nowhere", "UseAutoSave"));
}

TEST(IniFile, WritesSectionsInFirstWrittenOrderWithCrLf)
{
    IniFile ini;
    ini.writeString("Version", "AppVersion", "2.8.3");
    ini.writeBool("AutoSave", "UseAutoSave", true);
    ini.writeFloat("Print", "CalibrationX", 99.5);
    ini.writeBool("SVG", "AsDots", false);
    ini.writeBool("Print", "PrintInColor", true);  // back into the earlier section
    ini.writeString("version", "APPVERSION", "2.9");  // replaces in place, keeps the first spelling

    EXPECT_EQ(ini.text(),
              "[Version]\r\nAppVersion=2.9\r\n\r\n"
              "[AutoSave]\r\nUseAutoSave=1\r\n\r\n"
              "[Print]\r\nCalibrationX=99.5\r\nPrintInColor=1\r\n\r\n"
              "[SVG]\r\nAsDots=0\r\n\r\n");
    // The written text parses back into the same text, so a file read and rewritten unchanged
    // keeps its bytes.
    EXPECT_EQ(IniFile::parse(ini.text()).text(), ini.text());
}

TEST(IniFile, RewritingKeepsUnknownKeysAndOrder)
{
    IniFile ini = IniFile::parse("[Future]\nSomething=42\n[Edit]\nB=1\nA=2\n");
    ini.writeInteger("Edit", "A", 3);
    ini.writeInteger("Edit", "C", 4);
    // LF input is written back with CRLF, and the unknown Future section keeps its first place.
    EXPECT_EQ(ini.text(), "[Future]\r\nSomething=42\r\n\r\n[Edit]\r\nB=1\r\nA=3\r\nC=4\r\n\r\n");

    ini.eraseKey("edit", "b");
    EXPECT_EQ(ini.keys("Edit"), (std::vector<std::string>{"A", "C"}));
    // The keys behind an erased one are still found, and written in place.
    EXPECT_EQ(ini.value("Edit", "a"), "3");
    EXPECT_EQ(ini.value("Edit", "C"), "4");
    EXPECT_FALSE(ini.hasKey("Edit", "B"));
    // c updates C in place; B, erased earlier, comes back at the end rather than at its old
    // position.
    ini.writeInteger("Edit", "c", 5);
    ini.writeInteger("Edit", "B", 6);
    // Erasing from a missing section or a missing key does nothing and creates no section.
    ini.eraseKey("Nowhere", "A");
    ini.eraseKey("Edit", "Nothing");
    EXPECT_FALSE(ini.hasSection("Nowhere"));
    EXPECT_EQ(ini.text(), "[Future]\r\nSomething=42\r\n\r\n[Edit]\r\nA=3\r\nC=5\r\nB=6\r\n\r\n");
}

TEST(IniFile, ValuesCannotInjectLines)
{
    IniFile ini;
    ini.writeString("General", "LangID", "en\r\n[Demo]\r\nLoadAtStartup=0");
    const IniFile back = IniFile::parse(ini.text());
    EXPECT_FALSE(back.hasSection("Demo"));
    // Each CR and each LF of the value became a space, two spaces per line break, so the text
    // stayed a single key line.
    EXPECT_EQ(back.value("General", "LangID"), "en  [Demo]  LoadAtStartup=0");
}

// Shared by both typed-read tests so the same table runs with and without the comma-decimal
// locale.
void checkTypedReads()
{
    struct Case {
        const char* text;
        bool boolean;       // fallback false
        long long integer;  // fallback -7
        double number;      // fallback -7
    };
    // Traces: "2" and "-1" are non-zero integers, so readBool gives true; "0.001" is no integer,
    // so readBool and readInt64 fall back while readFloat reads it, and "0,001" reads the same;
    // "99999999999999999999" overflows 64 bits as an integer but reads as 1e20; "1e400" overflows
    // a double and falls back.
    const Case cases[] = {
        {"1", true, 1, 1},
        {"0", false, 0, 0},
        {"-1", true, -1, -1},
        {"2", true, 2, 2},
        {" 12 ", true, 12, 12},
        {"+3", true, 3, 3},
        {"0.001", false, -7, 0.001},
        {"0,001", false, -7, 0.001},
        {"1.5E-5", false, -7, 1.5e-5},
        {"4294967295", true, 4294967295LL, 4294967295.0},
        {"99999999999999999999", false, -7, 1e20},
        {"1.2.3", false, -7, -7},
        {"1,234.5", false, -7, -7},
        {"abc", false, -7, -7},
        {"true", false, -7, -7},
        {"", false, -7, -7},
        {"nan", false, -7, -7},
        {"inf", false, -7, -7},
        {"1e400", false, -7, -7},
        {"0x10", false, -7, -7},
    };
    for (const Case& c : cases) {
        IniFile ini;
        ini.setValue("S", "K", c.text);
        EXPECT_EQ(ini.readBool("S", "K", false), c.boolean) << c.text;
        EXPECT_EQ(ini.readInt64("S", "K", -7), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(ini.readFloat("S", "K", -7), c.number) << c.text;
    }

    IniFile ini;
    ini.setValue("S", "Big", "4294967295");
    // 4294967295 fits readInt64 but is above the int maximum 2147483647, so readInteger returns
    // the fallback.
    EXPECT_EQ(ini.readInteger("S", "Big", 5), 5);  // out of int range
    EXPECT_EQ(ini.readInteger("S", "Missing", 5), 5);
    EXPECT_TRUE(ini.readBool("S", "Missing", true));
    EXPECT_EQ(ini.readString("S", "Missing", "x"), "x");

    ini.writeFloat("S", "F", 0.5);
    // The float is widened to double and written with enough digits that narrowing the read value
    // gives the same float.
    ini.writeFloat("S", "G", 0.001f);  // singles are written widened, and read back exactly
    EXPECT_EQ(ini.value("S", "F"), "0.5");
    EXPECT_EQ(static_cast<float>(ini.readFloat("S", "G", 0)), 0.001f);
    // No comma is written even when the locale uses one.
    EXPECT_EQ(ini.value("S", "G")->find(','), std::string::npos);
}

TEST(IniFile, TypedReadsFallBackOnAnythingThatDoesNotConvert)
{
    checkTypedReads();
}

TEST(IniFile, TypedReadsAndWritesIgnoreACommaDecimalLocale)
{
    test::CommaDecimalLocale locale;
    checkTypedReads();
}

}  // namespace
}  // namespace hw

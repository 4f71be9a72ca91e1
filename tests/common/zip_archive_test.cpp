/*
 * Tests makeZipArchive, writeZipFile and ZipArchive through round trips. Archives built from
 * ZipEntry lists are read back from memory or disk, listed in entry order, read entry by entry and
 * extracted into folders. Invalid entry lists and corrupt bytes must fail with an error. Entry
 * names that escape the target folder or pass through symbolic links must also fail, naming the
 * culprit and leaving files and folders as they were.
 */
#include "common/zip_archive.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Records a test failure instead of aborting when building fails, and returns empty bytes so the
// caller's own checks fail on them.
std::string archiveOf(const std::vector<ZipEntry>& entries)
{
    auto bytes = makeZipArchive(entries);
    EXPECT_TRUE(bytes.ok()) << bytes.error();
    return bytes.ok() ? *bytes : std::string();
}

// Five thousand bytes taking the low byte of i * 131 XOR i >> 3, so the content is not a run of
// one value; for example, i = 8 gives 1048 ^ 1 = 0x419, stored as 0x19.
std::string binaryData()
{
    std::string s;
    for (int i = 0; i < 5000; ++i)
        s += static_cast<char>((i * 131) ^ (i >> 3));
    return s;
}

// A binary entry, an empty file, a folder entry ending in '/', a large run of one byte and a name
// with non-ASCII UTF-8 bytes; several tests below reuse this list for order and content checks.
const std::vector<ZipEntry> kEntries = {
    {"trace_image.bmp", binaryData()},
    {"empty.txt", ""},
    {"templates/", ""},
    {"templates/{084540F9-99A5-440F-9553-56AC2390CBA8}.hwcr", std::string(100000, 'a')},
    {"templates/\xE9\x9E\x84.txt", "bag"},
};

TEST(ZipArchive, InMemoryRoundTripWithDeflatedEntries)
{
    const std::string bytes = archiveOf(kEntries);
    // Local header of the first entry: compression method 8 (Deflate) at offset 8.
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(bytes.substr(0, 4), "PK\x03\x04");
    EXPECT_EQ(bytes[8], 8);
    // Stored without compression, the 100000-byte entry alone would exceed this bound.
    EXPECT_LT(bytes.size(), 20000u) << "100000 equal bytes must compress";

    const auto archive = ZipArchive::fromBytes(bytes);
    ASSERT_TRUE(archive.ok()) << archive.error();
    Names expectedNames;
    for (const auto& e : kEntries)
        expectedNames.push_back(e.name);
    EXPECT_EQ(archive->entryNames(), expectedNames);
    for (const auto& e : kEntries) {
        const auto data = archive->read(e.name);
        ASSERT_TRUE(data.ok()) << e.name << ": " << data.error();
        EXPECT_EQ(*data, e.data) << e.name;
    }
    // The name is a suffix of "trace_image.bmp", so it must not match by ending alone.
    const auto missing = archive->read("image.bmp");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("image.bmp"), std::string::npos);
}

TEST(ZipArchive, EmptyArchiveRoundTrips)
{
    const auto archive = ZipArchive::fromBytes(archiveOf({}));
    ASSERT_TRUE(archive.ok()) << archive.error();
    EXPECT_TRUE(archive->entryNames().empty());
}

TEST(ZipArchive, InvalidEntryListsAreRefused)
{
    // A duplicate name, an empty name and a folder entry carrying data each make the whole list
    // fail.
    EXPECT_FALSE(makeZipArchive({{"a.txt", "1"}, {"a.txt", "2"}}).ok());
    EXPECT_FALSE(makeZipArchive({{"", "1"}}).ok());
    EXPECT_FALSE(makeZipArchive({{"folder/", "data"}}).ok());
}

TEST(ZipArchive, FileRoundTripIsAtomic)
{
    test::TempFolder dir;
    const fs::path file = dir / "repository.zip";
    ASSERT_TRUE(writeZipFile(file, kEntries).ok());
    const auto archive = ZipArchive::fromFile(file);
    ASSERT_TRUE(archive.ok()) << archive.error();
    EXPECT_EQ(archive->read("templates/\xE9\x9E\x84.txt").value(), "bag");

    // A failed write must leave the old archive byte for byte, and must leave no other file beside
    // it in the folder.
    const std::string before = test::fileContent(file);
    const Status st = writeZipFile(file, {{"x", "1"}, {"x", "2"}});
    EXPECT_FALSE(st.ok());
    EXPECT_NE(st.error().find(file.string()), std::string::npos) << st.error();
    EXPECT_EQ(test::fileContent(file), before);
    EXPECT_EQ(dir.listing(), Names{"repository.zip"});

    const auto missing = ZipArchive::fromFile(dir / "missing.zip");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("missing.zip"), std::string::npos);
}

TEST(ZipArchive, CorruptArchivesGiveErrors)
{
    const std::string good = archiveOf({{"image.bmp", binaryData()}});
    std::string flippedData = good;
    flippedData[60] = static_cast<char>(flippedData[60] ^ 0x55);  // inside the compressed bytes
    std::string badDirectory = good;
    // With no archive comment the 22-byte end record comes last, and its directory offset starts 6
    // bytes before the end; 0x7F replaces the offset's lowest byte.
    badDirectory[badDirectory.size() - 6] = '\x7F';  // central directory offset
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no data", ""},
        {"text", "this is not an archive"},
        {"local header only", std::string("PK\x03\x04", 4) + std::string(40, '\0')},
        {"truncated", good.substr(0, good.size() / 2)},
        {"without the end record", good.substr(0, good.size() - 22)},
        {"damaged compressed data", flippedData},
        {"damaged directory offset", badDirectory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto archive = ZipArchive::fromBytes(c.bytes);
        // Damage may show up while parsing or only when an entry is read; either way, the
        // reporting step must give a non-empty error.
        if (!archive.ok()) {
            EXPECT_FALSE(archive.error().empty());
            continue;
        }
        for (const auto& name : archive->entryNames()) {
            const auto data = archive->read(name);
            // An entry that still reads must not yield the original data, so the damage cannot
            // pass unnoticed.
            EXPECT_FALSE(data.ok() && *data == binaryData());
            if (!data.ok()) {
                EXPECT_FALSE(data.error().empty());
            }
        }
        test::TempFolder dir;
        EXPECT_FALSE(archive->extractTo(dir / "out").ok());
    }
}

TEST(ZipArchive, ExtractionWritesTheTreeAndReplacesFiles)
{
    test::TempFolder dir;
    const fs::path out = dir / "repository";
    // A file already in the target is replaced by the archive's empty entry.
    fs::create_directory(out);
    test::putFile(out / "empty.txt", "old");
    const auto archive = ZipArchive::fromBytes(archiveOf(kEntries));
    ASSERT_TRUE(archive.ok());
    const Status st = archive->extractTo(out);
    ASSERT_TRUE(st.ok()) << st.error();
    for (const auto& e : kEntries) {
        if (e.name.back() != '/') {
            EXPECT_EQ(test::fileContent(out / e.name), e.data) << e.name;
        }
    }
    // Paths are relative to the temporary folder; the folder entry becomes a real directory and
    // nothing else appears.
    EXPECT_EQ(dir.listing(),
              (Names{"repository", "repository/empty.txt", "repository/templates",
                     "repository/templates/{084540F9-99A5-440F-9553-56AC2390CBA8}.hwcr",
                     "repository/templates/\xE9\x9E\x84.txt", "repository/trace_image.bmp"}));
}

TEST(ZipArchive, ExtractionRefusesEntriesLeavingTheFolder)
{
    const char* badNames[] = {
        "../evil", "/abs", "a\\b", "..\\evil", "C:/evil", "c:evil", "sub/../../evil", "..", "sub/..",
    };
    for (const char* bad : badNames) {
        SCOPED_TRACE(bad);
        test::TempFolder dir;
        const fs::path out = dir / "inner" / "out";
        // The good entry comes first, so writing it before checking the bad one would show up in
        // the listing.
        const auto archive = ZipArchive::fromBytes(archiveOf({{"good.txt", "fine"}, {bad, "evil"}}));
        ASSERT_TRUE(archive.ok()) << archive.error();
        const Status st = archive->extractTo(out);
        EXPECT_FALSE(st.ok());
        EXPECT_NE(st.error().find(bad), std::string::npos) << st.error();
        // Checked before anything is written: not even the good entry lands.
        EXPECT_EQ(dir.listing(), Names{});
    }
}

TEST(ZipArchive, ExtractionRefusesPathsThroughSymbolicLinks)
{
    test::TempFolder dir;
    const fs::path out = dir / "out";
    fs::create_directories(out);
    fs::create_directory(dir / "elsewhere");
    // One link points to a folder and one to a file that is never created; an entry under either
    // must be refused.
    fs::create_directory_symlink(dir / "elsewhere", out / "link");
    fs::create_symlink(dir / "elsewhere" / "target.txt", out / "file-link");

    for (const char* name : {"link/evil.txt", "file-link"}) {
        SCOPED_TRACE(name);
        const auto archive = ZipArchive::fromBytes(archiveOf({{"good.txt", "fine"}, {name, "evil"}}));
        ASSERT_TRUE(archive.ok());
        const Status st = archive->extractTo(out);
        EXPECT_FALSE(st.ok());
        EXPECT_NE(st.error().find("symbolic link"), std::string::npos) << st.error();
        // Only the links and their folders remain: no good.txt, and nothing written behind either
        // link.
        EXPECT_EQ(dir.listing(), (Names{"elsewhere", "out", "out/file-link", "out/link"}));
    }
}

}  // namespace
}  // namespace hw

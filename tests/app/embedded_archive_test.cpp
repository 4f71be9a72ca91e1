/*
 * Tests unpacking of a Base64-encoded zip archive into a folder, and loading of the demo projects
 * that come from that archive. Most tests build an archive from ZipEntry lists with
 * makeZipArchive, encode it with archiveText, pass it to unpackEmbeddedArchive, and then check the
 * returned paths, the file contents and times, or that the folder stayed empty. The cases cover a
 * first unpack, unpacking again over files the user has changed, entries that would escape the
 * target folder, and damaged input. A parameterised test unpacks the bundled demo archive and
 * opens each language's project with scripted dialogs. It then checks the loaded geometry: closed
 * outlines, rows of holes and dashed centre lines.
 */
#include "app/embedded_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/project_loading.h"
#include "common/base64.h"
#include "common/multi_lang.h"
#include "common/zip_archive.h"
#include "model/document_controller.h"
#include "model/hw_path.h"
#include "stitching/pricking_iron_library.h"
#include "stitching/project_file.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;
using Names = std::vector<std::string>;

// Even seconds: zip archives keep times to two seconds.
std::time_t localTime(int year, int month, int day, int hour)
{
    // Zero-initialising sets minutes and seconds to 0. tm_isdst = -1 lets mktime decide whether
    // summer time applies, so the result is the given wall-clock hour in the local zone.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Shared time of every test entry. A whole hour keeps it on even seconds, and the re-unpack cases
// shift it by 3600 or 60 seconds.
const std::time_t kEntryTime = localTime(2024, 5, 1, 12);

// On failure the expectation records the error and an empty string is returned, which the caller
// then passes to the unpacker as its input.
std::string archiveText(const std::vector<ZipEntry>& entries)
{
    const auto bytes = makeZipArchive(entries);
    EXPECT_TRUE(bytes.ok()) << bytes.error();
    return bytes.ok() ? base64Encode(*bytes) : std::string();
}

// Flooring to whole seconds drops the file clock's sub-second part, so an exact comparison with
// kEntryTime can hold.
std::time_t fileTime(const fs::path& file)
{
    const auto sys = std::chrono::file_clock::to_sys(fs::last_write_time(file));
    return std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(sys));
}

// Converts through system_clock because file_clock may use a different epoch. Tests use it to date
// a user's file before or after the entry time.
void setFileTime(const fs::path& file, std::time_t t)
{
    fs::last_write_time(file, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(t)));
}

// The "templates/" directory entry yields no file, and the two repository_ files are the ones the
// re-unpack test expects to be kept however old they are.
const std::vector<ZipEntry> kEntries = {
    {"notes.txt", "stitch with waxed thread", kEntryTime},
    {"templates/", "", kEntryTime},
    {"templates/round/coin.hwcr", "{\"shapes\":[]}", kEntryTime},
    {"repository_index.txt", "index\r\n", kEntryTime},
    {"repository_tree.json", "{}", kEntryTime},
};

TEST(EmbeddedArchive, UnpacksIntoAnEmptyFolderWithTheEntryTimes)
{
    test::TempFolder dir;
    const fs::path out = dir / "data";

    // The folder "data" does not exist yet, so the unpacker must create it along with
    // "templates/round".
    const auto unpacked = unpackEmbeddedArchive(archiveText(kEntries), out);

    ASSERT_TRUE(unpacked.ok()) << unpacked.error();
    // Only files are returned, in archive order; the directory entry is left out.
    EXPECT_EQ(*unpacked, (Paths{out / "notes.txt", out / "templates" / "round" / "coin.hwcr",
                                out / "repository_index.txt", out / "repository_tree.json"}));
    for (const ZipEntry& entry : kEntries) {
        // Directory entries, marked by a trailing '/', have no content or time to compare.
        if (entry.name.back() == '/')
            continue;
        SCOPED_TRACE(entry.name);
        const fs::path file = out / fs::path(entry.name);
        EXPECT_EQ(test::fileContent(file), entry.data);
        EXPECT_EQ(fileTime(file), kEntryTime);
    }
}

TEST(EmbeddedArchive, UnpackingAgainReplacesOnlyOlderFilesAndNeverTheRepositoryIndexes)
{
    // Each case is a file the user rewrote, the time it is then given, and whether a second unpack
    // restores the archive copy. For example, notes.txt an hour older than the entry is replaced,
    // but at the same time or an hour newer it is kept; repository files are kept even when older.
    const struct {
        const char* name;
        std::time_t existingTime;
        bool replaced;
    } cases[] = {
        {"notes.txt", kEntryTime - 3600, true},
        {"notes.txt", kEntryTime, false},
        {"notes.txt", kEntryTime + 3600, false},
        {"templates/round/coin.hwcr", kEntryTime - 60, true},
        {"repository_index.txt", kEntryTime - 3600, false},
        {"repository_tree.json", kEntryTime - 3600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " existing at entry time " +
                     std::to_string(static_cast<long long>(c.existingTime - kEntryTime)));
        // A fresh folder per case, so no earlier case leaves a user's version behind.
        test::TempFolder dir;
        const std::string text = archiveText(kEntries);
        ASSERT_TRUE(unpackEmbeddedArchive(text, dir.path()).ok());
        const fs::path file = dir / c.name;
        test::putFile(file, "the user's version");
        // Set after writing, because putFile stamps the current time.
        setFileTime(file, c.existingTime);

        const auto again = unpackEmbeddedArchive(text, dir.path());

        ASSERT_TRUE(again.ok()) << again.error();
        // Four is the number of file entries in kEntries; the directory entry does not count.
        EXPECT_EQ(again->size(), 4u) << "kept files are listed too";
        const auto entry = std::find_if(kEntries.begin(), kEntries.end(), [&](const ZipEntry& e) { return e.name == c.name; });
        // find_if always succeeds here, because every case name appears in kEntries.
        EXPECT_EQ(test::fileContent(file), c.replaced ? entry->data : "the user's version");
        EXPECT_EQ(fileTime(file), c.replaced ? kEntryTime : c.existingTime);
    }
}

TEST(EmbeddedArchive, EntriesLeadingOutOfTheFolderAreRefusedBeforeAnythingIsWritten)
{
    // A separate folder that the absolute name and the link point into; it must stay empty
    // throughout.
    test::TempFolder elsewhere;
    const std::string absolute = (elsewhere / "absolute.txt").string();
    // Names cover a parent step, an absolute path, a parent step after a normal part, and
    // backslash separators. A harmless entry comes first each time, so an empty listing shows that
    // the whole archive is checked before anything is written.
    for (const std::string& name : {std::string("../escaped.txt"), absolute, std::string("demo/../../escaped.txt"),
                                    std::string("a\\..\\escaped.txt")}) {
        SCOPED_TRACE(name);
        test::TempFolder dir;
        const fs::path out = dir / "data";
        const auto unpacked =
            unpackEmbeddedArchive(archiveText({{"first.txt", "safe", kEntryTime}, {name, "evil", kEntryTime}}), out);
        EXPECT_FALSE(unpacked.ok());
        EXPECT_NE(unpacked.error().find("refused"), std::string::npos) << unpacked.error();
        // An empty listing means even the "data" folder was not created.
        EXPECT_EQ(dir.listing(), Names{});
    }
    EXPECT_EQ(elsewhere.listing(), Names{});

    // A link inside the folder could lead anywhere.
    test::TempFolder dir;
    // The entry name "link/x.txt" looks as if it stays inside the folder, but the existing link
    // resolves it into elsewhere.
    fs::create_directory_symlink(elsewhere.path(), dir / "link");
    const auto unpacked = unpackEmbeddedArchive(archiveText({{"link/x.txt", "evil", kEntryTime}}), dir.path());
    EXPECT_FALSE(unpacked.ok());
    EXPECT_EQ(elsewhere.listing(), Names{});
}

TEST(EmbeddedArchive, DamagedTextOrArchiveIsAnErrorAndWritesNothing)
{
    // 5000 bytes from a fixed formula give the second entry enough stored data for the byte 100
    // past its name to fall inside that data.
    std::string binary;
    for (int i = 0; i < 5000; ++i)
        binary += static_cast<char>((i * 131) ^ (i >> 3));
    const auto good = makeZipArchive({{"first.txt", "intact", kEntryTime}, {"second.bin", binary, kEntryTime}});
    ASSERT_TRUE(good.ok());
    // The first entry reads fine; the second one's compressed bytes are broken.
    std::string damaged = *good;
    const std::size_t second = damaged.find("second.bin");
    ASSERT_NE(second, std::string::npos);
    // XOR with 0x55 changes one byte of the second entry only, so the first entry could still be
    // extracted if the unpacker wrote as it went.
    damaged[second + 100] = static_cast<char>(damaged[second + 100] ^ 0x55);

    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not Base64", "UEsDBA*not base64*"},
        {"empty", ""},
        {"not an archive", base64Encode("just some text")},
        {"truncated archive", base64Encode(good->substr(0, good->size() / 2))},
        {"damaged second entry", base64Encode(damaged)},
    };
    // Every case must fail with a message and leave the parent folder empty, so the target folder
    // must not even be created.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder dir;
        const auto unpacked = unpackEmbeddedArchive(c.text, dir / "data");
        EXPECT_FALSE(unpacked.ok());
        EXPECT_FALSE(unpacked.error().empty());
        EXPECT_EQ(dir.listing(), Names{});
    }
}

// --- the demo projects ---

const TMultiLang& phrases()
{
    // Built once and shared by both language instances; the controller keeps its address.
    static const TMultiLang lang;
    return lang;
}

// The segment is held in a TRectF as (Left,Top)-(Right,Bottom). The projection parameter t is
// clamped to [0,1] so the nearest point stays on the segment, and a zero-length segment measures
// to its start. For example, p=(5,3) against (0,0)-(10,0) gives t=0.5 and a distance of 3.
double distanceToSegment(TPointF p, const TRectF& segment)
{
    const double ax = segment.Left, ay = segment.Top, bx = segment.Right, by = segment.Bottom;
    const double dx = bx - ax, dy = by - ay;
    const double lengthSquared = dx * dx + dy * dy;
    const double t = lengthSquared == 0 ? 0 : std::clamp(((p.x - ax) * dx + (p.y - ay) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(p.x - (ax + t * dx), p.y - (ay + t * dy));
}

// Rounds to hundredths so endpoints that differ only by float noise share a key; for example,
// (1.234, 2) becomes (123, 200).
std::pair<long, long> roundedKey(TPointF p)
{
    return {std::lround(p.x * 100), std::lround(p.y * 100)};
}

// The project file name in the archive, the language id for the controller and the irons, and the
// expected names of layers 0 and 1.
struct DemoCase {
    const char* file;
    const char* langId;
    const char* patternLayer;
    const char* centreLineLayer;
};

class DemoProject : public ::testing::TestWithParam<DemoCase> {};

TEST_P(DemoProject, UnpacksAndLoadsAsACardHolderPattern)
{
    const DemoCase& c = GetParam();
    test::TempFolder dir;
    const auto unpacked = unpackEmbeddedArchive(demoArchiveBase64(), dir.path());
    ASSERT_TRUE(unpacked.ok()) << unpacked.error();
    // The demo archive holds exactly the two project files, under demo/.
    EXPECT_EQ(*unpacked, (Paths{dir / "demo" / kDemoProjectEn, dir / "demo" / kDemoProjectJa}));

    test::ScriptedDialogs dialogs;  // any question fails the test
    TDocumentController doc(&phrases(), c.langId);
    TPrickingIronGroups irons;
    // The iron library is built in the same language as the document. The holes must refer to the
    // iron that findPrickingIronGroup returns from this library.
    createDefaultPrickingIrons(irons, c.langId);
    TProjectLoadOptions options;
    options.irons = &irons;
    const auto loaded = openProjectFile(doc, dir / "demo" / c.file, options, dialogs);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    // The streamed message is only evaluated when the expectation fails, that is when shown() is
    // not empty, so front() is safe to call there.
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown().front().text;
    EXPECT_EQ(loaded->duplicates.found, 0);

    const TShapeList& shapes = *doc.PathList;
    EXPECT_EQ(shapes.FLayers, (std::vector<int>{0, 1}));
    EXPECT_EQ(shapes.LayerName(0), c.patternLayer);
    EXPECT_EQ(shapes.LayerName(1), c.centreLineLayer);
    EXPECT_TRUE(shapes.layerVisible(0) && shapes.layerVisible(1));

    std::vector<const THW_Path*> outline, holes, centreLines;
    // Holes are picked out by kind, any other shape on layer 1 counts as a centre line, and the
    // rest count as outline only with palette index 0; everything else is ignored.
    for (const auto& s : shapes) {
        if (s->FShapeType == TShapeKind::Hole)
            holes.push_back(s.get());
        else if (s->FLayerID == 1)
            centreLines.push_back(s.get());
        else if (s->FPaletteIndex == 0)
            outline.push_back(s.get());
    }

    // Two pieces, each a closed outline of lines and arcs: every end meets exactly one other.
    ASSERT_FALSE(outline.empty());
    // Counts each rounded endpoint. In closed loops every point is shared by exactly two shape
    // ends.
    std::map<std::pair<long, long>, int> ends;
    // Starts as a zero-size box at the first start point and grows over every endpoint.
    TRectF bounds(outline.front()->FStartPt, outline.front()->FStartPt);
    for (const THW_Path* s : outline) {
        SCOPED_TRACE(s->FID);
        EXPECT_TRUE(s->FShapeType == TShapeKind::Line || s->FShapeType == TShapeKind::Arc) << static_cast<int>(s->FShapeType);
        EXPECT_EQ(s->FLayerID, 0);
        ++ends[roundedKey(s->FStartPt)];
        ++ends[roundedKey(s->FEndPt)];
        for (TPointF p : {s->FStartPt, s->FEndPt}) {
            bounds.Left = std::min(bounds.Left, p.x);
            bounds.Top = std::min(bounds.Top, p.y);
            bounds.Right = std::max(bounds.Right, p.x);
            bounds.Bottom = std::max(bounds.Bottom, p.y);
        }
    }
    // A count of 1 is a gap in the outline, and 3 or more is a branch.
    for (const auto& [point, count] : ends)
        EXPECT_EQ(count, 2) << "open end at " << point.first / 100.0 << ", " << point.second / 100.0;
    EXPECT_FLOAT_EQ(bounds.Bottom - bounds.Top, 70);

    // Diamond holes of the 4 mm iron, 3 mm inside the cut edge, in two rows linked end to end.
    ASSERT_FALSE(holes.empty());
    // Every hole must carry this same iron value.
    const auto iron = findPrickingIronGroup(irons, kBladeDiamond, false, 4.0f)->FPrickingIron;
    std::map<int, const THW_Path*> byId;
    for (const THW_Path* h : holes) {
        SCOPED_TRACE(h->FID);
        byId[h->FID] = h;
        EXPECT_EQ(h->FStitchType, "D");
        EXPECT_EQ(h->FPrickingIron, iron);
        EXPECT_EQ(h->FLayerID, 0);
        EXPECT_EQ(h->FPaletteIndex, 36);
        double nearest = 1e9;
        for (const THW_Path* s : outline)
            for (const TRectF& segment : s->getIntervals(false))
                nearest = std::min(nearest, distanceToSegment(h->FCenter, segment));
        // The outline is measured as a polyline, which cuts a little into the rounded corners.
        EXPECT_NEAR(nearest, 3.0, 0.2);
    }
    // Rows start at holes with no previous stitch and are walked through FNextStitchID. The
    // reached set stops a loop and also catches a hole reached twice. Matching its size to the
    // hole count means every hole lies in exactly one row.
    int rows = 0;
    std::set<int> reached;
    for (const THW_Path* h : holes) {
        if (h->FPrevStitchID != -1)
            continue;
        ++rows;
        // byId.at throws if a next ID names no hole, which fails the test.
        for (const THW_Path* at = h; at; at = at->FNextStitchID == -1 ? nullptr : byId.at(at->FNextStitchID)) {
            ASSERT_TRUE(reached.insert(at->FID).second) << "the row runs in a circle";
            if (at->FNextStitchID != -1) {
                const THW_Path* next = byId.at(at->FNextStitchID);
                EXPECT_EQ(next->FPrevStitchID, at->FID);
                // Centre-to-centre spacing must sit just under the 4 mm iron's step.
                const double gap = std::hypot(next->FCenter.x - at->FCenter.x, next->FCenter.y - at->FCenter.y);
                EXPECT_GT(gap, 3.5);
                EXPECT_LT(gap, 4.1);
            }
        }
    }
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(reached.size(), holes.size());

    ASSERT_EQ(centreLines.size(), 2u);
    for (const THW_Path* s : centreLines) {
        EXPECT_EQ(s->FShapeType, TShapeKind::Line);
        EXPECT_EQ(s->FDash, TStrokeDash::Dash);
        EXPECT_EQ(s->FStartPt.x, s->FEndPt.x) << "vertical";
    }
}

// Test names come from langId. The Japanese layer names are given as UTF-8 byte escapes.
INSTANTIATE_TEST_SUITE_P(Languages, DemoProject,
                         ::testing::Values(DemoCase{kDemoProjectEn, "en", "Pattern", "Centre line"},
                                           DemoCase{kDemoProjectJa, "ja", "\xE5\x9E\x8B\xE7\xB4\x99",
                                                    "\xE4\xB8\xAD\xE5\xBF\x83\xE7\xB7\x9A"}),
                         [](const auto& info) { return std::string(info.param.langId); });

}  // namespace
}  // namespace hw

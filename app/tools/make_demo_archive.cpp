// Draws the demo projects with the program's own model and writes the Base64 text of the ZIP
// archive that carries them. The build runs it and compiles the text into the program, so the
// demos always match the current file format and the archive can be rebuilt from the source:
// the same source gives the same bytes (fixed ids, identifiers, entry order and entry times).
//
//   hw_make_demo_archive OUTPUT
//
// Before anything is written, each project is read back and installed the way opening it
// does; a file that would not load cleanly fails the build.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <iostream>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/embedded_archive.h"
#include "common/atomic_file.h"
#include "common/base64.h"
#include "common/json_file.h"
#include "common/zip_archive.h"
#include "model/document_controller.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "stitching/hole_builders.h"
#include "stitching/pricking_iron_library.h"
#include "stitching/project_file.h"

namespace hw {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = 180.0 / kPi;

// The line types the shapes are drawn with, as the built-in palette defines them (black
// background colours).
struct Pen {
    int pallet;
    TAlphaColor color;
    float thickness;
    TStrokeDash dash;
};
constexpr Pen kCutPen{0, 0xFF00FFFF, 1.5f, TStrokeDash::Solid};
constexpr Pen kStitchLinePen{1, 0xFF00FF00, 1.5f, TStrokeDash::Solid};
constexpr Pen kCentreLinePen{3, 0xFFFFFF00, 1.1f, TStrokeDash::Dash};
constexpr Pen kHolePen{36, 0xFFFFFFFF, 1.0f, TStrokeDash::Solid};

// A card holder: two panels sewn together on three sides, open at the top; the front panel has
// a thumb cut.
constexpr float kPanelWidth = 100;
constexpr float kPanelHeight = 70;
constexpr float kCornerRadius = 6;
constexpr float kStitchInset = 3;
// The stitching starts this far below the top edge, where the rounded corner is about
// kStitchInset away.
constexpr float kStitchTopGap = 5;
constexpr float kThumbCutHalfWidth = 16;
constexpr float kThumbCutDepth = 8;
constexpr float kCentreLineOverhang = 5;
constexpr float kHolePitch = 4;

constexpr int kPatternLayer = 0;
constexpr int kCentreLineLayer = 1;

struct Language {
    const char* id;
    const char* fileName;
    const char* patternLayer;
    const char* centreLineLayer;
    std::uint32_t guidSeed;
};

const Language kLanguages[] = {
    {"en", kDemoProjectEn, "Pattern", "Centre line", 20261201u},
    {"ja", kDemoProjectJa, "\xE5\x9E\x8B\xE7\xB4\x99", "\xE4\xB8\xAD\xE5\xBF\x83\xE7\xB7\x9A", 20261202u},
};

// One piece of a stitch line: a straight line, or an arc of a circle about `centre` from
// `start` (radians) over `sweep`.
struct StitchSegment {
    bool isArc = false;
    TPointF a, b;
    TPointF centre;
    double radius = 0, start = 0, sweep = 0;

    double length() const
    {
        return isArc ? radius * std::fabs(sweep) : std::hypot(double(b.x) - a.x, double(b.y) - a.y);
    }
    TPointF pointAt(double s) const
    {
        if (isArc) {
            const double angle = start + std::copysign(s / radius, sweep);
            return {static_cast<float>(centre.x + radius * std::cos(angle)),
                    static_cast<float>(centre.y + radius * std::sin(angle))};
        }
        const double t = s / length();
        return {static_cast<float>(a.x + t * (double(b.x) - a.x)), static_cast<float>(a.y + t * (double(b.y) - a.y))};
    }
    // The direction of travel; exact for axis-parallel lines, so their holes stand straight.
    std::pair<double, double> directionAt(double s) const
    {
        if (isArc) {
            const double angle = start + std::copysign(s / radius, sweep);
            const double turn = sweep > 0 ? 1 : -1;
            return {-std::sin(angle) * turn, std::cos(angle) * turn};
        }
        return {double(b.x) - a.x, double(b.y) - a.y};
    }
};

// The rotation a hole gets from the stitch tool for a press in direction (dx, dy): its blade
// runs along the seam.
float holeRotation(double dx, double dy)
{
    if (dx == 0)
        return dy >= 0 ? 0.0f : 180.0f;
    return static_cast<float>((std::atan2(dy, dx) - kPi / 2) * kDeg);
}

class DemoBuilder {
public:
    DemoBuilder(const Language& language, std::shared_ptr<TPrickingIron> iron)
        : iron_(std::move(iron)), guids_(language.guidSeed)
    {
        doc_.setLayerName(kPatternLayer, language.patternLayer);
        doc_.addLayer(kCentreLineLayer, language.centreLineLayer, true);
    }

    // A panel with its top-left corner at `origin`.
    void addPanel(TPointF origin, bool thumbCut)
    {
        const int group = newId();
        addOutline(origin, thumbCut, group);
        addStitching(origin, group);
        const float x = origin.x + kPanelWidth / 2;
        line({x, origin.y - kCentreLineOverhang}, {x, origin.y + kPanelHeight + kCentreLineOverhang}, kCentreLinePen,
             kCentreLineLayer, 0);
    }

    const TShapeList& document() const { return doc_; }
    int shapeCount() const { return doc_.Count(); }

private:
    int newId() { return ++lastId_; }

    // Version 4 identifiers from a seeded generator: stable from build to build.
    TGUID nextGuid()
    {
        TGUID guid;
        for (std::size_t i = 0; i < guid.bytes.size(); i += 4) {
            const std::uint32_t word = guids_();
            for (std::size_t k = 0; k < 4; ++k)
                guid.bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
        }
        guid.bytes[6] = static_cast<std::uint8_t>((guid.bytes[6] & 0x0F) | 0x40);
        guid.bytes[8] = static_cast<std::uint8_t>((guid.bytes[8] & 0x3F) | 0x80);
        return guid;
    }

    THW_Path& add(const Pen& pen, int layer, int group)
    {
        auto shape = std::make_unique<THW_Path>(pen.pallet, pen.color, pen.thickness, pen.dash, newId());
        shape->FGUID = nextGuid();
        shape->FGroupID = group;
        THW_Path& added = *shape;
        doc_.add(std::move(shape), layer);
        return added;
    }

    void line(TPointF from, TPointF to, const Pen& pen, int layer, int group)
    {
        add(pen, layer, group).drawLinePath(from, to);
    }

    void arc(TPointF centre, float radius, TPointF from, TPointF to, float sweepDegrees, const Pen& pen, int group)
    {
        add(pen, kPatternLayer, group).drawArcPath(centre, {radius, radius}, from, to, sweepDegrees);
    }

    // Clockwise from the top-left corner; rounded corners, and a shallow arc dipping into the
    // top edge for the thumb.
    void addOutline(TPointF o, bool thumbCut, int group)
    {
        const float l = o.x, t = o.y, r = o.x + kPanelWidth, b = o.y + kPanelHeight, c = kCornerRadius;
        if (thumbCut) {
            const float mid = l + kPanelWidth / 2, half = kThumbCutHalfWidth, depth = kThumbCutDepth;
            const float radius = (half * half + depth * depth) / (2 * depth);
            const TPointF centre(mid, t + depth - radius);
            const double startAngle = std::atan2(double(t) - centre.y, -double(half));
            const double endAngle = std::atan2(double(t) - centre.y, double(half));
            line({l + c, t}, {mid - half, t}, kCutPen, kPatternLayer, group);
            arc(centre, radius, {mid - half, t}, {mid + half, t}, static_cast<float>((endAngle - startAngle) * kDeg),
                kCutPen, group);
            line({mid + half, t}, {r - c, t}, kCutPen, kPatternLayer, group);
        } else {
            line({l + c, t}, {r - c, t}, kCutPen, kPatternLayer, group);
        }
        arc({r - c, t + c}, c, {r - c, t}, {r, t + c}, 90, kCutPen, group);
        line({r, t + c}, {r, b - c}, kCutPen, kPatternLayer, group);
        arc({r - c, b - c}, c, {r, b - c}, {r - c, b}, 90, kCutPen, group);
        line({r - c, b}, {l + c, b}, kCutPen, kPatternLayer, group);
        arc({l + c, b - c}, c, {l + c, b}, {l, b - c}, 90, kCutPen, group);
        line({l, b - c}, {l, t + c}, kCutPen, kPatternLayer, group);
        arc({l + c, t + c}, c, {l, t + c}, {l + c, t}, 90, kCutPen, group);
    }

    // Down the left side, along the bottom and up the right side, kStitchInset inside the
    // edge; then one row of holes of the iron over the whole line.
    void addStitching(TPointF o, int group)
    {
        const float l = o.x + kStitchInset, r = o.x + kPanelWidth - kStitchInset;
        const float top = o.y + kStitchTopGap, b = o.y + kPanelHeight - kStitchInset;
        const float c = kCornerRadius, rc = kCornerRadius - kStitchInset;
        const TPointF leftCorner(o.x + c, o.y + kPanelHeight - c), rightCorner(o.x + kPanelWidth - c, leftCorner.y);

        std::vector<StitchSegment> seam;
        const auto straight = [&](TPointF from, TPointF to) {
            line(from, to, kStitchLinePen, kPatternLayer, group);
            seam.push_back({false, from, to, {}, 0, 0, 0});
        };
        const auto corner = [&](TPointF centre, TPointF from, TPointF to, double startDegrees) {
            arc(centre, rc, from, to, -90, kStitchLinePen, group);
            seam.push_back({true, from, to, centre, rc, startDegrees / kDeg, -kPi / 2});
        };
        straight({l, top}, {l, leftCorner.y});
        corner(leftCorner, {l, leftCorner.y}, {leftCorner.x, b}, 180);
        straight({leftCorner.x, b}, {rightCorner.x, b});
        corner(rightCorner, {rightCorner.x, b}, {r, rightCorner.y}, 90);
        straight({r, rightCorner.y}, {r, top});
        addHoles(seam, group);
    }

    // Holes at both ends and evenly between, the pitch stretched a little so that the row ends
    // exactly at the end of the line, as automatic pitch adjustment does; linked in sewing
    // order.
    void addHoles(const std::vector<StitchSegment>& seam, int group)
    {
        double total = 0;
        for (const StitchSegment& segment : seam)
            total += segment.length();
        const int intervals = static_cast<int>(std::lround(total / kHolePitch));
        const double pitch = total / intervals;

        THW_Path* previous = nullptr;
        std::size_t index = 0;
        double segmentStart = 0;
        for (int i = 0; i <= intervals; ++i) {
            const double s = i == intervals ? total : i * pitch;
            while (index + 1 < seam.size() && s > segmentStart + seam[index].length() + 1e-9) {
                segmentStart += seam[index].length();
                ++index;
            }
            const StitchSegment& segment = seam[index];
            const double along = std::min(s - segmentStart, segment.length());
            const auto [dx, dy] = segment.directionAt(along);

            THW_Path& hole = add(kHolePen, kPatternLayer, group);
            createStitchPath(hole, segment.pointAt(along), false, iron_, holeRotation(dx, dy), 0);
            if (previous) {
                hole.FPrevStitchID = previous->FID;
                previous->FNextStitchID = hole.FID;
            }
            previous = &hole;
        }
    }

    TShapeList doc_;
    std::shared_ptr<TPrickingIron> iron_;
    std::mt19937 guids_;
    int lastId_ = 0;
};

// Reads the file as opening it would and installs it; true when nothing was changed, dropped
// or reported on the way.
bool loadsCleanly(const std::string& bytes, const TPrickingIronGroups& irons, int expectedShapes)
{
    TProjectReadOptions options;
    options.irons = &irons;
    auto content = readProject(bytes, options);
    if (!content) {
        std::cerr << "the demo does not load: " << content.error() << "\n";
        return false;
    }
    if (!content->renumber.empty() || static_cast<int>(content->shapes.size()) != expectedShapes) {
        std::cerr << "loading the demo renumbers or drops shapes\n";
        return false;
    }
    TDocumentController doc;
    installProject(doc, std::move(content).value());
    // A question after opening counts as a problem with the file.
    if (const auto duplicates = findDuplicatesAfterLoad(doc)) {
        std::cerr << "loading the demo asks: " << duplicates->question << "\n";
        return false;
    }
    return true;
}

Result<std::string> demoProject(const Language& language, const TPrickingIronGroups& irons)
{
    const auto group = findPrickingIronGroup(irons, kBladeDiamond, false, 4.0f);
    if (!group)
        return Failure{"no 4 mm diamond iron among the built-in irons"};
    DemoBuilder builder(language, group->FPrickingIron);
    builder.addPanel({20, 20}, false);
    builder.addPanel({140, 20}, true);
    std::string bytes = toJsonFileBytes(projectToJson(builder.document(), {}));
    if (!loadsCleanly(bytes, irons, builder.shapeCount()))
        return Failure{std::string(language.fileName) + " does not load cleanly"};
    return bytes;
}

// 2026-12-01 00:00:00 local time, as the archive stores times: the same entry bytes in every
// time zone.
std::time_t entryTime()
{
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 1;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

int run(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: hw_make_demo_archive OUTPUT\n";
        return 2;
    }
    TPrickingIronGroups irons;
    createDefaultPrickingIrons(irons, "en");

    std::vector<ZipEntry> entries;
    for (const Language& language : kLanguages) {
        auto bytes = demoProject(language, irons);
        if (!bytes) {
            std::cerr << "hw_make_demo_archive: " << bytes.error() << "\n";
            return 1;
        }
        entries.push_back({std::string("demo/") + language.fileName, std::move(bytes).value(), entryTime()});
    }
    const auto archive = makeZipArchive(entries);
    if (!archive) {
        std::cerr << "hw_make_demo_archive: " << archive.error() << "\n";
        return 1;
    }
    if (const Status written = writeFileAtomically(argv[1], base64Encode(*archive)); !written) {
        std::cerr << "hw_make_demo_archive: " << written.error() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

}  // namespace hw

int main(int argc, char** argv)
{
    return hw::run(argc, argv);
}

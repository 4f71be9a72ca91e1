/*
 * Tests TPathData, a list of points each tagged MoveTo, LineTo, CurveTo or Close, with a cubic
 * stored as three CurveTo points. Data writes the text form; Parse and SetData read the SVG path
 * grammar and turn every command (H, V, S, Q, T, A and their relative forms) into those four
 * kinds. Further tests cover building paths, the arc and ellipse helpers, Flatten turning curves
 * into lines, transforms, bounds, and round trips through text for random paths and random text.
 * The helpers M, L, C and Z build expected points, and expectPoints compares kinds and coordinates
 * within a tolerance.
 */
#include "model/path_data.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "tests/support/comma_locale.h"
#include "tests/support/memory_limit.h"

namespace hw {
namespace {

using K = TPathPointKind;

TPathPoint M(float x, float y) { return {K::MoveTo, {x, y}}; }
TPathPoint L(float x, float y) { return {K::LineTo, {x, y}}; }
TPathPoint C(float x, float y) { return {K::CurveTo, {x, y}}; }
TPathPoint Z(float x, float y) { return {K::Close, {x, y}}; }

// Kinds are compared as letters, so a mismatch prints M/L/C/Z rather than an enum number.
const char* kindName(K k)
{
    switch (k) {
    case K::MoveTo: return "M";
    case K::LineTo: return "L";
    case K::CurveTo: return "C";
    case K::Close: return "Z";
    }
    return "?";
}

void expectPoints(const TPathData& path, const std::vector<TPathPoint>& expected, const std::string& label,
                  double tolerance = 1e-4)
{
    // ASSERT on the count keeps the loop from reading past the expected list; the path's text is
    // printed for context.
    ASSERT_EQ(path.Count(), static_cast<int>(expected.size())) << label << ": " << path.Data();
    for (int i = 0; i < path.Count(); ++i) {
        const TPathPoint& got = path.Points(i);
        const TPathPoint& want = expected[static_cast<size_t>(i)];
        EXPECT_EQ(kindName(got.Kind), std::string(kindName(want.Kind))) << label << " point " << i;
        EXPECT_NEAR(got.Point.x, want.Point.x, tolerance) << label << " point " << i;
        EXPECT_NEAR(got.Point.y, want.Point.y, tolerance) << label << " point " << i;
    }
}

// A parse failure is reported, but an empty path is returned so the calling test can go on.
TPathData parsed(const std::string& text)
{
    std::string error;
    auto path = TPathData::Parse(text, &error);
    EXPECT_TRUE(path.has_value()) << text << ": " << error;
    return path.value_or(TPathData{});
}

// ---------------------------------------------------------------------------------------------
// String form

struct StringFormCase {
    const char* label;
    std::function<void(TPathData&)> build;
    const char* expected;
};

const std::vector<StringFormCase>& stringFormCases()
{
    // Built once on first use and shared by both string-form tests.
    static const std::vector<StringFormCase> cases = {
        {"empty", [](TPathData&) {}, ""},
        {"two lines",
         [](TPathData& p) {
             p.MoveTo({0, 0});
             p.LineTo({3, 0});
             p.MoveTo({3, 0});
             p.LineTo({3, 3});
         },
         "M0,0 L3,0 M3,0 L3,3 "},
        {"singles widened before printing",
         [](TPathData& p) {
             p.MoveTo({35.7818908691406f, 61.6630401611328f});
             p.LineTo({35.7818908691406f, 53.6630249023438f});
         },
         "M35.7818908691406,61.6630401611328 L35.7818908691406,53.6630249023438 "},
        {"curve and close",
         [](TPathData& p) {
             p.MoveTo({0, 0});
             p.CurveTo({1, 2}, {3, -4}, {5.5f, 6});
             p.ClosePath();
         },
         "M0,0 C1,2 3,-4 5.5,6 Z "},
        {"exponents and 0.1 as a single",
         [](TPathData& p) {
             p.MoveTo({1.5e-5f, 1e16f});
             p.LineTo({0.1f, -0.0f});
             p.LineTo({123456.789f, 1e-4f});
         },
         "M1.49999996210681E-5,1.00000002725642E16 L0.100000001490116,0 L123456.7890625,9.99999974737875E-5 "},
    };
    return cases;
}

void checkStringForms()
{
    for (const StringFormCase& c : stringFormCases()) {
        TPathData p;
        c.build(p);
        EXPECT_EQ(p.Data(), c.expected) << c.label;
        // The stored text must read back to the same points.
        const TPathData back = parsed(p.Data());
        // Exact comparison: the written digits must read back to the very same floats.
        EXPECT_EQ(back.points(), p.points()) << c.label;
    }
}

TEST(PathDataString, WrittenForms)
{
    checkStringForms();
}

TEST(PathDataString, WrittenFormsUnderACommaDecimalLocale)
{
    // While comma lives, the checks run under a locale with a comma decimal separator; writing and
    // reading must still use '.'.
    test::CommaDecimalLocale comma;
    checkStringForms();
    // ".5-1e1" is read as 0.5 and -10, and the pair after the move becomes a line.
    expectPoints(parsed("M1.5,2.25 L.5-1e1"), {M(1.5f, 2.25f), L(0.5f, -10)}, "comma locale");
}

TEST(PathDataString, EmptyAndBlankTextsGiveAnEmptyPath)
{
    for (const char* text : {"", "   ", "\t\r\n"}) {
        TPathData p;
        p.MoveTo({1, 1});
        // Blank text counts as success and clears what was there; the pen then reports the origin.
        EXPECT_TRUE(p.SetData(text)) << '"' << text << '"';
        EXPECT_TRUE(p.isEmpty());
        EXPECT_EQ(p.Data(), "");
        EXPECT_EQ(p.LastPoint(), TPointF(0, 0));
    }
}

// ---------------------------------------------------------------------------------------------
// Parsing the SVG grammar

struct ParseCase {
    const char* text;
    std::vector<TPathPoint> expected;
};

TEST(PathDataParse, ConvertsEveryCommandToTheFourKinds)
{
    // Q becomes a cubic with controls two thirds of the way from each end to the quadratic
    // control: Q3,3 6,0 from (0,0) gives (2,2) and (4,2). T mirrors the last quadratic control
    // (3,3) about (6,0) to (9,-3), giving (8,-2) and (10,-2). S mirrors the previous cubic's
    // second control (2,1) about (3,0) to (4,-1). After a non-matching command, S and T use the
    // current point instead, as in C(3,0) for T after C.
    const ParseCase cases[] = {
        {"M0,0 L3,0 ", {M(0, 0), L(3, 0)}},
        {"m1,1 l2,0 z", {M(1, 1), L(3, 1), Z(1, 1)}},
        // Extra pairs after a move are lines, relative after "m".
        {"M1,1 2,2 3,3", {M(1, 1), L(2, 2), L(3, 3)}},
        {"m1,1 2,2 1,0", {M(1, 1), L(3, 3), L(4, 3)}},
        {"M1,2 H5 V7 h-1 v-2", {M(1, 2), L(5, 2), L(5, 7), L(4, 7), L(4, 5)}},
        {"M1,2 H5 6", {M(1, 2), L(5, 2), L(6, 2)}},
        {"M0,0 C1,1 2,1 3,0 S5,-1 6,0", {M(0, 0), C(1, 1), C(2, 1), C(3, 0), C(4, -1), C(5, -1), C(6, 0)}},
        {"M0,0 c1,1 2,1 3,0 s2,-1 3,0", {M(0, 0), C(1, 1), C(2, 1), C(3, 0), C(4, -1), C(5, -1), C(6, 0)}},
        // Without a cubic before it, S starts its curve at the current point.
        {"M0,0 S2,2 3,0", {M(0, 0), C(0, 0), C(2, 2), C(3, 0)}},
        {"M0,0 Q3,3 6,0 S8,1 9,0", {M(0, 0), C(2, 2), C(4, 2), C(6, 0), C(6, 0), C(8, 1), C(9, 0)}},
        {"M0,0 Q3,3 6,0", {M(0, 0), C(2, 2), C(4, 2), C(6, 0)}},
        {"M0,0 Q3,3 6,0 T12,0", {M(0, 0), C(2, 2), C(4, 2), C(6, 0), C(8, -2), C(10, -2), C(12, 0)}},
        {"M0,0 q3,3 6,0 t6,0", {M(0, 0), C(2, 2), C(4, 2), C(6, 0), C(8, -2), C(10, -2), C(12, 0)}},
        {"M0,0 T6,0", {M(0, 0), C(0, 0), C(2, 0), C(6, 0)}},
        {"M0,0 C1,1 2,1 3,0 T6,0", {M(0, 0), C(1, 1), C(2, 1), C(3, 0), C(3, 0), C(4, 0), C(6, 0)}},
        // After a close the current point is the sub-path start.
        {"M2,2 L10,2 z l5,5 Z", {M(2, 2), L(10, 2), Z(2, 2), L(7, 7), Z(2, 2)}},
        {"M1,1 l2,0 z m1,1 l1,0 z", {M(1, 1), L(3, 1), Z(1, 1), M(2, 2), L(3, 2), Z(2, 2)}},
        // Numbers run together by sign, second point and exponent.
        {"M.5.5-1e1-2E-1", {M(0.5f, 0.5f), L(-10, -0.2f)}},
        {"M1.e1,+2 L-.5-.5", {M(10, 2), L(-0.5f, -0.5f)}},
        {"M1e-2-3L4 5", {M(0.01f, -3), L(4, 5)}},
        {" \t\r\nM 1 , 2\nL3\t4 ", {M(1, 2), L(3, 4)}},
        // Zero radius is a line; an arc onto its own start draws nothing.
        {"M0,0 A0,5 0 0 1 10,0", {M(0, 0), L(10, 0)}},
        {"M0,0 a5,0 0 1 1 10,0", {M(0, 0), L(10, 0)}},
        {"M3,3 A5,5 0 0 1 3,3 L4,4", {M(3, 3), L(4, 4)}},
        // Our own strings may start without a move; the pen then starts at the origin.
        {"L3,0 Z ", {L(3, 0), Z(0, 0)}},
        // Below the smallest single (or double) reads as zero.
        {"M1e-60,2e-400", {M(0, 0)}},
    };
    for (const ParseCase& c : cases) {
        const TPathData p = parsed(c.text);
        expectPoints(p, c.expected, c.text);
    }
}

TEST(PathDataParse, LongRelativeChainsDoNotDrift)
{
    std::string text = "M0,0";
    for (int i = 0; i < 1000; ++i)
        text += " l0.1,0.1";
    const TPathData p = parsed(text);
    // 1e-5 is near one float step at 100, so the steps must add up with barely any rounding loss.
    EXPECT_NEAR(p.LastPoint().x, 100, 1e-5);
    EXPECT_NEAR(p.LastPoint().y, 100, 1e-5);
}

// Curve end points of a parsed path (the point before each triple's end included) all lie on
// the circle, and flattening it finely reaches the expected extremes.
struct ArcCase {
    // text is a single arc, from (0,0) in most cases.
    const char* text;
    TPointF centre;
    float radius;
    TRectF flatBounds;  // of the flattened outline
};

// Chord 10 with radius 10 puts the centre sqrt(100-25) = 8.660254 from the chord. The small arc
// then reaches 10 - 8.660254 = 1.339746 beyond it, and the large arc reaches 18.660254. For the
// short "a1 1 0 014 4" form, the flags run together as 0 and 1 and the radius grows to half the
// chord, sqrt(8).
TEST(PathDataParse, ArcsBecomeCubicPiecesOnTheRightEllipse)
{
    const ArcCase cases[] = {
        // Half circle above the chord: sweep flag 1 turns clockwise on screen (y down).
        {"M0,0 A5,5 0 0 1 10,0", {5, 0}, 5, {0, -5, 10, 0}},
        {"M0,0 A5,5 0 0 0 10,0", {5, 0}, 5, {0, 0, 10, 5}},
        // Radii too small are scaled up to just reach.
        {"M0,0 A1,1 0 0 1 10,0", {5, 0}, 5, {0, -5, 10, 0}},
        {"M0,0 a1 1 0 014 4", {2, 2}, std::sqrt(8.0f), {0, 2 - std::sqrt(8.0f), 2 + std::sqrt(8.0f), 4}},
        // Large arc round the lower centre; small arc over the top of the same circle.
        {"M0,0 A10,10 0 1 0 10,0", {5, 8.660254f}, 10, {-5, 0, 15, 18.660254f}},
        {"M0,0 A10,10 0 0 1 10,0", {5, 8.660254f}, 10, {0, -1.339746f, 10, 0}},
        {"M0,0 A10,10 0 1 1 10,0", {5, -8.660254f}, 10, {-5, -18.660254f, 15, 0}},
        {"M0,0 a10,10 0 0 0 10,0", {5, -8.660254f}, 10, {0, 0, 10, 1.339746f}},
    };
    for (const ArcCase& c : cases) {
        TPathData p = parsed(c.text);
        ASSERT_GE(p.Count(), 4) << c.text;
        for (int i = 0; i < p.Count(); ++i) {
            // Index 0 is the move and each cubic adds three points, so CurveTo points at indices
            // divisible by 3 are curve ends; control points are off the circle and skipped.
            const bool endPoint = p.Points(i).Kind != K::CurveTo || (i % 3) == 0;
            if (endPoint) {
                EXPECT_NEAR((p.Points(i).Point - c.centre).length(), c.radius, 1e-4) << c.text << " point " << i;
            }
        }
        // After flattening, every point must lie within 0.2% of the radius.
        p.Flatten(0.05f);
        for (int i = 0; i < p.Count(); ++i)
            EXPECT_NEAR((p.Points(i).Point - c.centre).length(), c.radius, 2e-3 * c.radius) << c.text;
        const TRectF b = p.GetBounds();
        EXPECT_NEAR(b.Left, c.flatBounds.Left, 0.01) << c.text;
        EXPECT_NEAR(b.Top, c.flatBounds.Top, 0.01) << c.text;
        EXPECT_NEAR(b.Right, c.flatBounds.Right, 0.01) << c.text;
        EXPECT_NEAR(b.Bottom, c.flatBounds.Bottom, 0.01) << c.text;
    }
}

TEST(PathDataParse, ArcAxisRotationTurnsTheEllipse)
{
    // rx 10 along the turned (vertical) axis spans the chord exactly; the half ellipse bulges
    // 5 to the right when sweeping clockwise.
    TPathData p = parsed("M0,0 A10,5 90 0 1 0,20");
    EXPECT_EQ(p.LastPoint(), TPointF(0, 20));
    p.Flatten(0.05f);
    const TRectF b = p.GetBounds();
    EXPECT_NEAR(b.Left, 0, 0.01);
    EXPECT_NEAR(b.Right, 5, 0.01);
    EXPECT_NEAR(b.Top, 0, 0.01);
    EXPECT_NEAR(b.Bottom, 20, 0.01);
}

// A radius whose square leaves the double range has no ellipse through both ends; the arc comes
// in as its chord (a NaN sweep used to turn the piece loop for ever).
TEST(PathDataParse, ArcsWithRadiiOutOfRangeBecomeTheirChord)
{
    for (const char* text : {"M0,0 a3,1e-254 03 10 0 1", "M0,0 A1e-200,1e-200 0 0 1 10,0"}) {
        SCOPED_TRACE(text);
        std::string error;
        const std::optional<TPathData> p = TPathData::Parse(text, &error);
        // These inputs are accepted; only finite output is required.
        ASSERT_TRUE(p) << error;
        ASSERT_GE(p->Count(), 2);
        for (int i = 0; i < p->Count(); ++i) {
            EXPECT_TRUE(std::isfinite(p->Points(i).Point.x) && std::isfinite(p->Points(i).Point.y)) << i;
        }
    }
}

TEST(PathDataParse, MalformedTextIsAnErrorAndLeavesThePath)
{
    // Each text is either incomplete, has a misplaced comma, sign, dot or exponent, has an unknown
    // letter or stray number, or uses nan or inf. Others are beyond the float range, either
    // directly (1e39) or through a relative sum (3e38 + 3e38). The rest have an arc flag other
    // than 0 or 1, or a non-ASCII byte.
    const char* cases[] = {
        "M",
        "M1",
        "M1,2 L3",
        "M1,2 L",
        "M1,2 X3,4",
        "M1,2 L3,4 Z 5",
        "M1,2 Z,",
        "M,1,2",
        "M1,,2",
        "M1,2,",
        "M1,2 L3,4,",
        "M1,2, L3,4",
        "M-,1",
        "M+-1,2",
        "M.,2",
        "M1e,2",
        "M1e+,2",
        "M1,2 e",
        "Mnan,0",
        "M inf,0",
        "M1e400,0",
        "M1e39,0",
        "M3e38,0 l3e38,0",
        "M0,0 H1e38 h3.3e38",
        "M0,0 A1,1 0 2 1 4,4",
        "M0,0 A1,1 0 0 1",
        "M0,0 A1,1 0 0,",
        "M0,0 A1 1 0 0 1 4 4 5",
        "M0,0 L1,1 \xff",
        "5,5",
        ",",
    };
    for (const char* text : cases) {
        TPathData p;
        p.MoveTo({7, 8});
        p.LineTo({9, 10});
        std::string error;
        // A refused text leaves the earlier points unchanged and fills in an error message.
        EXPECT_FALSE(p.SetData(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(p.Data(), "M7,8 L9,10 ") << text;
        // Parse without an error pointer refuses as well.
        EXPECT_FALSE(TPathData::Parse(text).has_value()) << text;
    }
}

// Letters promise points (an arc six), but only numbers make them: a long run of letters is
// refused at its second character, without first reserving room for what the letters promised
// (64 M of "A" asked for 4.6 GB, of a letter that is no command 768 MB).
TEST(PathDataParse, LongRunsOfLettersAreRefusedWithoutReservingForThem)
{
    if (!test::memoryCapsWork())
        GTEST_SKIP() << "an address-space cap does not work under AddressSanitizer";
    for (const char letter : {'A', 'c', 'X'}) {
        // 64 MiB of one letter, parsed under a 128 MiB cap; the lambda is true when Parse refuses
        // the text.
        const std::string text(std::size_t{64} << 20, letter);
        EXPECT_EQ(test::runWithMemoryCap(std::size_t{128} << 20, [&] { return !TPathData::Parse(text); }), "ok")
            << letter;
    }
}

TEST(PathDataParse, EmbeddedNulIsNotAnEndOfText)
{
    // The length 9 includes the NUL, so the text must fail instead of being read as "M0,0".
    EXPECT_FALSE(TPathData::Parse(std::string_view("M0,0\0L1,1", 9)).has_value());
}

// ---------------------------------------------------------------------------------------------
// Construction

TEST(PathDataBuild, PointOperationsAndTheSubPathStart)
{
    TPathData p;
    EXPECT_EQ(p.LastPoint(), TPointF(0, 0));
    p.MoveToRel({2, 3});    // from the origin of an empty path
    p.LineToRel({4, 0});
    p.LineTo({6, 9});
    p.ClosePath();
    p.MoveTo({20, 20});
    p.LineToRel({1, 1});
    p.ClosePath();
    p.MoveToRel({5, 0});    // after a close, relative to the sub-path start it carries
    expectPoints(p, {M(2, 3), L(6, 3), L(6, 9), Z(2, 3), M(20, 20), L(21, 21), Z(20, 20), M(25, 20)}, "build");
    EXPECT_EQ(p.Data(), "M2,3 L6,3 L6,9 Z M20,20 L21,21 Z M25,20 ");
    p.Clear();
    EXPECT_TRUE(p.isEmpty());
    p.ClosePath();  // a cleared path forgets its old sub-path start
    EXPECT_EQ(p.LastPoint(), TPointF(0, 0));
}

TEST(PathDataBuild, EllipseConstruction)
{
    TPathData p;
    p.AddEllipse({10, 20, 50, 80});
    // 0.5522847498 is the usual cubic quarter-circle constant. The rect is 40 wide and 60 tall, so
    // rx is 20 and ry is 30. The ellipse starts at the left middle (10,50) and runs through the
    // top (30,20) first.
    const float kx = 20 * 0.5522847498f;
    const float ky = 30 * 0.5522847498f;
    expectPoints(p,
                 {M(10, 50),
                  C(10, 50 - ky), C(30 - kx, 20), C(30, 20),
                  C(30 + kx, 20), C(50, 50 - ky), C(50, 50),
                  C(50, 50 + ky), C(30 + kx, 80), C(30, 80),
                  C(30 - kx, 80), C(10, 50 + ky), C(10, 50)},
                 "ellipse", 1e-5);
}

struct ArcPiecesCase {
    float start, sweep;
    int curves;       // CurveTo triples added
    float endAngle;   // degrees, where the arc stops
};

TEST(PathDataBuild, AddArcPiecesAndEnds)
{
    // The sweep is cut into pieces of at most a quarter turn. 90.5 stays one piece because 0.5° is
    // under 0.01 rad, while 91 needs two. Sweeps are clamped to one turn, infinity included. A
    // start of 370 is reduced to 10, so the arc ends at 100.
    const ArcPiecesCase cases[] = {
        {0, 90, 1, 90},
        {0, 90.5f, 1, 90.5f},   // a remainder within 0.01 rad of a quarter stays whole
        {0, 91, 2, 91},
        {0, 180, 2, 180},
        {30, 270, 3, 300},
        {0, 360, 4, 360},
        {0, 400, 4, 360},        // clamped to one turn
        {0, -90, 1, -90},
        {45, -720, 4, 45 - 360},
        {370, 90, 1, 100},       // whole turns of the start are dropped
        {-370, 90, 1, 80},
        {0, 0.001f, 1, 0.001f},
        {0, std::numeric_limits<float>::infinity(), 4, 360},
    };
    const TPointF c{10, 20};
    const TPointF r{5, 3};
    // Expected ellipse point at an angle, computed in double.
    const auto at = [&](float deg) {
        const double a = deg * std::numbers::pi / 180;
        return TPointF(static_cast<float>(c.x + r.x * std::cos(a)), static_cast<float>(c.y + r.y * std::sin(a)));
    };
    for (const ArcPiecesCase& k : cases) {
        const std::string label = std::to_string(k.start) + " + " + std::to_string(k.sweep);
        TPathData p;
        p.AddArc(c, r, k.start, k.sweep);
        ASSERT_EQ(p.Count(), 1 + 3 * k.curves) << label;
        EXPECT_EQ(p.Points(0).Kind, K::MoveTo) << label;
        EXPECT_NEAR(p.Points(0).Point.x, at(k.start).x, 1e-5) << label;
        EXPECT_NEAR(p.Points(0).Point.y, at(k.start).y, 1e-5) << label;
        EXPECT_NEAR(p.LastPoint().x, at(k.endAngle).x, 1e-5) << label;
        EXPECT_NEAR(p.LastPoint().y, at(k.endAngle).y, 1e-5) << label;
        // Every piece end lies on the ellipse.
        for (int i = 3; i < p.Count(); i += 3) {
            const TPointF q = p.Points(i).Point - c;
            EXPECT_NEAR(q.x * q.x / 25 + q.y * q.y / 9, 1, 1e-5) << label << " point " << i;
        }
    }
}

TEST(PathDataBuild, AddArcOddCases)
{
    struct Case {
        const char* label;
        float start, sweep;
    };
    // Each of these adds nothing at all, not even a move.
    const Case nothing[] = {{"zero", 0, 0}, {"tiny", 0, 1e-9f}, {"nan sweep", 0, std::nanf("")},
                            {"nan start", std::nanf(""), 90},
                            {"infinite start", std::numeric_limits<float>::infinity(), 90}};
    for (const Case& k : nothing) {
        TPathData p;
        p.AddArc({0, 0}, {1, 1}, k.start, k.sweep);
        EXPECT_TRUE(p.isEmpty()) << k.label;
    }

    // A quarter circle of radius 1: the Bezier midpoint sits on the circle.
    TPathData q;
    q.MoveTo({-5, -5});
    q.AddArc({0, 0}, {1, 1}, 0, 90);
    ASSERT_EQ(q.Count(), 5);
    EXPECT_EQ(q.Points(1).Kind, K::LineTo);  // joins what is already there
    EXPECT_EQ(q.Points(1).Point, TPointF(1, 0));
    const TPointF p0 = q.Points(1).Point, p1 = q.Points(2).Point, p2 = q.Points(3).Point, p3 = q.Points(4).Point;
    // The Bezier point at t = 1/2. A quarter circle with control length 0.5522847 puts it on the
    // unit circle.
    const TPointF mid = (p0 + 3 * p1 + 3 * p2 + p3) / 8;
    EXPECT_NEAR(mid.length(), 1, 1e-6);
    EXPECT_NEAR(p1.x, 1, 1e-6);
    EXPECT_NEAR(p1.y, 0.5522847, 1e-6);
}

// ---------------------------------------------------------------------------------------------
// Flattening

int countKind(const TPathData& p, K kind)
{
    int n = 0;
    for (const TPathPoint& pt : p.points())
        n += pt.Kind == kind ? 1 : 0;
    return n;
}

TEST(PathDataFlatten, CircleOfThirtyMillimetres)
{
    TPathData p;
    // A circle of radius 15 has a circumference of about 94.25, so at 0.3 about 314 lines are
    // expected.
    p.AddEllipse({0, 0, 30, 30});
    p.Flatten(0.3f);
    EXPECT_EQ(p.Points(0).Kind, K::MoveTo);
    EXPECT_EQ(countKind(p, K::CurveTo), 0);
    const int lines = countKind(p, K::LineTo);
    EXPECT_EQ(lines, p.Count() - 1);
    EXPECT_NEAR(lines, 314, 6);
    for (const TPathPoint& pt : p.points())
        EXPECT_NEAR((pt.Point - TPointF(15, 15)).length(), 15, 0.01);
    // The ellipse starts and ends at its left middle, (0,15).
    EXPECT_EQ(p.LastPoint(), TPointF(0, 15));
}

TEST(PathDataFlatten, TolerancesBelowTheFloorActAsTheFloor)
{
    TPathData reference;
    reference.AddEllipse({0, 0, 30, 30});
    reference.Flatten(0.05f);
    // Tolerances below 0.05, including zero, negative and NaN, give exactly the points of 0.05.
    for (const float tol : {0.01f, 0.0f, -1.0f, std::nanf("")}) {
        TPathData p;
        p.AddEllipse({0, 0, 30, 30});
        p.Flatten(tol);
        EXPECT_EQ(p.points(), reference.points()) << tol;
    }
    TPathData coarse;
    coarse.AddEllipse({0, 0, 30, 30});
    coarse.Flatten(0.1f);
    EXPECT_LT(coarse.Count(), reference.Count());
}

// A straight "curve" with evenly spaced controls runs at constant speed, so its estimated length
// is its length and the flattened points fall at known places.
struct FlattenCase {
    float length;
    float tolerance;
    std::vector<float> xs;  // x of every LineTo produced
};

TEST(PathDataFlatten, PieceCountFollowsTheRoundedLengthRatio)
{
    // With N = round(length / tolerance), N ≥ 3 gives N lines at parameters 0, 1/(N-1), …, 1, the
    // first repeating the start. Smaller N gives one line to the end. For example, 3.6 / 1 rounds
    // to 4, giving 0, 1.2, 2.4 and 3.6.
    const FlattenCase cases[] = {
        {2.4f, 1, {2.4f}},               // below 2.5 tolerances: one line to the end
        {0.1f, 0.3f, {0.1f}},
        {2.6f, 1, {0, 1.3f, 2.6f}},      // N = 3: parameters 0 and 1/2, then the end
        {3.4f, 1, {0, 1.7f, 3.4f}},
        {3.6f, 1, {0, 1.2f, 2.4f, 3.6f}},
        {6, 2, {0, 3, 6}},
        {0.3f, 0.01f, {0, 0.06f, 0.12f, 0.18f, 0.24f, 0.3f}},  // measured against the floor 0.05
    };
    for (const FlattenCase& c : cases) {
        TPathData p;
        p.MoveTo({0, 5});
        p.CurveTo({c.length / 3, 5}, {c.length * 2 / 3, 5}, {c.length, 5});
        p.Flatten(c.tolerance);
        const std::string label = std::to_string(c.length) + " / " + std::to_string(c.tolerance);
        ASSERT_EQ(p.Count(), 1 + static_cast<int>(c.xs.size())) << label << ": " << p.Data();
        for (size_t i = 0; i < c.xs.size(); ++i) {
            const TPathPoint& pt = p.Points(static_cast<int>(i + 1));
            EXPECT_EQ(pt.Kind, K::LineTo) << label;
            EXPECT_NEAR(pt.Point.x, c.xs[i], 1e-5) << label << " point " << i + 1;
            EXPECT_NEAR(pt.Point.y, 5, 1e-5) << label;
        }
    }
}

TEST(PathDataFlatten, KeepsOtherPointsAndStartsCurvesAtTheCurrentPoint)
{
    TPathData p;
    p.MoveTo({0, 0});
    p.LineTo({10, 0});
    p.ClosePath();
    p.CurveTo({0, 10}, {10, 10}, {10, 0});  // starts at the close point (0,0)
    p.Flatten(1);
    EXPECT_EQ(p.Points(0), M(0, 0));
    EXPECT_EQ(p.Points(1), L(10, 0));
    EXPECT_EQ(p.Points(2), Z(0, 0));
    EXPECT_EQ(p.Points(3), L(0, 0));  // the repeated start of the flattened curve
    EXPECT_EQ(p.LastPoint(), TPointF(10, 0));
    EXPECT_EQ(countKind(p, K::CurveTo), 0);
}

TEST(PathDataFlatten, AbsurdlyLongCurveIsBounded)
{
    TPathData p;
    p.MoveTo({0, 0});
    p.CurveTo({1e30f, 0}, {2e30f, 0}, {3e30f, 0});
    p.MoveTo({0, 0});
    p.CurveTo({std::numeric_limits<float>::max(), 0}, {-std::numeric_limits<float>::max(), 0}, {1, 0});
    p.Flatten(0.05f);
    EXPECT_EQ(countKind(p, K::CurveTo), 0);
    // Each curve is capped at about 2^20 pieces, however long its estimated length.
    EXPECT_LE(p.Count(), 2 * (1 << 20) + 4);
    EXPECT_EQ(p.LastPoint(), TPointF(1, 0));
}

// ---------------------------------------------------------------------------------------------
// Transforms and bounds

TPathData sample()
{
    TPathData p;
    p.MoveTo({1, 2});
    p.CurveTo({3, -4}, {5, 6}, {7, 2});
    p.ClosePath();
    return p;
}

TEST(PathDataTransform, EveryPointMovesIncludingTheCloseAndTheNextClose)
{
    struct Case {
        const char* label;
        std::function<void(TPathData&)> op;
        std::vector<TPathPoint> expected;
    };
    // Close points carry coordinates and are moved too. The quarter turn maps (x,y) to (-y,x):
    // (1,2) goes to (-2,1). In the matrix with shift, scaling applies before translation: (1,2)
    // goes to (2·1+1, 3·2+1) = (3,7).
    const Case cases[] = {
        {"translate", [](TPathData& p) { p.Translate(10, -1); },
         {M(11, 1), C(13, -5), C(15, 5), C(17, 1), Z(11, 1), Z(11, 1)}},
        {"scale", [](TPathData& p) { p.Scale(2, -0.5f); },
         {M(2, -1), C(6, 2), C(10, -3), C(14, -1), Z(2, -1), Z(2, -1)}},
        {"quarter turn", [](TPathData& p) { p.ApplyMatrix(TMatrix::rotation(std::numbers::pi / 2)); },
         {M(-2, 1), C(4, 3), C(-6, 5), C(-2, 7), Z(-2, 1), Z(-2, 1)}},
        {"matrix with shift",
         [](TPathData& p) { p.ApplyMatrix(TMatrix::scaling(2, 3) * TMatrix::translation(1, 1)); },
         {M(3, 7), C(7, -11), C(11, 19), C(15, 7), Z(3, 7), Z(3, 7)}},
    };
    for (const Case& c : cases) {
        TPathData p = sample();
        c.op(p);
        p.ClosePath();  // the remembered sub-path start moved as well
        expectPoints(p, c.expected, c.label, 1e-5);
    }
}

TEST(PathDataTransform, BoundsHoldControlPoints)
{
    // An empty path has an all-zero rect. Bounds include control points, so -4 and 6 come from the
    // curve's controls, not its drawn extent.
    EXPECT_EQ(TPathData().GetBounds(), TRectF(0, 0, 0, 0));
    EXPECT_EQ(sample().GetBounds(), TRectF(1, -4, 7, 6));
    TPathData single;
    single.MoveTo({-3, 4});
    EXPECT_EQ(single.GetBounds(), TRectF(-3, 4, -3, 4));
}

// ---------------------------------------------------------------------------------------------
// Round trip and robustness

float randomFiniteSingle(std::mt19937& rng)
{
    for (;;) {
        // Random 32 bits reinterpreted as a float reach every value, subnormals included; NaN and
        // infinities are drawn again.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        if (std::isfinite(f))
            return f;
    }
}

TEST(PathDataRoundTrip, RandomPathsReadBackToTheSamePoints)
{
    // A fixed seed makes every run draw the same paths.
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> drawing(-1000, 1000);
    std::uniform_int_distribution<int> op(0, 7);
    for (int round = 0; round < 500; ++round) {
        const bool anyBits = round % 4 == 0;  // every finite single, subnormals and extremes included
        const auto v = [&] { return anyBits ? randomFiniteSingle(rng) : drawing(rng); };
        TPathData p;
        const int ops = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < ops; ++i) {
            switch (op(rng)) {
            case 0: p.MoveTo({v(), v()}); break;
            case 1: case 2: p.LineTo({v(), v()}); break;
            case 3: p.CurveTo({v(), v()}, {v(), v()}, {v(), v()}); break;
            case 4: p.ClosePath(); break;
            // Arcs and ellipses always take ordinary drawing values, even in the any-bits rounds.
            case 5: p.AddArc({drawing(rng), drawing(rng)}, {drawing(rng), drawing(rng)}, drawing(rng), drawing(rng)); break;
            case 6: p.AddEllipse({drawing(rng), drawing(rng), drawing(rng), drawing(rng)}); break;
            case 7: p.MoveToRel({drawing(rng), drawing(rng)}); break;
            }
        }
        const std::string text = p.Data();
        std::string error;
        const auto back = TPathData::Parse(text, &error);
        ASSERT_TRUE(back.has_value()) << text << ": " << error;
        ASSERT_EQ(back->Count(), p.Count()) << text;
        for (int i = 0; i < p.Count(); ++i) {
            ASSERT_EQ(back->Points(i).Kind, p.Points(i).Kind) << text << " point " << i;
            // Exact: 15 digits hold every single.
            ASSERT_EQ(back->Points(i).Point.x, p.Points(i).Point.x) << text << " point " << i;
            ASSERT_EQ(back->Points(i).Point.y, p.Points(i).Point.y) << text << " point " << i;
        }
        // Writing the read-back path must give the same text.
        EXPECT_EQ(back->Data(), text);
    }
}

// Either the text is refused with a message, or every point is finite and the written form reads
// back to the same text.
void expectSaneOutcome(const std::string& text)
{
    std::string error;
    const auto p = TPathData::Parse(text, &error);
    if (!p) {
        EXPECT_FALSE(error.empty()) << text;
        return;
    }
    for (const TPathPoint& pt : p->points())
        ASSERT_TRUE(std::isfinite(pt.Point.x) && std::isfinite(pt.Point.y)) << text;
    // Whatever was accepted is stored and read back unchanged.
    const auto again = TPathData::Parse(p->Data());
    ASSERT_TRUE(again.has_value()) << text;
    EXPECT_EQ(again->Data(), p->Data()) << text;
}

TEST(PathDataRoundTrip, ArbitraryTextIsAcceptedOrRejectedCleanly)
{
    std::mt19937 rng(7);
    // Repeated characters make digits, dots, commas and minus signs more likely; x is a letter the
    // grammar does not know.
    const std::string alphabet = "MmLlHhVvCcSsQqTtAaZz0123456789011..,,--+eE  \t\nx";
    const std::vector<std::string> valid = {
        "M0,0 L3,0 M3,0 L3,3 ",
        "M35.7818908691406,61.6630401611328 C1.5E-5,2 3,4 5,6 Z ",
        "m1,1 l2,0 z h4v-3 c1,1 2,2 3,3 s4,4 5,5 q1,2 3,4 t5,6 Z",
        "M0,0 a1 1 0 014 4 A10,5 30 1,0 -3e2,.5 H-1e-3",
        "M1e38,-1e38 l-1e38,1e38 A3e38 3e38 45 1 1 3e38,-3e38",
    };

    for (int i = 0; i < 4000; ++i) {
        std::string text(rng() % 48, ' ');
        for (char& ch : text)
            ch = alphabet[rng() % alphabet.size()];
        expectSaneOutcome(text);
    }
    for (const std::string& v : valid) {
        // Every prefix of each valid string, from empty to whole.
        for (size_t n = 0; n <= v.size(); ++n)
            expectSaneOutcome(v.substr(0, n));
        for (int i = 0; i < 400; ++i) {
            std::string mutated = v;
            // One to three random characters are replaced per mutation.
            const int edits = 1 + static_cast<int>(rng() % 3);
            for (int e = 0; e < edits; ++e)
                mutated[rng() % mutated.size()] = alphabet[rng() % alphabet.size()];
            expectSaneOutcome(mutated);
        }
    }
}

}  // namespace
}  // namespace hw

/*
 * Reads an SVG file, gzip-packed or not, into a TSvgDrawing and turns that drawing into THW_Path
 * shapes. readSvgFile loads the bytes. readSvgDrawing parses them with pugixml, gets millimetres
 * per user unit from documentScale, and lets SvgWalker visit every element depth first. The walker
 * keeps a stack of combined transform matrices and stores drawable elements either as outlines in
 * document millimetres or as upright ellipses and texts. Later, TSvgDrawing::shapes checks the
 * drawing's range and estimated size at a given ratio, scales it about a centre and builds the
 * shapes. kMaxSvgBytes, kMaxImportShapes and kMaxImportPoints cap the work at each stage.
 */
#include "exchange/svg_import.h"

// PCRE2 needs the code unit width defined before its header; 8 selects the byte API that the
// std::string_view subjects below use.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <system_error>

#include <pugixml.hpp>

#include "common/number_format.h"
#include "model/hw_path.h"
#include "model/text_layout.h"

namespace hw {

namespace {

// readSvgDrawing uses this before the definition further down.
std::optional<TRectF> spanOf(const TSvgDrawing& d);

// The font size of imported texts, before the import is scaled.
constexpr double kFontSize = 10;

// --- regular expressions ---

// A compiled pattern, matched against whole strings or searched in them.
class Regex {
public:
    // If compilation fails, code_ stays null and match returns nothing, so a bad pattern matches
    // no text. The error code and offset are not read.
    explicit Regex(const char* pattern)
    {
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, 0, &error, &offset,
                              nullptr);
        if (code_)
            pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);  // an interpreter run is only slower
    }
    ~Regex() { pcre2_code_free(code_); }
    // The object owns the compiled pattern, so copying is deleted and the destructor frees it
    // exactly once.
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // The captured groups (group 0 the whole match) of the first match, or nothing. `whole`
    // asks for the match to span the entire text.
    std::optional<std::vector<std::string_view>> match(std::string_view text, bool whole) const
    {
        if (!code_)
            return std::nullopt;
        // Match data sized from the pattern holds the offsets of every group. It is freed below on
        // every path.
        pcre2_match_data* data = pcre2_match_data_create_from_pattern(code_, nullptr);
        // ANCHORED and ENDANCHORED make a whole match start at offset 0 and end at the text's end,
        // so "scale(2,2)x" fails. Without them the first match anywhere is taken.
        const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                                   whole ? PCRE2_ANCHORED | PCRE2_ENDANCHORED : 0, data, nullptr);
        std::optional<std::vector<std::string_view>> groups;
        // A positive rc is the number of leading groups that were set. No match or an error leaves
        // groups empty.
        if (rc > 0) {
            const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
            groups.emplace();
            // A group that took no part in the match becomes an empty view. All views point into
            // `text` and live only as long as the caller's text does.
            for (int i = 0; i < rc; ++i)
                groups->push_back(ovector[2 * i] == PCRE2_UNSET
                                      ? std::string_view()
                                      : text.substr(ovector[2 * i], ovector[2 * i + 1] - ovector[2 * i]));
        }
        pcre2_match_data_free(data);
        return groups;
    }

private:
    pcre2_code* code_ = nullptr;
};

// A number of a transform: no leading '+', no leading '.'.
#define HW_SVG_NUMBER "(-?[0-9]+(?:\\.[0-9]+)?(?:[eE][-+]?[0-9]+)?)"

// The pattern is compiled once, on first use. It is wider than a transform number: it takes a
// leading '+', "5." and ".5". It is searched rather than matched whole, so " 12.5mm" yields
// "12.5".
const Regex& firstNumberPattern()
{
    static const Regex r("[-+]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][-+]?[0-9]+)?");
    return r;
}

// Pairs a pattern with the way parseSvgTransform turns its groups into a matrix.
struct TransformForm {
    enum Kind { Matrix, Translate, Scale, Skew } kind;
    Regex regex;
};

// parseSvgTransform takes the first form that matches the whole text. Matrices are written either
// all with commas or all with spaces. translate and scale need both numbers, so "translate(5)"
// matches nothing. The single character after "skew" is group 1 and the angle is group 2.
const std::array<TransformForm, 5>& transformForms()
{
    static const std::array<TransformForm, 5> forms{{
        {TransformForm::Matrix, Regex("matrix\\(" HW_SVG_NUMBER ",\\s*" HW_SVG_NUMBER ",\\s*" HW_SVG_NUMBER
                                      ",\\s*" HW_SVG_NUMBER ",\\s*" HW_SVG_NUMBER ",\\s*" HW_SVG_NUMBER "\\)")},
        {TransformForm::Matrix, Regex("matrix\\(" HW_SVG_NUMBER "\\s+" HW_SVG_NUMBER "\\s+" HW_SVG_NUMBER
                                      "\\s+" HW_SVG_NUMBER "\\s+" HW_SVG_NUMBER "\\s+" HW_SVG_NUMBER "\\)")},
        {TransformForm::Translate, Regex("translate\\(" HW_SVG_NUMBER ",\\s*" HW_SVG_NUMBER "\\)")},
        {TransformForm::Scale, Regex("scale\\(" HW_SVG_NUMBER ",\\s*" HW_SVG_NUMBER "\\)")},
        {TransformForm::Skew, Regex("skew([A-Za-z0-9_])\\(" HW_SVG_NUMBER "\\)")},
    }};
    return forms;
}

#undef HW_SVG_NUMBER

// --- numbers ---

bool isSpace(char c)
{
    // The XML white space characters plus form feed, tested directly so that no locale takes part.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The number a list of numbers starts with at `pos`, moving `pos` past it; SVG lists separate
// numbers by white space, commas or nothing at all before a sign.
std::optional<double> nextListNumber(std::string_view text, size_t& pos)
{
    // The loop skips any run of separators, so "1,,2" reads as 1 and 2. "10-5" reads as 10 and
    // then -5, because the next call starts at the '-'.
    while (pos < text.size() && (isSpace(text[pos]) || text[pos] == ','))
        ++pos;
    size_t start = pos;
    // from_chars refuses a leading '+', so the sign is stepped over here.
    if (start < text.size() && text[start] == '+')
        ++start;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data() + start, text.data() + text.size(), v);
    // An out-of-range value such as "1e999", a text with no digits, or a non-finite result gives
    // nothing. pos is left unmoved.
    if (ec != std::errc() || end == text.data() + start || !std::isfinite(v))
        return std::nullopt;
    // from_chars also reads "inf" and "nan", which isfinite has turned away above.
    pos = static_cast<size_t>(end - text.data());
    return v;
}

// A length attribute: its leading number, or `fallback` when missing or unreadable.
double attributeNumber(pugi::xml_node node, const char* name, double fallback)
{
    // Only the leading number is read and any unit is dropped, so "12px" gives 12 user units.
    // "abc" gives the fallback.
    const pugi::xml_attribute a = node.attribute(name);
    if (!a)
        return fallback;
    const std::string_view text = a.value();
    size_t pos = 0;
    while (pos < text.size() && isSpace(text[pos]))
        ++pos;
    // nextListNumber would skip a leading comma as a separator, so ",5" is refused here and gives
    // the fallback, not 5.
    if (pos < text.size() && text[pos] == ',')
        return fallback;
    const std::optional<double> v = nextListNumber(text, pos);
    return v ? *v : fallback;
}

// Millimetres per unit of a length's unit; nothing for a unit that says nothing about size
// (a percentage, em) or is unknown. A number without a unit counts as millimetres.
std::optional<double> millimetresPerUnit(std::string_view length)
{
    // The unit is the trailing run of letters and '%', compared without regard to case. "210MM"
    // gives 1, "8.5in" gives 25.4, "100%" gives nothing, and "1e3" has no unit, so it gives 1. px,
    // pt and pc are 1/96, 1/72 and 1/6 inch, and q is a quarter millimetre.
    size_t end = length.size();
    while (end > 0 && isSpace(length[end - 1]))
        --end;
    size_t start = end;
    while (start > 0 && (std::isalpha(static_cast<unsigned char>(length[start - 1])) || length[start - 1] == '%'))
        --start;
    std::string unit(length.substr(start, end - start));
    std::transform(unit.begin(), unit.end(), unit.begin(), [](unsigned char c) { return std::tolower(c); });
    if (unit.empty() || unit == "mm")
        return 1.0;
    if (unit == "cm")
        return 10.0;
    if (unit == "in")
        return 25.4;
    if (unit == "px")
        return 25.4 / 96;
    if (unit == "pt")
        return 25.4 / 72;
    if (unit == "pc")
        return 25.4 / 6;
    if (unit == "q")
        return 0.25;
    return std::nullopt;
}

// --- the walk ---

std::string lineAndColumn(std::string_view text, std::ptrdiff_t offset)
{
    const size_t at = std::min(static_cast<size_t>(std::max<std::ptrdiff_t>(offset, 0)), text.size());
    const std::string_view before = text.substr(0, at);
    const size_t line = static_cast<size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    const size_t lineStart = before.rfind('\n');
    const size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The text of an element and of every element inside it, without leading and trailing space.
std::string textContent(pugi::xml_node element)
{
    // Visits the element's descendants in document order without recursion, joining their text and
    // CDATA, so <text>Hi <tspan>there</tspan></text> gives "Hi there". Comments take no part.
    // Space inside the text is kept as it is.
    std::string text;
    pugi::xml_node n = element.first_child();
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbs until it reaches a node with a next sibling or gets back to the element, so the
        // walk never leaves the element's subtree.
        while (n != element && !n.next_sibling())
            n = n.parent();
        if (n == element)
            break;
        n = n.next_sibling();
    }
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Reads the points as x,y pairs, and a trailing odd number is dropped. A single pair makes only a
// MoveTo, which geometryOf then discards. A polygon with at least one line gets a closing line
// back to its first point.
TPathData pointsOutline(pugi::xml_node element, bool closed)
{
    const std::string_view text = element.attribute("points").value();
    TPathData path;
    size_t pos = 0;
    std::optional<TPointF> first;
    while (true) {
        const std::optional<double> x = nextListNumber(text, pos);
        const std::optional<double> y = x ? nextListNumber(text, pos) : std::nullopt;
        if (!y)
            break;  // the list ends, or is unreadable from here on, as a browser draws it
        const TPointF p(static_cast<float>(*x), static_cast<float>(*y));
        if (!first) {
            path.MoveTo(p);
            first = p;
        } else {
            path.LineTo(p);
        }
    }
    if (closed && path.Count() > 1)
        path.LineTo(*first);
    return path;
}

// A path made only of MoveTo points, such as "M 10 10", draws nothing and is not imported.
bool drawsSomething(const TPathData& path)
{
    return std::any_of(path.points().begin(), path.points().end(), [](const TPathPoint& p) {
        return p.Kind == TPathPointKind::LineTo || p.Kind == TPathPointKind::CurveTo;
    });
}

// Applied after mapping into document millimetres, where a huge input coordinate shows up as
// infinity.
bool finitePoint(TPointF p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}


// Fills a drawing from the elements of a file.
class SvgWalker {
public:
    // drawing and source must outlive the walker. k is the millimetres per user unit from
    // documentScale.
    SvgWalker(TSvgDrawing& drawing, std::string_view source, double k) : drawing_(drawing), source_(source), k_(k) {}

    // Each top-level element gets a fresh group id and a walk of its own. The root's own
    // attributes count only through documentScale.
    Status walkChildrenOf(pugi::xml_node root)
    {
        for (pugi::xml_node child = firstElement(root.first_child()); child;
             child = firstElement(child.next_sibling())) {
            if (Status s = walk(child, drawing_.options.nextId()); !s)
                return s;
        }
        return {};
    }

private:
    // childGroup is the one group id shared by all of this element's children. pushed records
    // whether entering pushed a matrix, so that leaving pops exactly one.
    struct Frame {
        pugi::xml_node element;
        pugi::xml_node child;  // the next child to walk
        int childGroup = 0;
        bool pushed = false;
        bool text = false;  // a text element: everything inside is part of its text
    };

    // Skips text, comments and other nodes that are not elements.
    static pugi::xml_node firstElement(pugi::xml_node n)
    {
        while (n && n.type() != pugi::node_element)
            n = n.next_sibling();
        return n;
    }

    // Depth first without recursion: a file may nest elements as deep as it likes.
    Status walk(pugi::xml_node top, int group)
    {
        // Each round either enters the frame's next child or, once the children run out, undoes
        // what entering did and drops the frame. On failure the walk stops at once and
        // walkChildrenOf passes the failure up.
        std::vector<Frame> stack;
        if (Status s = enter(top, group, stack); !s)
            return s;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            const pugi::xml_node child = frame.child;
            if (!child) {
                if (frame.pushed)
                    matrices_.pop_back();
                if (frame.text)
                    --openTexts_;
                stack.pop_back();
                continue;
            }
            // The cursor is moved on before enter, because enter's push_back can reallocate the
            // stack and leave `frame` dangling. `frame` is not touched after that.
            frame.child = firstElement(child.next_sibling());
            if (Status s = enter(child, frame.childGroup, stack); !s)
                return s;
        }
        return {};
    }

    // The transform is pushed before geometryOf, so an element's own transform applies to its
    // geometry. openTexts_ is raised after geometryOf, so the outer text itself is taken while
    // texts nested in it are not.
    Status enter(pugi::xml_node element, int group, std::vector<Frame>& stack)
    {
        bool pushed = false;
        if (const pugi::xml_attribute t = element.attribute("transform")) {
            const std::optional<TMatrix> m = parseSvgTransform(t.value());
            // An unreadable transform only warns, if a warn callback is set. The element is still
            // imported, with that transform taken as identity.
            if (!m && drawing_.options.warn)
                drawing_.options.warn(say("SVGInvalidTransform", {t.value()}));
            // Inner transforms apply first.
            matrices_.push_back(m.value_or(TMatrix::identity()) * current());
            pushed = true;
        }
        if (Status s = geometryOf(element, group); !s)
            return s;
        const bool text = std::string_view(element.name()) == "text";
        if (text)
            ++openTexts_;
        // A group id is drawn for every element entered, including leaves that have no children.
        stack.push_back({element, firstElement(element.first_child()), drawing_.options.nextId(), pushed, text});
        return {};
    }

    // The file's user units to document millimetres.
    TMatrix current() const { return matrices_.empty() ? TMatrix::identity() : matrices_.back(); }
    // The file's width and viewBox scale come last. For example, width "210mm" with a viewBox 840
    // wide gives k = 0.25, so 840 units become 210 mm.
    TMatrix toDocument() const { return current() * TMatrix::scaling(k_, k_); }

    // Path data that fails to parse fails the whole import, with the element's place in source_
    // (the parsed text) and the parser's message. Other elements, such as g, draw nothing
    // themselves, but their children are still walked.
    Status geometryOf(pugi::xml_node e, int group)
    {
        const std::string_view name = e.name();
        TPathData path;
        if (name == "path") {
            const pugi::xml_attribute d = e.attribute("d");
            if (!d)
                return {};
            std::string error;
            std::optional<TPathData> parsed = TPathData::Parse(d.value(), &error);
            if (!parsed)
                return Failure{say("SVGBadPathData", {lineAndColumn(source_, e.offset_debug()), error})};
            path = std::move(*parsed);
        } else if (name == "line") {
            path.MoveTo(point(attributeNumber(e, "x1", 0), attributeNumber(e, "y1", 0)));
            path.LineTo(point(attributeNumber(e, "x2", 0), attributeNumber(e, "y2", 0)));
        } else if (name == "rect") {
            const double x = attributeNumber(e, "x", 0);
            const double y = attributeNumber(e, "y", 0);
            const double w = attributeNumber(e, "width", 0);
            const double h = attributeNumber(e, "height", 0);
            // Zero, negative or missing sizes are skipped. Corner radii are not read, so the
            // corners are always sharp.
            if (!(w > 0 && h > 0))
                return {};  // drawn by nobody
            path.MoveTo(point(x, y));
            path.LineTo(point(x + w, y));
            path.LineTo(point(x + w, y + h));
            path.LineTo(point(x, y + h));
            path.LineTo(point(x, y));
        } else if (name == "polygon" || name == "polyline") {
            path = pointsOutline(e, name == "polygon");
        } else if (name == "circle" || name == "ellipse") {
            // A circle without r gets radius 1. An ellipse without rx or ry gets 0 and is then
            // skipped by addEllipse.
            const double rx = name == "circle" ? attributeNumber(e, "r", 1) : attributeNumber(e, "rx", 0);
            const double ry = name == "circle" ? rx : attributeNumber(e, "ry", 0);
            return addEllipse(point(attributeNumber(e, "cx", 0), attributeNumber(e, "cy", 0)), rx, ry, group);
        } else if (name == "text") {
            // A text inside a text is part of the outer one's content, which holds its letters
            // already; taking it again would also read every nested level's letters once per
            // level above it.
            return openTexts_ > 0 ? Status() : addText(e, group);
        } else {
            return {};
        }
        if (!drawsSomething(path))
            return {};
        return addOutline(std::move(path), group);
    }

    std::string say(std::string_view key, const std::vector<std::string>& args = {}) const
    {
        return translatedPhrase(drawing_.options.translate, key, args);
    }

    static TPointF point(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

    // A single non-finite point fails the whole import rather than dropping this outline.
    Status addOutline(TPathData path, int group)
    {
        path.ApplyMatrix(toDocument());
        for (const TPathPoint& p : path.points())
            if (!finitePoint(p.Point))
                return Failure{say("SVGNumbersTooLarge")};
        drawing_.outlines.push_back({std::move(path), group});
        return {};
    }

    // When the matrix has no turning or shearing terms, the ellipse stays upright and its radii
    // scale by |m11| and |m22|. For example, rx 5 and ry 5 under scale(2,3) with k = 1 give 10 and
    // 15.
    Status addEllipse(TPointF centre, double rx, double ry, int group)
    {
        if (!(rx > 0 && ry > 0))
            return {};  // drawn by nobody
        const TMatrix m = toDocument();
        if (m.m12 == 0 && m.m21 == 0) {
            const TSvgDrawing::Ellipse e{m.map(centre), rx * std::fabs(m.m11), ry * std::fabs(m.m22), group};
            // The radii must stay below kSingleMax because shapes later casts 2 * r * ratio to
            // float.
            if (!finitePoint(e.centre) || !(e.rx < kSingleMax && e.ry < kSingleMax))
                return Failure{say("SVGNumbersTooLarge")};
            drawing_.figures.emplace_back(e);
            return {};
        }
        // Turned or sheared, it is no longer an upright ellipse: its outline goes with the others.
        TPathData path;
        // The box is built in user units and mapped by addOutline, so the transform bends it as a
        // whole.
        path.AddEllipse(TRectF(static_cast<float>(centre.x - rx), static_cast<float>(centre.y - ry),
                               static_cast<float>(centre.x + rx), static_cast<float>(centre.y + ry)));
        return addOutline(std::move(path), group);
    }

    // Text that is empty or only space is dropped. Only the start point goes through the
    // transforms. The letters are later set upright at kFontSize times the import ratio.
    Status addText(pugi::xml_node e, int group)
    {
        std::string text = textContent(e);
        if (text.empty())
            return {};
        const TPointF start = toDocument().map(point(attributeNumber(e, "x", 0), attributeNumber(e, "y", 0)));
        if (!finitePoint(start))
            return Failure{say("SVGNumbersTooLarge")};
        // Its letters become outlines like any other, and count against the same limits: a few
        // hundred kilobytes of letters would otherwise be set into gigabytes of glyphs.
        const std::size_t points = glyphPoints(text);
        // The count is kept with the figure, so estimatedSize does not lay the text out again.
        textPoints_ += points;
        if (++texts_ > kMaxImportShapes || textPoints_ > kMaxImportPoints)
            return Failure{say("SVGTooDetailed")};
        drawing_.figures.emplace_back(TSvgDrawing::Text{std::move(text), start, group, points});
        return {};
    }

    // The outline points of the text's glyphs, each character's outline set once.
    std::size_t glyphPoints(std::string_view text)
    {
        const TextLayout* layout = drawing_.options.textLayout;
        if (!layout)
            return 0;
        std::size_t points = 0;
        for (const std::string_view ch : splitCharacters(text)) {
            auto known = glyphPoints_.find(ch);
            if (known == glyphPoints_.end()) {
                const auto count = static_cast<std::size_t>(
                    layout->outline(ch, drawing_.options.fontFamily, static_cast<float>(kFontSize)).Count());
                known = glyphPoints_.emplace(std::string(ch), count).first;
            }
            points += known->second;
        }
        return points;
    }

    static constexpr double kSingleMax = 3.0e38;

    TSvgDrawing& drawing_;
    std::string_view source_;
    double k_;
    std::vector<TMatrix> matrices_;  // each already combined with the ones around it
    int openTexts_ = 0;              // text elements the walk is inside
    // Texts taken so far, checked against kMaxImportShapes.
    std::size_t texts_ = 0;
    // Glyph points summed over all texts, checked against kMaxImportPoints.
    std::size_t textPoints_ = 0;
    // std::less<> lets the cache be searched by string_view without building a string.
    std::map<std::string, std::size_t, std::less<>> glyphPoints_;
};

// Millimetres per user unit from the root's width and viewBox; 1 when they do not say.
Result<double> documentScale(pugi::xml_node root, const TTranslate& translate)
{
    // A root that is not svg, or one without a viewBox, keeps user units as millimetres. The
    // viewBox must have a readable third item even when width is missing. For example, width
    // "8.5in" with a viewBox 816 wide gives 8.5 * 25.4 / 816 ≈ 0.2646.
    if (std::strcmp(root.name(), "svg") != 0)
        return 1.0;
    const std::string width = root.attribute("width").value();
    const pugi::xml_attribute viewBox = root.attribute("viewBox");
    if (!viewBox)
        return 1.0;
    const std::string_view box = viewBox.value();
    std::vector<std::string_view> items;
    size_t pos = 0;
    // Splits the viewBox into items separated by any run of spaces and commas.
    while (pos < box.size()) {
        while (pos < box.size() && (isSpace(box[pos]) || box[pos] == ','))
            ++pos;
        const size_t start = pos;
        while (pos < box.size() && !isSpace(box[pos]) && box[pos] != ',')
            ++pos;
        if (pos > start)
            items.push_back(box.substr(start, pos - start));
    }
    const std::optional<double> boxWidth = items.size() >= 3 ? parseDouble(items[2]) : std::nullopt;
    if (!boxWidth)
        return Failure{translatedPhrase(translate, "SVGViewBoxNoWidth", {std::string(box)})};
    if (width.empty())
        return 1.0;
    if (*boxWidth <= 0)
        return Failure{translatedPhrase(translate, "SVGViewBoxNoPositiveWidth", {std::string(box)})};
    const std::optional<double> perUnit = millimetresPerUnit(width);
    if (!perUnit)
        return 1.0;  // a size relative to the window: the user units are taken as millimetres
    // "210mm" gives 210. A width with no number reads as 0 and fails here.
    const double w = parseFirstNumber(width);
    if (!(w > 0))
        return Failure{translatedPhrase(translate, "SVGWidthNotPositive", {width})};
    return w * *perUnit / *boxWidth;
}

// Adding 16 to MAX_WBITS makes zlib expect a gzip header and trailer. inflate stops at the end of
// the first gzip member.
Result<std::string> gunzip(const std::string& packed, const TTranslate& translate)
{
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return Failure{translatedPhrase(translate, "SVGCannotUnpack")};
    std::string out;
    std::array<char, 1 << 16> chunk{};
    // zlib's input pointer is not const, but inflate only reads through it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            return Failure{translatedPhrase(translate, "SVGCompressedDamaged")};
        }
        // Appends only the bytes written in this round.
        out.append(chunk.data(), chunk.size() - z.avail_out);
        // The cap on plain files also applies to unpacked output, so a small packed file cannot
        // grow past it.
        if (out.size() > kMaxSvgBytes) {
            inflateEnd(&z);
            return Failure{translatedPhrase(translate, "SVGUnpackedTooLarge")};
        }
        // All input used, output room left and no stream end means the data stops short. It is
        // reported as ending early rather than left for inflate to report as damaged on the next
        // call.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            inflateEnd(&z);
            return Failure{translatedPhrase(translate, "SVGCompressedEndsEarly")};
        }
    }
    inflateEnd(&z);
    return out;
}

}  // namespace

// Searches anywhere in the text: "  12.5mm" gives 12.5, and "abc" gives 0, so 0 also stands for no
// number.
double parseFirstNumber(std::string_view text)
{
    const auto groups = firstNumberPattern().match(text, false);
    if (!groups)
        return 0;
    const std::optional<double> v = parseDouble((*groups)[0]);
    return v.value_or(0);
}

// The whole text must be exactly one form. A list of several transforms, or surrounding space,
// gives nothing.
std::optional<TMatrix> parseSvgTransform(std::string_view text)
{
    for (const TransformForm& form : transformForms()) {
        const auto g = form.regex.match(text, true);
        if (!g)
            continue;
        const auto n = [&g](size_t i) { return parseDouble((*g)[i]); };
        TMatrix m;
        switch (form.kind) {
        case TransformForm::Matrix: {
            std::array<double, 6> v{};
            for (size_t i = 0; i < 6; ++i) {
                const std::optional<double> x = n(i + 1);
                if (!x)
                    return std::nullopt;
                v[i] = *x;
            }
            // SVG's a to f, with e and f as the translation row.
            m.m11 = v[0], m.m12 = v[1], m.m21 = v[2], m.m22 = v[3], m.m31 = v[4], m.m32 = v[5];
            return m;
        }
        case TransformForm::Translate:
        case TransformForm::Scale: {
            const std::optional<double> a = n(1);
            const std::optional<double> b = n(2);
            if (!a || !b)
                return std::nullopt;
            return form.kind == TransformForm::Translate ? TMatrix::translation(*a, *b) : TMatrix::scaling(*a, *b);
        }
        case TransformForm::Skew: {
            const std::optional<double> degrees = n(2);
            if (!degrees)
                return std::nullopt;
            const double t = std::tan(*degrees * std::numbers::pi / 180);
            if (!std::isfinite(t))
                return std::nullopt;
            // skewX(30) puts tan 30° ≈ 0.577 in m21, so x' = x + 0.577 y. Any other character sets
            // m12 instead.
            if ((*g)[1] == "x" || (*g)[1] == "X")
                m.m21 = t;
            else
                m.m12 = t;
            return m;
        }
        }
    }
    return std::nullopt;
}

// The size is checked before reading, so an oversized file is refused unread. A file shorter than
// its reported size fails the read.
Result<std::string> readSvgFile(const std::filesystem::path& file, const TTranslate& translate)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec)
        return Failure{translatedPhrase(translate, "SVGFileUnreadableBecause", {file.string(), ec.message()})};
    if (size > kMaxSvgBytes)
        return Failure{translatedPhrase(translate, "SVGFileTooLarge", {file.string()})};
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size)))
        return Failure{translatedPhrase(translate, "SVGFileUnreadable", {file.string()})};
    // A file starting with these two bytes is unpacked as gzip, whatever its name.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f && static_cast<unsigned char>(bytes[1]) == 0x8b)
        return gunzip(bytes, translate);
    return bytes;
}

// text is owned here for the whole walk, because the walker's source_ and the error positions
// point into it. The steps run in order: parse, root, scale, walk, bounds.
Result<TSvgDrawing> readSvgDrawing(std::string text, const TSvgImportOptions& options)
{
    pugi::xml_document doc;
    // Only the five predefined entities and character references are expanded; a DOCTYPE is
    // skipped, so entity bombs and external entities never come into play.
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!parsed)
        return Failure{translatedPhrase(options.translate, "SVGNotWellFormed",
                                        {parsed.description(), lineAndColumn(text, parsed.offset)})};
    const pugi::xml_node root = doc.document_element();
    if (!root)
        return Failure{translatedPhrase(options.translate, "SVGNoDrawing")};
    const Result<double> k = documentScale(root, options.translate);
    if (!k)
        return Failure{k.error()};

    TSvgDrawing drawing;
    drawing.options = options;
    SvgWalker walker(drawing, text, *k);
    if (Status s = walker.walkChildrenOf(root); !s)
        return Failure{s.error()};
    // The bounds are computed once, in document millimetres at ratio 1. checkRange and scaleCentre
    // both use them.
    drawing.bounds = spanOf(drawing);
    return drawing;
}

Result<std::vector<std::unique_ptr<THW_Path>>> svgToShapes(std::string text, const TSvgImportOptions& options)
{
    const Result<TSvgDrawing> drawing = readSvgDrawing(std::move(text), options);
    if (!drawing)
        return Failure{drawing.error()};
    // Ratio 1 about the origin: nothing is scaled, but the range and size checks still apply.
    return drawing->shapes(1, {0, 0});
}

namespace {

// Used by spanOf to measure a text and by shapes to build it, so the bounds match the built text
// at ratio 1. Without a text layout, TNoGlyphs is used.
std::unique_ptr<THW_Path> textShape(const TSvgImportOptions& options, const TSvgDrawing::Text& t, TPointF start,
                                    double fontSize)
{
    static const TNoGlyphs noGlyphs;
    std::unique_ptr<THW_Path> shape = options.newShape();
    shape->drawTextPath(options.textLayout ? *options.textLayout : noGlyphs, t.text, start,
                        static_cast<float>(fontSize), 0, options.fontFamily, 0, 1);
    shape->FStartPt = start;
    shape->FGroupID = t.group;
    return shape;
}

// GetCenter is called before the shape is returned, and scaleCentre reads FCenter from such a
// shape.
std::unique_ptr<THW_Path> outlineShape(const TSvgImportOptions& options, TPathData path, int group)
{
    std::unique_ptr<THW_Path> shape = options.newShape();
    shape->FShapeType = TShapeKind::Other;
    shape->FData = std::move(path);
    shape->FGroupID = group;
    shape->GetCenter();
    return shape;
}

// The union of the ellipse boxes, the texts' laid-out boundaries and the outlines' drawn bounds.
// It is nothing when nothing was imported.
std::optional<TRectF> spanOf(const TSvgDrawing& d)
{
    std::optional<TRectF> all;
    const auto add = [&all](const TRectF& r) { all = all ? all->united(r) : r; };
    for (const auto& figure : d.figures) {
        if (const auto* e = std::get_if<TSvgDrawing::Ellipse>(&figure)) {
            const TPointF half(static_cast<float>(e->rx), static_cast<float>(e->ry));
            add(TRectF(e->centre - half, e->centre + half));
        } else {
            const auto& t = std::get<TSvgDrawing::Text>(figure);
            add(textShape(d.options, t, t.start, kFontSize)->boundary());
        }
    }
    for (const TSvgDrawing::Outline& o : d.outlines)
        add(o.path.GetDrawnBounds());
    return all;
}

}  // namespace

// A single unsplit outline scales about its shape's centre. Anything else scales about the middle
// of the bounds, or of an empty rectangle when there are none.
TPointF TSvgDrawing::scaleCentre() const
{
    if (!options.split && figures.empty() && outlines.size() == 1)
        return outlineShape(options, outlines.front().path, 0)->FCenter;
    return bounds.value_or(TRectF()).center();
}

namespace {

// Lines and curves are drawn as pieces of about this length (millimetres), up to a million a curve.
constexpr double kPieceLength = 0.3;
// 1 << 20 is 1,048,576 pieces.
constexpr double kMaxPiecesPerCurve = 1 << 20;

// A 3 mm curve gives 3 / 0.3 + 2 = 12 pieces.
double curvePieces(double length)
{
    return std::min(kMaxPiecesPerCurve, length / kPieceLength) + 2;
}

}  // namespace

// An estimate kept in doubles, so a huge ratio cannot overflow a count. An ellipse with rx 5 and
// ry 3 at ratio 1 gives 4 * (10 / 0.3 + 2) ≈ 141 points.
TSvgDrawing::Size TSvgDrawing::estimatedSize(double ratio) const
{
    Size size;
    size.shapes = static_cast<double>(figures.size());
    for (const auto& figure : figures) {
        if (const auto* e = std::get_if<Ellipse>(&figure))
            size.points += 4 * curvePieces(std::max(e->rx, e->ry) * ratio * 2);  // a quarter is shorter than 2 r
        else
            size.points += static_cast<double>(std::get<Text>(figure).points);
    }
    for (const Outline& o : outlines) {
        const auto& p = o.path.points();
        // Without splitting, an outline stays one shape with its points as they are.
        if (!options.split) {
            size.points += static_cast<double>(p.size());  // kept as drawn, curves and all
            size.shapes += 1;
            continue;
        }
        // When split, each line or close counts as a shape. A curve's three points, two controls
        // and an end, count as one shape, and i then skips past them.
        for (size_t i = 0; i < p.size(); ++i) {
            if (p[i].Kind == TPathPointKind::LineTo || p[i].Kind == TPathPointKind::Close)
                size.shapes += 1;
            // A curve at the start, or with fewer than three points left, is counted like a line.
            if (p[i].Kind != TPathPointKind::CurveTo || i == 0 || i + 2 >= p.size()) {
                size.points += 2;
                continue;
            }
            // A curve is no longer than the polygon of its control points.
            double length = 0;
            // Sums the three sides from the previous point through both controls to the end. From
            // (0,0) via (0,3) and (3,3) to (3,0) that is 9, giving 32 points at ratio 1.
            for (size_t k = i - 1; k < i + 2; ++k)
                length += (p[k + 1].Point - p[k].Point).length();
            size.points += curvePieces(length * ratio);
            size.shapes += 1;
            i += 2;
        }
    }
    return size;
}

Status TSvgDrawing::checkRange(double ratio, TPointF centre) const
{
    const std::optional<TRectF>& b = bounds;
    if (!b)
        return {};
    // Each edge is scaled about the centre. A right edge at 100 with centre 0 and ratio 3 lands at
    // 300, which must lie within kFarthestImport.
    const auto near = [&](float v, float c) { return std::fabs(c + (double(v) - c) * ratio) <= kFarthestImport; };
    if (near(b->Left, centre.x) && near(b->Right, centre.x) && near(b->Top, centre.y) && near(b->Bottom, centre.y))
        return {};
    return Failure{translatedPhrase(options.translate, "SVGTooFarOut")};
}

Result<std::vector<std::unique_ptr<THW_Path>>> TSvgDrawing::shapes(double ratio, TPointF centre) const
{
    if (Status s = checkRange(ratio, centre); !s)
        return Failure{s.error()};
    // Refused before any shape is built, so an oversized request costs only the estimate.
    if (const Size size = estimatedSize(ratio); size.points > static_cast<double>(kMaxImportPoints) ||
                                                 size.shapes > static_cast<double>(kMaxImportShapes))
        return Failure{translatedPhrase(options.translate, "SVGTooDetailed")};
    // Moves the centre to the origin, scales, and moves it back. Under the row-vector convention
    // the matrices apply from left to right.
    const TMatrix scaling = TMatrix::translation(-centre.x, -centre.y) * TMatrix::scaling(ratio, ratio) *
                            TMatrix::translation(centre.x, centre.y);
    std::vector<std::unique_ptr<THW_Path>> shapes;
    for (const auto& figure : figures) {
        if (const auto* e = std::get_if<Ellipse>(&figure)) {
            std::unique_ptr<THW_Path> shape = options.newShape();
            // Ellipse shapes take diameters, hence twice the radius.
            shape->drawEllipsePath(scaling.map(e->centre), static_cast<float>(2 * e->rx * ratio),
                                   static_cast<float>(2 * e->ry * ratio));
            shape->FGroupID = e->group;
            shapes.push_back(std::move(shape));
        } else {
            const Text& t = std::get<Text>(figure);
            shapes.push_back(textShape(options, t, scaling.map(t.start), kFontSize * ratio));
        }
    }
    for (const Outline& o : outlines) {
        TPathData path = o.path;
        // At ratio 1 the scaling is identity, so the copy is used as it is.
        if (ratio != 1)
            path.ApplyMatrix(scaling);
        if (options.split)
            splitPathIntoShapes(path, shapes, 1, o.group, options.newShape);
        else
            shapes.push_back(outlineShape(options, std::move(path), o.group));
    }
    // The bounds only estimate a text's glyphs: the shapes as made have the last word.
    for (const auto& shape : shapes)
        if (!shapeWithinRange(*shape, kFarthestImport))
            return Failure{translatedPhrase(options.translate, "SVGTooFarOut")};
    return shapes;
}

// Every path point and every stored point, width and height must lie within ±limit.
bool shapeWithinRange(const THW_Path& shape, double limit)
{
    const auto within = [limit](TPointF p) { return std::fabs(p.x) <= limit && std::fabs(p.y) <= limit; };
    for (const TPathPoint& p : shape.FData.points())
        if (!within(p.Point))
            return false;
    return within(shape.FStartPt) && within(shape.FEndPt) && within(shape.FCenter) && within(shape.FBezierCp1) &&
           within(shape.FBezierCp2) && std::fabs(shape.FWidth) <= limit && std::fabs(shape.FHeight) <= limit;
}

}  // namespace hw

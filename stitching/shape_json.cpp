/*
 * Converts shape records to and from JSON shape objects, driven by the saved-field table: each
 * field has a key, a member and a rule. toJson builds a Json object, and TShapeTextWriter writes
 * the same values straight to text in the table's order; both skip the fields isFieldWritten
 * rejects. Reading first gathers each key's value into a slot array indexed by the table, either
 * from a Json object or from a TShapeMembers the caller filled through slot. loadFromSlots then
 * checks the required keys and converts every field. The pricking iron is read apart by
 * readStoredIron and handed in as `pr`.
 */
#include "stitching/shape_json.h"

#include <array>
#include <bit>
#include <charconv>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "common/alpha_color.h"
#include "common/guid.h"
#include "common/json_values.h"
#include "common/number_format.h"
#include "common/stroke_dash.h"
#include "model/hw_path.h"
#include "model/hw_path_fields.h"
#include "stitching/pricking_iron.h"

namespace hw {

namespace {

using Slots = std::array<const Json*, kSavedFieldCount>;

// Index of "pr" in the key table, found at compile time; the static_assert stops the build if the
// key is ever dropped from the table.
constexpr int kPr = [] {
    for (std::size_t i = 0; i < kSavedFieldKeys.size(); ++i)
        if (kSavedFieldKeys[i] == "pr")
            return static_cast<int>(i);
    return -1;
}();
static_assert(kPr >= 0);

int keyIndex(std::string_view name)
{
    // Built once, on the first call. If the table held a key twice, the later index would win,
    // because map[...] overwrites.
    static const std::unordered_map<std::string_view, int> index = [] {
        std::unordered_map<std::string_view, int> map;
        for (std::size_t i = 0; i < kSavedFieldKeys.size(); ++i)
            map[kSavedFieldKeys[i]] = static_cast<int>(i);
        return map;
    }();
    const auto it = index.find(name);
    // -1 marks a key outside the table; the readers ignore such keys.
    return it == index.end() ? -1 : it->second;
}

// Keys are written once each, so they are appended without the map's search for an existing key.
void put(Json& object, std::string_view key, Json value)
{
    // Goes through to the object's underlying container so that emplace_back appends in call
    // order. Each key must be passed only once: a repeated key would be stored a second time
    // rather than replacing the first.
    auto& members = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
    members.emplace_back(std::string(key), std::move(value));
}

// The value of one field as the shape object holds it.
Json toValue(int v, const TFieldRule&)
{
    return intString(v);
}
Json toValue(float v, const TFieldRule& rule)
{
    // fifteenDigits picks the 15-significant-digit text; every other float goes through
    // floatString.
    return rule.fifteenDigits ? Json(formatGeneral15(v)) : floatString(v);
}
Json toValue(bool v, const TFieldRule&)
{
    return boolString(v);
}
Json toValue(TPointF v, const TFieldRule&)
{
    return pointArray(v);
}
Json toValue(TAlphaColor v, const TFieldRule&)
{
    return colorToText(v);
}
Json toValue(TStrokeDash v, const TFieldRule&)
{
    return std::string(strokeDashToText(v));
}
Json toValue(TShapeKind v, const TFieldRule&)
{
    return std::string(shapeKindText(v));
}
Json toValue(const TPathData& v, const TFieldRule&)
{
    return v.Data();
}
Json toValue(const std::string& v, const TFieldRule&)
{
    return v;
}
Json toValue(const TGUID& v, const TFieldRule&)
{
    return v.toString();
}
Json toValue(const std::shared_ptr<TPrickingIron>& v, const TFieldRule&)
{
    // Dereferences v, so the iron must be non-null when this field is written.
    return v->toJsonObjectMinimal();
}

// One field read back; nothing for a value that does not convert.
std::optional<int> fromValue(const Json& v, int*)
{
    return readInt(v);
}
std::optional<float> fromValue(const Json& v, float*)
{
    return readFloat(v);
}
std::optional<bool> fromValue(const Json& v, bool*)
{
    return readBool(v);
}
std::optional<TPointF> fromValue(const Json& v, TPointF*)
{
    return readPoint(v);
}
// The values written as text: nothing for a value that is no string or does not read.
template <class Read>
auto fromText(const Json& v, Read read) -> decltype(read(std::string_view()))
{
    // A number or array where text is expected yields nothing, which the loader reports as
    // Invalid.
    if (!v.is_string())
        return std::nullopt;
    return read(v.get_ref<const std::string&>());
}
std::optional<TAlphaColor> fromValue(const Json& v, TAlphaColor*)
{
    return fromText(v, textToColor);
}
std::optional<TStrokeDash> fromValue(const Json& v, TStrokeDash*)
{
    return fromText(v, textToStrokeDash);
}
std::optional<TShapeKind> fromValue(const Json& v, TShapeKind*)
{
    return fromText(v, shapeKindFromText);
}
std::optional<TPathData> fromValue(const Json& v, TPathData*)
{
    return fromText(v, [](std::string_view text) { return TPathData::Parse(text); });
}
std::optional<std::string> fromValue(const Json& v, std::string*)
{
    // Any string is accepted as it stands.
    return fromText(v, [](std::string_view text) { return std::optional<std::string>(text); });
}
std::optional<TGUID> fromValue(const Json& v, TGUID*)
{
    return fromText(v, TGUID::parse);
}

}  // namespace

std::string_view shapeKindText(TShapeKind kind)
{
    switch (kind) {
    case TShapeKind::Line:
        return "LINE";
    case TShapeKind::Bezier:
        return "BEZIER";
    case TShapeKind::Arc:
        return "ARC";
    case TShapeKind::Ellipse:
        return "ELLIPSE";
    case TShapeKind::Dot:
        return "DOT";
    case TShapeKind::Hole:
        // Hole alone is written under a name that differs from its enumerator.
        return "S_HOLE";
    case TShapeKind::Text:
        return "TEXT";
    case TShapeKind::Other:
        return "OTHER";
    }
    // Reached only for a value outside the listed enumerators.
    return "OTHER";
}

std::optional<TShapeKind> shapeKindFromText(std::string_view text)
{
    // Linear, case-sensitive match over the eight kinds: "S_HOLE" gives Hole, while "HOLE" or
    // "line" give nothing.
    for (TShapeKind kind : {TShapeKind::Line, TShapeKind::Bezier, TShapeKind::Arc, TShapeKind::Ellipse,
                            TShapeKind::Dot, TShapeKind::Hole, TShapeKind::Text, TShapeKind::Other})
        if (shapeKindText(kind) == text)
            return kind;
    return std::nullopt;
}

Json toJson(const THW_Path& s)
{
    Json jo = Json::object();
    // Reserving the full field count means the appends made by put never reallocate.
    jo.get_ref<Json::object_t&>().reserve(kSavedFieldCount);
    // Keys come out in the field table's order, not in alphabetical order.
    forEachSavedField([&](const auto& field) {
        if (isFieldWritten(field, s))
            put(jo, field.key, toValue(s.*field.member, field.rule));
    });
    return jo;
}

namespace {

// The keys as the text holds them, with their colons: written a few million times a save.
const std::array<std::string, kSavedFieldCount>& quotedKeys()
{
    // Each key is JSON-quoted and followed by a colon, so key pr becomes "pr": ready to copy out.
    static const auto keys = [] {
        std::array<std::string, kSavedFieldCount> texts;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            appendJsonString(texts[i], kSavedFieldKeys[i]);
            texts[i] += ':';
        }
        return texts;
    }();
    return keys;
}

// A value that is a number text in quotes, made in place: `write(char*)` returns its end.
template <class Write>
void writeQuoted(TJsonTextWriter& out, Write write)
{
    // Room for the two quotes around at most kMaxNumberText characters; `write` must stay within
    // that.
    char text[kMaxNumberText + 2];
    text[0] = '"';
    char* end = write(text + 1);
    *end++ = '"';
    out.valueText(std::string_view(text, static_cast<std::size_t>(end - text)));
}

}  // namespace

void TShapeTextWriter::write(const THW_Path& s)
{
    const auto& keys = quotedKeys();
    // `i` advances for every field, written or skipped, so keys[i] stays aligned with the key
    // table; forEachSavedField must visit the fields in that same order.
    std::size_t i = 0;
    out_.beginObject();
    forEachSavedField([&](const auto& field) {
        if (isFieldWritten(field, s)) {
            out_.keyText(keys[i]);
            writeValue(s.*field.member, field.rule);
        }
        ++i;
    });
    out_.endObject();
}

// Each as toValue above makes it.
void TShapeTextWriter::writeValue(int v, const TFieldRule&)
{
    writeQuoted(out_, [v](char* text) { return std::to_chars(text, text + kMaxNumberText, v).ptr; });
}

void TShapeTextWriter::writeValue(float v, const TFieldRule& rule)
{
    if (rule.fifteenDigits)
        writeQuoted(out_, [v](char* text) { return writeGeneral(text, v, 15); });
    else
        writeQuoted(out_, [v](char* text) { return writeFloat17(text, v); });
}

void TShapeTextWriter::writeValue(bool v, const TFieldRule&)
{
    out_.string(formatBool(v));
}

void TShapeTextWriter::writeValue(TPointF v, const TFieldRule&)
{
    // Two numbers plus '[', ',' and ']', hence the 3 extra characters.
    char text[2 * kMaxNumberText + 3];
    char* end = text;
    *end++ = '[';
    end = writeJsonNumber(end, static_cast<double>(v.x));
    *end++ = ',';
    end = writeJsonNumber(end, static_cast<double>(v.y));
    *end++ = ']';
    out_.valueText(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void TShapeTextWriter::writeValue(TAlphaColor v, const TFieldRule&)
{
    out_.string(colorToText(v));
}

void TShapeTextWriter::writeValue(TStrokeDash v, const TFieldRule&)
{
    out_.string(strokeDashToText(v));
}

void TShapeTextWriter::writeValue(TShapeKind v, const TFieldRule&)
{
    out_.string(shapeKindText(v));
}

void TShapeTextWriter::writeValue(const TPathData& v, const TFieldRule&)
{
    out_.plainStringFrom([&v](std::string& text) { v.appendData(text); });
}

void TShapeTextWriter::writeValue(const std::string& v, const TFieldRule&)
{
    out_.string(v);
}

void TShapeTextWriter::writeValue(const TGUID& v, const TFieldRule&)
{
    out_.string(v.toString());
}

void TShapeTextWriter::writeValue(const std::shared_ptr<TPrickingIron>& v, const TFieldRule&)
{
    // The iron's object is its blade and pitch: holes of one iron share one text.
    constexpr std::size_t kKeptIrons = 64;
    // Pitches are compared by bit pattern, so a match is exact: 0.0f and -0.0f are different
    // irons, and a NaN pitch matches itself.
    const auto pitchBits = std::bit_cast<std::uint32_t>(v->FPitch);
    for (const IronText& iron : irons_) {
        if (iron.pitchBits == pitchBits && iron.bladeType == v->FBladeType) {
            out_.valueText(iron.text);
            return;
        }
    }
    std::string text = toJsonText(v->toJsonObjectMinimal());
    out_.valueText(text);
    // irons_ lives as long as the writer, across write calls. Past 64 distinct irons, new ones are
    // still written correctly but are built afresh each time.
    if (irons_.size() < kKeptIrons)
        irons_.push_back({v->FBladeType, pitchBits, std::move(text)});
}

namespace {

TShapeKeyError keyError(TShapeKeyError::Kind kind, std::string_view key)
{
    return {kind, std::string(key)};
}

// Required keys must all be there before any value is looked at; absent optional keys mean
// their defaults, whatever the record held before; values that do not convert fail and name
// their key.
bool loadFromSlots(THW_Path& s, const Slots& slots, std::shared_ptr<TPrickingIron> pr, TShapeKeyError* error)
{
    // Every required key is checked before any value, so a missing key is reported even when an
    // earlier value is also invalid.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (kSavedFieldRules[i].required && !slots[i]) {
            if (error)
                *error = keyError(TShapeKeyError::Kind::Missing, kSavedFieldKeys[i]);
            return false;
        }
    }
    std::size_t i = 0;
    // `i` follows the same field order as the slot array, so slots[i] is this field's value.
    const bool ok = allSavedFields([&](const auto& field) {
        const Json* value = slots[i++];
        auto& target = s.*field.member;
        using T = std::decay_t<decltype(target)>;
        if constexpr (std::is_same_v<T, std::shared_ptr<TPrickingIron>>) {
            // The iron's slot is skipped here; `pr` is assigned only after every other field has
            // loaded.
            return true;  // looked up by the caller, passed in as `pr`
        } else {
            if (!value) {
                // keptWhenAbsent fields keep whatever the record held; all other absent fields are
                // reset to the default record's value.
                if (!field.rule.keptWhenAbsent)
                    target = defaultShapeRecord().*field.member;
                return true;
            }
            auto converted = fromValue(*value, static_cast<T*>(nullptr));
            if (!converted) {
                if (error)
                    *error = keyError(TShapeKeyError::Kind::Invalid, field.key);
                return false;
            }
            target = std::move(*converted);
            return true;
        }
    });
    // On failure, the fields before the bad one are already overwritten, and the iron and boundary
    // are left as they were.
    if (!ok)
        return false;
    s.FPrickingIron = std::move(pr);
    // Runs after all fields are set, since the boundary depends on them.
    s.resetBoundary();
    return true;
}

bool readIron(const Json* pr, std::optional<TStoredIron>& iron, TShapeKeyError* error)
{
    // Cleared first, so the caller sees no iron both when "pr" is absent and when reading fails.
    iron.reset();
    if (!pr)
        return true;
    const Json* bladeType = findMember(*pr, "bt");
    const Json* pitchValue = findMember(*pr, "p");
    const std::optional<float> pitch = pitchValue ? readPitch(*pitchValue) : std::nullopt;
    // Both "bt" as a string and a "p" that readPitch accepts are needed; otherwise the error names
    // "pr" itself.
    if (!bladeType || !bladeType->is_string() || !pitch) {
        if (error)
            *error = {TShapeKeyError::Kind::Invalid, "pr"};
        return false;
    }
    iron = TStoredIron{bladeType->get<std::string>(), *pitch};
    return true;
}

}  // namespace

int TShapeMembers::keyIndex(std::string_view key)
{
    return hw::keyIndex(key);
}

Json& TShapeMembers::slot(int index)
{
    // Marks the slot present; clear releases only the marked values.
    present_[static_cast<size_t>(index)] = true;
    return values_[static_cast<size_t>(index)];
}

const Json* TShapeMembers::find(std::string_view key) const
{
    const int k = keyIndex(key);
    return k < 0 ? nullptr : get(k);
}

void TShapeMembers::clear()
{
    for (size_t i = 0; i < values_.size(); ++i) {
        // Unmarked slots are skipped, and every flag is cleared so the members can be refilled for
        // the next shape.
        if (present_[i])
            releaseJson(values_[i]);
        present_[i] = false;
    }
}

bool loadJson(THW_Path& s, const Json& jo, std::shared_ptr<TPrickingIron> pr, TShapeKeyError* error)
{
    Slots slots{};
    // A non-object is reported as Invalid with an empty key.
    if (!jo.is_object()) {
        if (error)
            *error = {TShapeKeyError::Kind::Invalid, ""};
        return false;
    }
    // One pass over the members instead of a search per key.
    for (auto it = jo.begin(); it != jo.end(); ++it) {
        // Unknown keys are ignored; if a key occurs twice, the later member's value is the one
        // used.
        const int k = keyIndex(it.key());
        if (k >= 0)
            slots[static_cast<size_t>(k)] = &it.value();
    }
    return loadFromSlots(s, slots, std::move(pr), error);
}

bool loadJson(THW_Path& s, const TShapeMembers& members, std::shared_ptr<TPrickingIron> pr, TShapeKeyError* error)
{
    Slots slots{};
    // Copies each slot's pointer, so the values must outlive the call to loadFromSlots.
    for (std::size_t k = 0; k < slots.size(); ++k)
        slots[k] = members.get(static_cast<int>(k));
    return loadFromSlots(s, slots, std::move(pr), error);
}

bool readStoredIron(const TShapeMembers& members, std::optional<TStoredIron>& iron, TShapeKeyError* error)
{
    // Looks the iron up by the index computed at compile time rather than by name.
    return readIron(members.get(kPr), iron, error);
}

bool readStoredIron(const Json& jo, std::optional<TStoredIron>& iron, TShapeKeyError* error)
{
    return readIron(findMember(jo, "pr"), iron, error);
}

}  // namespace hw

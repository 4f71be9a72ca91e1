#pragma once
// The saved fields of THW_Path, listed once. The project file's keys, which keys a shape
// object must hold, what an absent key means, createCopy and the undo history's comparison
// all walk this list, so a field added to the record and here is handled everywhere.

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>

#include "model/hw_path.h"

namespace hw {

// Which shapes' objects carry the key; a key left out reads back as its default.
enum class TFieldWritten : std::uint8_t {
    Always,
    HolesOnly,
    MandalaItemsOnly,  // FMandalaID > 0
    WithCatalogItem,   // FCatalogGUID not empty
};

struct TFieldRule {
    // A shape object without the key is refused.
    bool required = false;
    TFieldWritten written = TFieldWritten::Always;
    // Left out, too, while the field holds its default value.
    bool onlyWhenNotDefault = false;
    // An absent key keeps the value the record already holds (the new record's own GUID, the
    // palette entry it was made with) instead of the record's default.
    bool keptWhenAbsent = false;
    // Written with 15 significant digits instead of the 17 of other floats.
    bool fifteenDigits = false;
};

template <class T>
struct TSavedField {
    std::string_view key;
    T THW_Path::*member;
    TFieldRule rule;
};

template <class T>
constexpr TSavedField<T> savedField(std::string_view key, T THW_Path::*member, TFieldRule rule = {})
{
    return {key, member, rule};
}

namespace shape_fields {
inline constexpr TFieldRule kRequired{.required = true};
inline constexpr TFieldRule kHoles{.written = TFieldWritten::HolesOnly};
inline constexpr TFieldRule kMandala{.written = TFieldWritten::MandalaItemsOnly};
}  // namespace shape_fields

// In the order a shape object holds its keys.
inline constexpr auto kSavedFields = [] {
    using namespace shape_fields;
    using P = THW_Path;
    return std::make_tuple(
        savedField("id", &P::FID, kRequired), savedField("type", &P::FShapeType, kRequired),
        savedField("sp", &P::FStartPt, kRequired), savedField("ep", &P::FEndPt, kRequired),
        savedField("ct", &P::FCenter, kRequired), savedField("w", &P::FWidth, kRequired),
        savedField("h", &P::FHeight, kRequired), savedField("color", &P::FColor, kRequired),
        savedField("dash", &P::FDash, kRequired), savedField("opc", &P::FOpacity),
        savedField("path", &P::FData, kRequired), savedField("rt", &P::FRotation, kRequired),
        savedField("st", &P::FStitchType, kRequired), savedField("inv", &P::FStitchInversed, kRequired),
        savedField("bz1", &P::FBezierCp1, kRequired), savedField("bz2", &P::FBezierCp2, kRequired),
        savedField("thk", &P::FThickness, kRequired), savedField("la", &P::FLine_param_a, kRequired),
        savedField("lb", &P::FLine_param_b, kRequired), savedField("iv", &P::FIsVerticalLine, kRequired),
        savedField("ih", &P::FIsHorizontalLine, kRequired), savedField("sta", &P::FStartAngle, kRequired),
        savedField("swa", &P::FSweepAngle, kRequired),
        savedField("pr", &P::FPrickingIron, {.onlyWhenNotDefault = true}),
        savedField("tx", &P::FText), savedField("fs", &P::FFontSize), savedField("ff", &P::FFontFamily),
        savedField("txst", &P::FTextStretch), savedField("txrd", &P::FTextRadius),
        savedField("guid", &P::FGUID, {.keptWhenAbsent = true}), savedField("nm", &P::FName),
        savedField("gid", &P::FGroupID), savedField("dim", &P::FIsDimensionLine),
        savedField("arst", &P::FShowArrowSt), savedField("ared", &P::FShowArrowEd),
        savedField("StcIn", &P::FStitchIn, kHoles), savedField("StcOut", &P::FStitchOut, kHoles),
        savedField("PrevStId", &P::FPrevStitchID, kHoles), savedField("NextStId", &P::FNextStitchID, kHoles),
        savedField("manid", &P::FMandalaID, kMandala), savedField("msecid", &P::FMandalaSectionID, kMandala),
        savedField("mdrctr", &P::FMandalaCenter, kMandala),
        savedField("nummndl", &P::FNumMandalaSections, kMandala),
        savedField("mdrrtt", &P::FMandalaRotation, kMandala), savedField("layer", &P::FLayerID),
        savedField("plidx", &P::FPaletteIndex, {.keptWhenAbsent = true}),
        savedField("ctlg", &P::FCatalogGUID, {.written = TFieldWritten::WithCatalogItem}),
        savedField("ctlgrt", &P::FCatalogRotation,
                   {.written = TFieldWritten::WithCatalogItem, .fifteenDigits = true}),
        savedField("sbzos", &P::FShowBezierOffsetSupport, {.onlyWhenNotDefault = true}),
        savedField("thcl", &P::FThreadColor, {.written = TFieldWritten::HolesOnly, .onlyWhenNotDefault = true}));
}();

inline constexpr std::size_t kSavedFieldCount = std::tuple_size_v<decltype(kSavedFields)>;

// visit(field) for every saved field, in key order.
template <class Visit>
constexpr void forEachSavedField(Visit&& visit)
{
    std::apply([&](const auto&... field) { (visit(field), ...); }, kSavedFields);
}

// visit(field) in key order until it returns false; false when one did.
template <class Visit>
constexpr bool allSavedFields(Visit&& visit)
{
    return std::apply([&](const auto&... field) { return (visit(field) && ...); }, kSavedFields);
}

// The keys and rules by position in the list.
inline constexpr std::array<std::string_view, kSavedFieldCount> kSavedFieldKeys = [] {
    std::array<std::string_view, kSavedFieldCount> keys{};
    std::size_t i = 0;
    forEachSavedField([&](const auto& field) { keys[i++] = field.key; });
    return keys;
}();
inline constexpr std::array<TFieldRule, kSavedFieldCount> kSavedFieldRules = [] {
    std::array<TFieldRule, kSavedFieldCount> rules{};
    std::size_t i = 0;
    forEachSavedField([&](const auto& field) { rules[i++] = field.rule; });
    return rules;
}();

// A record as THW_Path's constructor leaves it: the defaults of absent keys.
const THW_Path& defaultShapeRecord();

// Whether the shape object of `shape` carries the key of `field`.
template <class T>
bool isFieldWritten(const TSavedField<T>& field, const THW_Path& shape)
{
    if (field.rule.onlyWhenNotDefault && shape.*field.member == defaultShapeRecord().*field.member)
        return false;
    switch (field.rule.written) {
    case TFieldWritten::Always:
        return true;
    case TFieldWritten::HolesOnly:
        return shape.FShapeType == TShapeKind::Hole;
    case TFieldWritten::MandalaItemsOnly:
        return shape.FMandalaID > 0;
    case TFieldWritten::WithCatalogItem:
        return !shape.FCatalogGUID.isEmpty();
    }
    return true;
}

}  // namespace hw

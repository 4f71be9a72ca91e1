#include "stitching/shape_json.h"

#include <array>
#include <string_view>
#include <unordered_map>

#include "common/alpha_color.h"
#include "common/guid.h"
#include "common/json_values.h"
#include "common/number_format.h"
#include "common/stroke_dash.h"
#include "model/hw_path.h"
#include "stitching/pricking_iron.h"

namespace hw {

namespace {

// Every key of the shape object, in the order it is written.
enum Key : int {
    kId, kType, kSp, kEp, kCt, kW, kH, kColor, kDash, kOpc, kPath, kRt, kSt, kInv, kBz1, kBz2, kThk, kLa, kLb,
    kIv, kIh, kSta, kSwa, kPr, kTx, kFs, kFf, kTxst, kTxrd, kGuid, kNm, kGid, kDim, kArst, kAred, kStcIn,
    kStcOut, kPrevStId, kNextStId, kManid, kMsecid, kMdrctr, kNummndl, kMdrrtt, kLayer, kPlidx, kCtlg,
    kCtlgrt, kSbzos, kThcl, kKeyCount
};

constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "id", "type", "sp", "ep", "ct", "w", "h", "color", "dash", "opc", "path", "rt", "st", "inv", "bz1", "bz2",
    "thk", "la", "lb", "iv", "ih", "sta", "swa", "pr", "tx", "fs", "ff", "txst", "txrd", "guid", "nm", "gid",
    "dim", "arst", "ared", "StcIn", "StcOut", "PrevStId", "NextStId", "manid", "msecid", "mdrctr", "nummndl",
    "mdrrtt", "layer", "plidx", "ctlg", "ctlgrt", "sbzos", "thcl"};

// Keys a shape object cannot do without; the others have defaults.
constexpr std::array<Key, 22> kRequired = {kId, kType, kSp, kEp, kCt, kW, kH, kColor, kDash, kPath, kRt,
                                           kSt, kInv, kBz1, kBz2, kThk, kLa, kLb, kIv, kIh, kSta, kSwa};

constexpr std::array<std::string_view, 8> kShapeTypes = {kShapeLine, kShapeBezier, kShapeArc, kShapeEllipse,
                                                         kShapeDot, kShapeHole, kShapeText, kShapeOther};

static_assert(kKeyCount == TShapeMembers::kKeyCount);

using Slots = std::array<const Json*, kKeyCount>;

int keyIndex(std::string_view name)
{
    static const std::unordered_map<std::string_view, int> index = [] {
        std::unordered_map<std::string_view, int> map;
        for (int i = 0; i < kKeyCount; ++i)
            map[kKeyNames[static_cast<size_t>(i)]] = i;
        return map;
    }();
    const auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}

// Keys are written once each, so they are appended without the map's search for an existing key.
void put(Json& object, Key key, Json value)
{
    auto& members = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
    members.emplace_back(std::string(kKeyNames[key]), std::move(value));
}

std::optional<std::string> readText(const Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    return std::nullopt;
}

std::optional<TAlphaColor> readColor(const Json& value)
{
    if (!value.is_string())
        return std::nullopt;
    return textToColor(value.get_ref<const std::string&>());
}

std::optional<TGUID> readGuid(const Json& value)
{
    if (!value.is_string())
        return std::nullopt;
    return TGUID::parse(value.get_ref<const std::string&>());
}

// Reads one value into a field: absent keys keep the field's default, values that do not
// convert fail and name the key.
class Reader {
public:
    Reader(const Slots& slots, TShapeKeyError* error) : slots_(slots), error_(error) {}

    template <class Field, class Convert>
    bool read(Key key, Field& field, Convert convert)
    {
        const Json* value = slots_[key];
        if (!value)
            return true;
        auto converted = convert(*value);
        if (!converted)
            return fail(TShapeKeyError::Kind::Invalid, key);
        field = std::move(*converted);
        return true;
    }

    bool fail(TShapeKeyError::Kind kind, Key key)
    {
        if (error_)
            *error_ = {kind, std::string(kKeyNames[key])};
        return false;
    }

private:
    const Slots& slots_;
    TShapeKeyError* error_;
};

}  // namespace

Json toJson(const THW_Path& s)
{
    Json jo = Json::object();
    jo.get_ref<Json::object_t&>().reserve(kKeyCount);
    put(jo, kId, intString(s.FID));
    put(jo, kType, s.FShapeType);
    put(jo, kSp, pointArray(s.FStartPt));
    put(jo, kEp, pointArray(s.FEndPt));
    put(jo, kCt, pointArray(s.FCenter));
    put(jo, kW, floatString(s.FWidth));
    put(jo, kH, floatString(s.FHeight));
    put(jo, kColor, colorToText(s.FColor));
    put(jo, kDash, std::string(strokeDashToText(s.FDash)));
    put(jo, kOpc, floatString(s.FOpacity));
    put(jo, kPath, s.FData.Data());
    put(jo, kRt, floatString(s.FRotation));
    put(jo, kSt, s.FStitchType);
    put(jo, kInv, boolString(s.FStitchInversed));
    put(jo, kBz1, pointArray(s.FBezierCp1));
    put(jo, kBz2, pointArray(s.FBezierCp2));
    put(jo, kThk, floatString(s.FThickness));
    put(jo, kLa, floatString(s.FLine_param_a));
    put(jo, kLb, floatString(s.FLine_param_b));
    put(jo, kIv, boolString(s.FIsVerticalLine));
    put(jo, kIh, boolString(s.FIsHorizontalLine));
    put(jo, kSta, floatString(s.FStartAngle));
    put(jo, kSwa, floatString(s.FSweepAngle));
    if (s.FPrickingIron)
        put(jo, kPr, s.FPrickingIron->toJsonObjectMinimal());
    put(jo, kTx, s.FText);
    put(jo, kFs, floatString(s.FFontSize));
    put(jo, kFf, s.FFontFamily);
    put(jo, kTxst, floatString(s.FTextStretch));
    put(jo, kTxrd, floatString(s.FTextRadius));
    put(jo, kGuid, s.FGUID.toString());
    put(jo, kNm, s.FName);
    put(jo, kGid, intString(s.FGroupID));
    put(jo, kDim, boolString(s.FIsDimensionLine));
    put(jo, kArst, boolString(s.FShowArrowSt));
    put(jo, kAred, boolString(s.FShowArrowEd));
    const bool hole = s.FShapeType == kShapeHole;
    if (hole) {
        put(jo, kStcIn, pointArray(s.FStitchIn));
        put(jo, kStcOut, pointArray(s.FStitchOut));
        put(jo, kPrevStId, intString(s.FPrevStitchID));
        put(jo, kNextStId, intString(s.FNextStitchID));
    }
    if (s.FMandalaID > 0) {
        put(jo, kManid, intString(s.FMandalaID));
        put(jo, kMsecid, intString(s.FMandalaSectionID));
        put(jo, kMdrctr, pointArray(s.FMandalaCenter));
        put(jo, kNummndl, intString(s.FNumMandalaSections));
        put(jo, kMdrrtt, floatString(s.FMandalaRotation));
    }
    put(jo, kLayer, intString(s.FLayerID));
    put(jo, kPlidx, intString(s.FPalletIndex));
    if (!s.FCatalogGUID.isEmpty()) {
        put(jo, kCtlg, s.FCatalogGUID.toString());
        put(jo, kCtlgrt, formatGeneral15(s.FCatalogRotation));
    }
    if (s.FShowBezierOffsetSupport)
        put(jo, kSbzos, boolString(true));
    if (hole && s.FThreadColor != kDefaultThreadColor)
        put(jo, kThcl, colorToText(s.FThreadColor));
    return jo;
}

namespace {

bool loadFromSlots(THW_Path& s, const Slots& slots, std::shared_ptr<TPrickingIron> pr, TShapeKeyError* error)
{
    Reader r(slots, error);
    for (Key k : kRequired)
        if (!slots[k])
            return r.fail(TShapeKeyError::Kind::Missing, k);

    // Absent optional keys mean their defaults, whatever the record held before.
    s.FOpacity = 0.5f;
    s.FText.clear();
    s.FFontSize = 10.0f;
    s.FFontFamily = "Meiryo UI";
    s.FTextStretch = 1.0f;
    s.FTextRadius = 0;
    s.FName.clear();
    s.FGroupID = 0;
    s.FIsDimensionLine = s.FShowArrowSt = s.FShowArrowEd = false;
    s.FStitchIn = s.FStitchOut = TPointF();
    s.FPrevStitchID = s.FNextStitchID = -1;
    s.FMandalaID = s.FMandalaSectionID = s.FNumMandalaSections = 0;
    s.FMandalaCenter = TPointF();
    s.FMandalaRotation = 0;
    s.FLayerID = 0;
    s.FCatalogGUID = TGUID::empty();
    s.FCatalogRotation = 0;
    s.FShowBezierOffsetSupport = false;
    s.FThreadColor = kDefaultThreadColor;

    const auto asType = [](const Json& v) -> std::optional<std::string> {
        if (!v.is_string())
            return std::nullopt;
        for (std::string_view t : kShapeTypes)
            if (v.get_ref<const std::string&>() == t)
                return std::string(t);
        return std::nullopt;
    };
    const auto asPath = [](const Json& v) -> std::optional<TPathData> {
        if (!v.is_string())
            return std::nullopt;
        return TPathData::Parse(v.get_ref<const std::string&>());
    };
    const auto asDash = [](const Json& v) -> std::optional<TStrokeDash> {
        if (!v.is_string())
            return std::nullopt;
        return textToStrokeDash(v.get_ref<const std::string&>());
    };
    const auto asCatalogRotation = readFloat;

    const bool ok =
        r.read(kId, s.FID, readInt) && r.read(kType, s.FShapeType, asType) && r.read(kSp, s.FStartPt, readPoint) &&
        r.read(kEp, s.FEndPt, readPoint) && r.read(kCt, s.FCenter, readPoint) && r.read(kW, s.FWidth, readFloat) &&
        r.read(kH, s.FHeight, readFloat) && r.read(kColor, s.FColor, readColor) && r.read(kDash, s.FDash, asDash) &&
        r.read(kOpc, s.FOpacity, readFloat) && r.read(kPath, s.FData, asPath) &&
        r.read(kRt, s.FRotation, readFloat) && r.read(kSt, s.FStitchType, readText) &&
        r.read(kInv, s.FStitchInversed, readBool) && r.read(kBz1, s.FBezierCp1, readPoint) &&
        r.read(kBz2, s.FBezierCp2, readPoint) && r.read(kThk, s.FThickness, readFloat) &&
        r.read(kLa, s.FLine_param_a, readFloat) && r.read(kLb, s.FLine_param_b, readFloat) &&
        r.read(kIv, s.FIsVerticalLine, readBool) && r.read(kIh, s.FIsHorizontalLine, readBool) &&
        r.read(kSta, s.FStartAngle, readFloat) && r.read(kSwa, s.FSweepAngle, readFloat) &&
        r.read(kTx, s.FText, readText) && r.read(kFs, s.FFontSize, readFloat) && r.read(kFf, s.FFontFamily, readText) &&
        r.read(kTxst, s.FTextStretch, readFloat) && r.read(kTxrd, s.FTextRadius, readFloat) &&
        r.read(kGuid, s.FGUID, readGuid) && r.read(kNm, s.FName, readText) && r.read(kGid, s.FGroupID, readInt) &&
        r.read(kDim, s.FIsDimensionLine, readBool) && r.read(kArst, s.FShowArrowSt, readBool) &&
        r.read(kAred, s.FShowArrowEd, readBool) && r.read(kStcIn, s.FStitchIn, readPoint) &&
        r.read(kStcOut, s.FStitchOut, readPoint) && r.read(kPrevStId, s.FPrevStitchID, readInt) &&
        r.read(kNextStId, s.FNextStitchID, readInt) && r.read(kManid, s.FMandalaID, readInt) &&
        r.read(kMsecid, s.FMandalaSectionID, readInt) && r.read(kMdrctr, s.FMandalaCenter, readPoint) &&
        r.read(kNummndl, s.FNumMandalaSections, readInt) && r.read(kMdrrtt, s.FMandalaRotation, readFloat) &&
        r.read(kLayer, s.FLayerID, readInt) && r.read(kPlidx, s.FPalletIndex, readInt) &&
        r.read(kCtlg, s.FCatalogGUID, readGuid) && r.read(kCtlgrt, s.FCatalogRotation, asCatalogRotation) &&
        r.read(kSbzos, s.FShowBezierOffsetSupport, readBool) && r.read(kThcl, s.FThreadColor, readColor);
    if (!ok)
        return false;
    s.FPrickingIron = std::move(pr);
    s.resetBoundary();
    return true;
}

bool readIron(const Json* pr, std::optional<TStoredIron>& iron, TShapeKeyError* error)
{
    iron.reset();
    if (!pr)
        return true;
    const Json* bladeType = findMember(*pr, "bt");
    const Json* pitchValue = findMember(*pr, "p");
    const std::optional<float> pitch = pitchValue ? readPitch(*pitchValue) : std::nullopt;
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
        if (present_[i])
            values_[i] = nullptr;
        present_[i] = false;
    }
}

bool loadJson(THW_Path& s, const Json& jo, std::shared_ptr<TPrickingIron> pr, TShapeKeyError* error)
{
    Slots slots{};
    if (!jo.is_object()) {
        if (error)
            *error = {TShapeKeyError::Kind::Invalid, ""};
        return false;
    }
    // One pass over the members instead of a search per key.
    for (auto it = jo.begin(); it != jo.end(); ++it) {
        const int k = keyIndex(it.key());
        if (k >= 0)
            slots[static_cast<size_t>(k)] = &it.value();
    }
    return loadFromSlots(s, slots, std::move(pr), error);
}

bool loadJson(THW_Path& s, const TShapeMembers& members, std::shared_ptr<TPrickingIron> pr, TShapeKeyError* error)
{
    Slots slots{};
    for (int k = 0; k < kKeyCount; ++k)
        slots[static_cast<size_t>(k)] = members.get(k);
    return loadFromSlots(s, slots, std::move(pr), error);
}

bool readStoredIron(const TShapeMembers& members, std::optional<TStoredIron>& iron, TShapeKeyError* error)
{
    return readIron(members.get(kPr), iron, error);
}

bool readStoredIron(const Json& jo, std::optional<TStoredIron>& iron, TShapeKeyError* error)
{
    return readIron(findMember(jo, "pr"), iron, error);
}

}  // namespace hw

/*
 * Converts blade letters to list positions and default hole sizes, and reads and writes irons and
 * groups as JSON objects with short keys. Each loader parses every value into locals first and
 * assigns members only after all of them have been read, so a failed load leaves the object as it
 * was. Pitches accept numbers, numeric strings and decimal-comma text, while sizes accept only
 * numbers and numeric strings. A group merges the file's blade counts into its own and keeps its
 * system flag unless the file gives one that can be read.
 */
#include "stitching/pricking_iron.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "common/json_values.h"
#include "common/number_format.h"

namespace hw {

namespace {

// The position of a letter here is the index that bladeTypeToIndex returns and indexToBladeType
// reads, so reordering the array changes the mapping in both directions.
constexpr std::array<std::string_view, 4> kBladeOrder{kBladeDiamond, kBladeFrench, kBladeFlat, kBladeRound};

// Sizes are numbers or numeric strings; Booleans and other JSON types are not sizes.
std::optional<float> readSize(const Json& value)
{
    // The type check runs before readFloat, so Booleans, arrays, objects and null give nothing,
    // whatever readFloat would make of them.
    if (!value.is_number() && !value.is_string())
        return std::nullopt;
    return readFloat(value);
}

const std::string* stringMember(const Json& object, std::string_view key)
{
    // The pointer refers into `object` itself, so it is valid only while that object lives
    // unchanged; it is null for a missing key and for a value that is not a string.
    const Json* value = findMember(object, key);
    return value && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

std::optional<float> sizeMember(const Json& object, std::string_view key)
{
    const Json* value = findMember(object, key);
    return value ? readSize(*value) : std::nullopt;
}

}  // namespace

std::uint8_t bladeTypeToIndex(std::string_view bladeType)
{
    // The comparison is exact and case-sensitive: "L" gives 2, while "l", "X" and the empty string
    // give kNoBladeIndex.
    const auto it = std::find(kBladeOrder.begin(), kBladeOrder.end(), bladeType);
    return it == kBladeOrder.end() ? kNoBladeIndex : static_cast<std::uint8_t>(it - kBladeOrder.begin());
}

std::string indexToBladeType(int index)
{
    // The parameter is a signed int so that negative values are caught here; for example, both -1
    // and 4 give an empty string.
    if (index < 0 || index >= static_cast<int>(kBladeOrder.size()))
        return {};
    return std::string(kBladeOrder[static_cast<size_t>(index)]);
}

THoleSize getDefaultHoleSize(std::string_view bladeType)
{
    if (bladeType == kBladeDiamond)
        return {0.8f, 2.2f, 32.0f};
    if (bladeType == kBladeFrench)
        return {0.25f, 2.0f, 45.0f};
    if (bladeType == kBladeFlat)
        return {0.3f, 2.0f, 0.0f};
    if (bladeType == kBladeRound)
        return {1.2f, 1.2f, 0.0f};
    // Any other letter, the empty one included, gets a 1 by 1 mm hole at 0 degrees.
    return {1.0f, 1.0f, 0.0f};
}

std::shared_ptr<TPrickingIron> TPrickingIron::Clone() const
{
    // Every member of TPrickingIron is a value, so the copy shares nothing with this iron.
    return std::make_shared<TPrickingIron>(*this);
}

Json TPrickingIron::toJsonObjectMinimal() const
{
    Json object = Json::object();
    object["bt"] = FBladeType;
    // The pitch and sizes are written as text; readPitch and readSize accept strings as well as
    // numbers, so a saved iron reads back.
    object["p"] = floatString(FPitch);
    return object;
}

Json TPrickingIron::toJsonObjectFull() const
{
    Json object = Json::object();
    object["nm"] = FName;
    object["bt"] = FBladeType;
    object["p"] = floatString(FPitch);
    object["w"] = floatString(FWidth);
    object["h"] = floatString(FHeight);
    object["a"] = floatString(FAngle);
    return object;
}

bool TPrickingIron::loadJson(const Json& object)
{
    const std::string* name = stringMember(object, "nm");
    const std::string* bladeType = stringMember(object, "bt");
    const Json* pitchValue = findMember(object, "p");
    // Only the pitch goes through readPitch, so only the pitch accepts a decimal comma, such as
    // "3,85".
    const std::optional<float> pitch = pitchValue ? readPitch(*pitchValue) : std::nullopt;
    const std::optional<float> width = sizeMember(object, "w");
    const std::optional<float> height = sizeMember(object, "h");
    const std::optional<float> angle = sizeMember(object, "a");
    // One absent or unreadable value of the six returns here, before any member has been written.
    if (!name || !bladeType || !pitch || !width || !height || !angle)
        return false;
    FName = *name;
    FBladeType = *bladeType;
    FPitch = *pitch;
    FWidth = *width;
    FHeight = *height;
    FAngle = *angle;
    return true;
}

std::optional<float> readPitch(const Json& value)
{
    // A number, or a string that readFloat accepts, is used first; the comma fallback only runs
    // after that fails.
    if (auto pitch = readSize(value))
        return pitch;
    if (!value.is_string())
        return std::nullopt;
    return pitchFromText(value.get_ref<const std::string&>());
}

std::optional<float> pitchFromText(std::string_view text)
{
    // If parseDouble fails, every comma becomes a point: "3,85" becomes "3.85" and is read as
    // 3.85.
    if (auto pitch = parseDouble(text))
        return toSingle(*pitch);
    std::string withPoints(text);
    std::replace(withPoints.begin(), withPoints.end(), ',', '.');
    return parseFloat(withPoints);
}

TPrickingIronGroup::TPrickingIronGroup(bool AIsSystemGroup)
    : FPrickingIron(std::make_shared<TPrickingIron>()), FIsSystemGroup(AIsSystemGroup)
{
}

void TPrickingIronGroup::addPrickingIron(int NumOfBlades)
{
    // Duplicates are ignored, and the list is sorted after each insertion: starting from {1},
    // adding 10 and then 2 gives {1, 2, 10}.
    if (std::find(FAvailableBlades.begin(), FAvailableBlades.end(), NumOfBlades) != FAvailableBlades.end())
        return;
    FAvailableBlades.push_back(NumOfBlades);
    std::sort(FAvailableBlades.begin(), FAvailableBlades.end());
}

Json TPrickingIronGroup::toJsonObject() const
{
    Json blades = Json::array();
    for (int count : FAvailableBlades)
        blades.push_back(intString(count));
    Json object = Json::object();
    object["iron"] = FPrickingIron->toJsonObjectFull();
    object["blades"] = std::move(blades);
    object["system_iron"] = FIsSystemGroup;
    return object;
}

bool TPrickingIronGroup::loadJson(const Json& object)
{
    const Json* iron = findMember(object, "iron");
    if (!iron || !iron->is_object())
        return false;
    // The iron is read into a copy, so a failure leaves the group's shared iron untouched.
    TPrickingIron loaded = *FPrickingIron;
    if (!loaded.loadJson(*iron))
        return false;

    // The file's counts are appended after the current ones, unsorted: a group holding {1} that
    // reads ["5", "2"] ends with {1, 5, 2}.
    std::vector<int> blades = FAvailableBlades;
    if (const Json* list = findMember(object, "blades"); list && list->is_array()) {
        // A set keeps a long list in a damaged file from costing quadratic time.
        std::unordered_set<int> present(blades.begin(), blades.end());
        for (const Json& element : *list) {
            // Booleans and other JSON types are skipped before readInt sees them.
            if (!element.is_number() && !element.is_string())
                continue;
            const std::optional<int> count = readInt(element);
            // No iron has fewer than one blade; such a count would offer an empty stitch.
            if (count && *count >= 1 && present.insert(*count).second)
                blades.push_back(*count);
        }
    }
    bool isSystem = FIsSystemGroup;
    // A missing or unreadable flag keeps the group's current value.
    if (const Json* flag = findMember(object, "system_iron"))
        if (const std::optional<bool> value = readBool(*flag))
            isSystem = *value;

    *FPrickingIron = std::move(loaded);
    FAvailableBlades = std::move(blades);
    FIsSystemGroup = isSystem;
    return true;
}

}  // namespace hw

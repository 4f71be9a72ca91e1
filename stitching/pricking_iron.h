#pragma once
// A pricking iron: the punch whose blades stand one pitch apart, and the shape and size of the
// hole one blade leaves. Irons are shared: a group owns its iron and every hole made with it
// keeps it alive, so a hole survives the deletion of its group.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/json_file.h"

namespace hw {

inline constexpr std::string_view kBladeDiamond = "D";
inline constexpr std::string_view kBladeFrench = "F";
inline constexpr std::string_view kBladeFlat = "L";
inline constexpr std::string_view kBladeRound = "R";

// Letters without an entry in the hole-kind list.
inline constexpr std::uint8_t kNoBladeIndex = 255;

// Position in the hole-kind list: 0 "D", 1 "F", 2 "L", 3 "R"; kNoBladeIndex for other letters.
std::uint8_t bladeTypeToIndex(std::string_view bladeType);
// The letter at a list position; empty outside 0 to 3.
std::string indexToBladeType(int index);

struct THoleSize {
    float width = 0;   // mm
    float height = 0;  // mm
    float angle = 0;   // degrees
};

// Size of one blade's hole for a kind of iron, as the built-in irons use it.
THoleSize getDefaultHoleSize(std::string_view bladeType);

struct TPrickingIron {
    std::string FBladeType{kBladeFrench};
    float FPitch = 4.0f;
    float FWidth = 1.0f;
    float FHeight = 2.0f;
    float FAngle = 45.0f;
    std::string FName = "Unknown";

    // An independent copy (previews edit it without touching the library).
    std::shared_ptr<TPrickingIron> Clone() const;

    // {"bt", "p"}: what a stitching hole stores of its iron.
    Json toJsonObjectMinimal() const;
    // {"nm", "bt", "p", "w", "h", "a"}.
    Json toJsonObjectFull() const;
    // Reads the full object. False, with the iron unchanged, when a key is missing or a value
    // cannot be read.
    bool loadJson(const Json& object);
};

// The pitch of an iron object: a number, a numeric string, or text with a decimal comma
// ("3,85"), as older files and other locales wrote it. Nothing for anything else.
std::optional<float> readPitch(const Json& value);
// The same for a pitch held in a string.
std::optional<float> pitchFromText(std::string_view text);

struct TPrickingIronGroup {
    explicit TPrickingIronGroup(bool AIsSystemGroup);
    // A copy would share the iron with the original; groups are only ever shared by pointer.
    TPrickingIronGroup(const TPrickingIronGroup&) = delete;
    TPrickingIronGroup& operator=(const TPrickingIronGroup&) = delete;

    // Appends a count not yet offered and sorts the list ascending.
    void addPrickingIron(int NumOfBlades);

    // {"iron": full iron object, "blades": ["1", ...], "system_iron": Boolean}.
    Json toJsonObject() const;
    // False, with the group unchanged, when "iron" is missing or cannot be read. The file's
    // counts are appended in file order after the ones the group holds, without sorting; counts
    // that are not whole numbers of at least 1 are dropped.
    bool loadJson(const Json& object);

    std::vector<int> FAvailableBlades{1};
    std::shared_ptr<TPrickingIron> FPrickingIron;
    bool FIsSystemGroup = false;
};

// The library in display order.
using TPrickingIronGroups = std::vector<std::shared_ptr<TPrickingIronGroup>>;

}  // namespace hw

#pragma once
// The shape object: one THW_Path as project files and repository part files store it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/json_file.h"
#include "common/json_text_writer.h"
#include "model/hw_path_fields.h"

namespace hw {

struct TPrickingIron;

// What a shape object lacked or held unreadably, for a message that names the key.
struct TShapeKeyError {
    enum class Kind { Missing, Invalid };
    Kind kind = Kind::Missing;
    std::string key;
};

// What a hole keeps of its iron (key "pr"): the blade letter and the pitch.
struct TStoredIron {
    std::string bladeType;
    float pitch = 0;
};

// The members of one shape object by key, collected by a reader that parses a file without
// building the object (a project holds tens of thousands of them).
class TShapeMembers {
public:
    static constexpr int kKeyCount = static_cast<int>(kSavedFieldCount);

    // The position of a shape-object key; -1 for keys the object does not have.
    static int keyIndex(std::string_view key);

    // The value of the key at `index`, to be filled; a key given twice keeps its last value,
    // as parsing the object would.
    Json& slot(int index);
    const Json* get(int index) const { return present_[static_cast<size_t>(index)] ? &values_[static_cast<size_t>(index)] : nullptr; }
    const Json* find(std::string_view key) const;
    void clear();

private:
    std::array<Json, kKeyCount> values_;
    std::array<bool, kKeyCount> present_{};
};

// The file's spelling of a shape kind ("LINE", "S_HOLE", ...), and back; nothing for a text
// that names no kind.
std::string_view shapeKindText(TShapeKind kind);
std::optional<TShapeKind> shapeKindFromText(std::string_view text);

// The object with every key in file order; keys that only some shapes need are left out when
// the shape does not need them.
Json toJson(const THW_Path& shape);

// Writes shape objects straight into a text writer, each exactly as toJsonText(toJson(shape))
// would; for whole projects, whose shapes are too many to build as objects first. Rows of
// holes share their iron and colours, whose texts it keeps.
class TShapeTextWriter {
public:
    explicit TShapeTextWriter(TJsonTextWriter& out) : out_(out) {}
    void write(const THW_Path& shape);

private:
    void writeValue(int v, const TFieldRule& rule);
    void writeValue(float v, const TFieldRule& rule);
    void writeValue(bool v, const TFieldRule& rule);
    void writeValue(TPointF v, const TFieldRule& rule);
    void writeValue(TAlphaColor v, const TFieldRule& rule);
    void writeValue(TStrokeDash v, const TFieldRule& rule);
    void writeValue(TShapeKind v, const TFieldRule& rule);
    void writeValue(const TPathData& v, const TFieldRule& rule);
    void writeValue(const std::string& v, const TFieldRule& rule);
    void writeValue(const TGUID& v, const TFieldRule& rule);
    void writeValue(const std::shared_ptr<TPrickingIron>& v, const TFieldRule& rule);

    TJsonTextWriter& out_;
    struct IronText {
        std::string bladeType;
        std::uint32_t pitchBits = 0;
        std::string text;
    };
    std::vector<IronText> irons_;
};

// Fills `shape` from a shape object; `pr` is the iron already found for its "pr" (null for
// none). Required keys must be present and every value present must convert; otherwise false,
// `error` names the key and the shape may be half filled.
bool loadJson(THW_Path& shape, const Json& jo, std::shared_ptr<TPrickingIron> pr, TShapeKeyError* error = nullptr);
bool loadJson(THW_Path& shape, const TShapeMembers& members, std::shared_ptr<TPrickingIron> pr,
              TShapeKeyError* error = nullptr);

// The "pr" of a shape object: nothing when the key is absent; false (and `error` set) when it
// is not an object with a blade letter and a readable pitch.
bool readStoredIron(const Json& jo, std::optional<TStoredIron>& iron, TShapeKeyError* error = nullptr);
bool readStoredIron(const TShapeMembers& members, std::optional<TStoredIron>& iron, TShapeKeyError* error = nullptr);

}  // namespace hw

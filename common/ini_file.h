#pragma once
// INI files as the options file uses them: "[Section]" headers and "key=value" lines.
//
// Section and key names compare without regard to ASCII case, as INI readers have always done.
// Sections and keys keep the order in which they were read or first written, so rewriting a
// file changes only the values: nothing moves and keys we do not know survive.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

class IniFile {
public:
    // Never fails: a byte-order mark is skipped, LF and CR LF both end a line, blanks around
    // names and values are dropped, and comment lines (";" or "#"), blank lines, lines outside
    // any section and lines that are neither a header nor "key=value" are skipped. A repeated
    // section continues the first one; of a repeated key the first one counts.
    static IniFile parse(std::string_view text);

    // Sections in order, a blank line after each, every line ending in CR LF.
    std::string text() const;

    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;
    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // A key already present keeps its place; a new one goes to the end of its section, a new
    // section to the end of the file. Line breaks in the value become blanks, because they
    // would otherwise start new lines of the file.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    void eraseKey(std::string_view section, std::string_view key);

    // Typed access. The fallback is returned when the key is absent or its text does not
    // convert; nothing here throws or depends on the user's locale.
    std::string readString(std::string_view section, std::string_view key, std::string_view fallback) const;
    long long readInt64(std::string_view section, std::string_view key, long long fallback) const;
    int readInteger(std::string_view section, std::string_view key, int fallback) const;
    // Any integer other than 0 is true.
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;
    // "." or "," as decimal separator; infinities and NaN do not convert.
    double readFloat(std::string_view section, std::string_view key, double fallback) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInt64(std::string_view section, std::string_view key, long long value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    void writeBool(std::string_view section, std::string_view key, bool value);  // "1" / "0"
    // General format, 15 significant digits, "." whatever the locale.
    void writeFloat(std::string_view section, std::string_view key, double value);

private:
    struct Entry {
        std::string key;
        std::string value;
        std::uint64_t hash;  // of the key, see nameHash
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        std::uint64_t hash;
    };

    // The position of a name, or kNone.
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t findSection(std::string_view name, std::uint64_t hash) const;
    std::size_t findKey(std::size_t section, std::string_view key, std::uint64_t hash) const;
    const std::string* find(std::string_view section, std::string_view key) const;
    std::size_t sectionForWriting(std::string_view name);
    Entry& entryForWriting(std::size_t section, std::string_view key);
    Entry& appendEntry(std::size_t section, std::string_view key, std::uint64_t hash, std::string_view value);
    void indexSection(std::size_t section);
    void indexKey(std::size_t section, std::size_t entry);
    void reindexKeys();

    std::vector<Section> sections_;
    // Open-addressed tables over the names, so that a file of many sections and keys is not
    // searched from the front for every value read or written: 0 is a free slot, otherwise
    // 1 + the section's position, or (1 + section) << 32 | the key's position in it.
    std::vector<std::uint32_t> sectionSlots_;
    std::vector<std::uint64_t> keySlots_;
    std::size_t keyCount_ = 0;
};

}  // namespace hw

/*
 * Holds an INI file as ordered sections of ordered key/value entries and finds names ignoring
 * ASCII case through two open-addressing tables. sectionSlots_ stores a section index plus one;
 * keySlots_, one table shared by all sections, stores (section + 1) << 32 | entry index; zero
 * marks an empty slot in both. Both are powers of two kept at most half full, so every linear
 * probe reaches an empty slot and stops. parse and the write functions add through
 * sectionForWriting and appendEntry, which keep the tables in step with the vectors; text() writes
 * everything back in order with CR LF line ends.
 */
#include "common/ini_file.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

#include "common/ascii_text.h"
#include "common/number_format.h"

namespace hw {

namespace {

std::string_view trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string singleLine(std::string_view value)
{
    // Line breaks become spaces because text() writes one entry per line; a value holding "\n"
    // would be read back as a separate line.
    std::string out(value);
    std::replace(out.begin(), out.end(), '\r', ' ');
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
}

// Names are compared eight bytes at a time: every lookup of a value compares one, and the
// options file is read at every start.
constexpr std::uint64_t kOnes = 0x0101010101010101ull;

// The bytes of `word` with ASCII capitals made small; other bytes, UTF-8 ones included, unchanged.
constexpr std::uint64_t asciiLowerWord(std::uint64_t word)
{
    // Clearing each top bit first means the additions below cannot carry into the next byte, since
    // the largest sum is 0x7F + 0x3F. For 'Q' (0x51): 0x51 + 0x3F = 0x90 has its top bit set, 0x51
    // + 0x25 = 0x76 does not, and the byte's own top bit is clear, so capital holds 0x80, which
    // shifted to 0x20 gives 0x71, 'q'.
    const std::uint64_t low7 = word & (0x7F * kOnes);
    const std::uint64_t fromA = low7 + (0x80 - 'A') * kOnes;     // top bit set from 'A' on
    const std::uint64_t pastZ = low7 + (0x80 - 'Z' - 1) * kOnes;  // top bit set past 'Z'
    // ~word leaves out bytes whose own top bit is set, so UTF-8 bytes keep their value.
    const std::uint64_t capital = fromA & ~pastZ & ~word & (0x80 * kOnes);
    return word | (capital >> 2);
}

// Up to eight bytes of `text` from `at`, zero-filled.
std::uint64_t wordAt(std::string_view text, std::size_t at)
{
    std::uint64_t word = 0;
    // Callers keep `at` below the size; the last word of a name carries zero bytes past its end,
    // alike on both sides of a compare.
    std::memcpy(&word, text.data() + at, std::min<std::size_t>(8, text.size() - at));
    return word;
}

// A hash that ignores ASCII case, as the names compare.
std::uint64_t nameHash(std::string_view name)
{
    // Each word is lowercased before mixing, so "Units" and "UNITS" hash alike; the length is
    // mixed in at the start.
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ name.size();
    for (std::size_t at = 0; at < name.size(); at += 8) {
        h ^= asciiLowerWord(wordAt(name, at));
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    return h;
}

bool sameName(std::string_view a, std::string_view b)
{
    // Equal lengths first, so the zero-filled tails of the last words line up.
    if (a.size() != b.size())
        return false;
    for (std::size_t at = 0; at < a.size(); at += 8)
        if (asciiLowerWord(wordAt(a, at)) != asciiLowerWord(wordAt(b, at)))
            return false;
    return true;
}

std::uint64_t keySlotHash(std::size_t section, std::uint64_t keyHash)
{
    // The section number is mixed in so the same key in different sections starts its probe at
    // different slots of the shared table.
    return (keyHash ^ (section + 1)) * 0x9E3779B97F4A7C15ull;
}

// A power of two at least twice `count`, so that probes stay short.
std::size_t tableSizeFor(std::size_t count)
{
    // For 9 names: 16 is below 18, so the table gets 32 slots.
    std::size_t size = 16;
    while (size < 2 * count)
        size *= 2;
    return size;
}

}  // namespace

IniFile IniFile::parse(std::string_view text)
{
    // A UTF-8 byte order mark before the first line is skipped.
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom)
        text.remove_prefix(kBom.size());

    IniFile ini;
    std::size_t current = kNone;
    while (!text.empty()) {
        const auto eol = text.find('\n');
        // Lines are split on LF only; trimming removes the CR of CR LF files.
        std::string_view line = trimmed(text.substr(0, eol));
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);

        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // The name lies between '[' and the first ']'; a missing ']' or a blank name makes the
            // header broken. A repeated header reopens its earlier section, so its keys join those
            // already read.
            const auto close = line.find(']');
            const std::string_view name = close == std::string_view::npos ? std::string_view{}
                                                                          : trimmed(line.substr(1, close - 1));
            // A broken header must not let its keys land in the previous section.
            current = name.empty() ? kNone : ini.sectionForWriting(name);
            continue;
        }
        const auto eq = line.find('=');
        // Lines before any valid header and lines without '=' are skipped.
        if (current == kNone || eq == std::string_view::npos)
            continue;
        const std::string_view key = trimmed(line.substr(0, eq));
        if (key.empty())
            continue;
        const std::uint64_t hash = nameHash(key);
        // When a key repeats within a section the first value read is kept and later ones are
        // dropped.
        if (ini.findKey(current, key, hash) == kNone)
            ini.appendEntry(current, key, hash, trimmed(line.substr(eq + 1)));
    }
    return ini;
}

std::string IniFile::text() const
{
    std::size_t size = 0;
    for (const Section& s : sections_) {
        // 6 covers "[", "]\r\n" and the blank line's "\r\n"; the 3 per entry covers "=" and
        // "\r\n".
        size += s.name.size() + 6;
        for (const Entry& e : s.entries)
            size += e.key.size() + e.value.size() + 3;
    }
    std::string out;
    out.reserve(size);
    for (const Section& s : sections_) {
        out += '[';
        out += s.name;
        out += "]\r\n";
        for (const Entry& e : s.entries) {
            out += e.key;
            out += '=';
            out += e.value;
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

std::size_t IniFile::findSection(std::string_view name, std::uint64_t hash) const
{
    if (sectionSlots_.empty())
        return kNone;
    const std::size_t mask = sectionSlots_.size() - 1;
    // Linear probing from the low bits of the hash; the first empty slot proves the name absent.
    // The stored full hash is compared before the name, so most non-matching slots cost no string
    // compare.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t taken = sectionSlots_[slot];
        if (taken == 0)
            return kNone;
        const Section& s = sections_[taken - 1];
        if (s.hash == hash && sameName(s.name, name))
            return taken - 1;
    }
}

std::size_t IniFile::findKey(std::size_t section, std::string_view key, std::uint64_t hash) const
{
    if (keySlots_.empty())
        return kNone;
    const std::size_t mask = keySlots_.size() - 1;
    for (std::size_t slot = keySlotHash(section, hash) & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t taken = keySlots_[slot];
        if (taken == 0)
            return kNone;
        // Slots of other sections within the probe run are passed over, not taken as its end.
        if ((taken >> 32) - 1 != section)
            continue;
        const Entry& e = sections_[section].entries[taken & 0xFFFFFFFFu];
        if (e.hash == hash && sameName(e.key, key))
            return taken & 0xFFFFFFFFu;
    }
}

const std::string* IniFile::find(std::string_view section, std::string_view key) const
{
    const std::size_t s = findSection(section, nameHash(section));
    if (s == kNone)
        return nullptr;
    const std::size_t e = findKey(s, key, nameHash(key));
    return e == kNone ? nullptr : &sections_[s].entries[e].value;
}

void IniFile::indexSection(std::size_t section)
{
    // The first section finds no table and builds one of 16 slots. On growth every other section
    // is reinserted into the new table; the new one is left out because it is inserted below, and
    // the size from tableSizeFor keeps the nested calls from growing again.
    if (2 * sections_.size() > sectionSlots_.size()) {
        sectionSlots_.assign(tableSizeFor(sections_.size()), 0);
        for (std::size_t i = 0; i < sections_.size(); ++i)
            if (i != section)
                indexSection(i);
    }
    const std::size_t mask = sectionSlots_.size() - 1;
    std::size_t slot = sections_[section].hash & mask;
    while (sectionSlots_[slot] != 0)
        slot = (slot + 1) & mask;
    sectionSlots_[slot] = static_cast<std::uint32_t>(section + 1);
}

void IniFile::indexKey(std::size_t section, std::size_t entry)
{
    // keyCount_ already counts the new entry. When the table would pass half full, reindexKeys
    // rebuilds it and inserts every entry, this one included, so nothing is left to do here.
    if (2 * keyCount_ > keySlots_.size()) {
        reindexKeys();
        return;
    }
    const std::size_t mask = keySlots_.size() - 1;
    std::size_t slot = keySlotHash(section, sections_[section].entries[entry].hash) & mask;
    while (keySlots_[slot] != 0)
        slot = (slot + 1) & mask;
    // The high half holds the section plus one so a used slot is never zero; the low half holds
    // the entry index within that section.
    keySlots_[slot] = (static_cast<std::uint64_t>(section) + 1) << 32 | entry;
}

void IniFile::reindexKeys()
{
    // Recounted from the vectors, which also brings keyCount_ down after an erase.
    keyCount_ = 0;
    for (const Section& s : sections_)
        keyCount_ += s.entries.size();
    keySlots_.assign(tableSizeFor(keyCount_), 0);
    for (std::size_t s = 0; s < sections_.size(); ++s)
        for (std::size_t e = 0; e < sections_[s].entries.size(); ++e)
            indexKey(s, e);
}

std::size_t IniFile::sectionForWriting(std::string_view name)
{
    const std::uint64_t hash = nameHash(name);
    // An existing section is found ignoring case, so its first spelling is kept.
    if (const std::size_t found = findSection(name, hash); found != kNone)
        return found;
    sections_.push_back({std::string(name), {}, hash});
    indexSection(sections_.size() - 1);
    return sections_.size() - 1;
}

IniFile::Entry& IniFile::entryForWriting(std::size_t section, std::string_view key)
{
    const std::uint64_t hash = nameHash(key);
    if (const std::size_t found = findKey(section, key, hash); found != kNone)
        return sections_[section].entries[found];
    // A new key starts with an empty value for the caller to fill in.
    return appendEntry(section, key, hash, {});
}

IniFile::Entry& IniFile::appendEntry(std::size_t section, std::string_view key, std::uint64_t hash,
                                     std::string_view value)
{
    auto& entries = sections_[section].entries;
    entries.push_back({std::string(key), std::string(value), hash});
    // Counted before indexing because indexKey uses the count to decide on growth.
    ++keyCount_;
    indexKey(section, entries.size() - 1);
    return entries.back();
}

std::vector<std::string> IniFile::sections() const
{
    std::vector<std::string> names;
    names.reserve(sections_.size());
    for (const Section& s : sections_)
        names.push_back(s.name);
    return names;
}

std::vector<std::string> IniFile::keys(std::string_view section) const
{
    std::vector<std::string> names;
    if (const std::size_t s = findSection(section, nameHash(section)); s != kNone) {
        names.reserve(sections_[s].entries.size());
        for (const Entry& e : sections_[s].entries)
            names.push_back(e.key);
    }
    return names;
}

bool IniFile::hasSection(std::string_view section) const
{
    return findSection(section, nameHash(section)) != kNone;
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const
{
    return find(section, key) != nullptr;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    if (const std::string* v = find(section, key))
        return *v;
    return std::nullopt;
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    // Creates the section and the key as needed; an existing key keeps its spelling and position.
    entryForWriting(sectionForWriting(section), key).value = singleLine(value);
}

void IniFile::eraseKey(std::string_view section, std::string_view key)
{
    const std::size_t s = findSection(section, nameHash(section));
    if (s == kNone)
        return;
    const std::size_t e = findKey(s, key, nameHash(key));
    if (e == kNone)
        return;
    auto& entries = sections_[s].entries;
    // Emptying just one slot would also cut the probe runs of keys stored past it, so the whole
    // table is rebuilt.
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(e));
    // The keys behind it moved up one place.
    reindexKeys();
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    const std::string* v = find(section, key);
    return v ? *v : std::string(fallback);
}

long long IniFile::readInt64(std::string_view section, std::string_view key, long long fallback) const
{
    const std::string* v = find(section, key);
    // A missing key and a value that does not parse as an integer both give the fallback.
    const auto n = v ? parseInt(*v) : std::nullopt;
    return n ? *n : fallback;
}

int IniFile::readInteger(std::string_view section, std::string_view key, int fallback) const
{
    const long long n = readInt64(section, key, fallback);
    // An out-of-range value gives the fallback instead of being cut to int: 3000000000 reads as
    // the fallback.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(n);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const
{
    // Any nonzero integer reads as true; a value that is no integer gives the fallback, as 1 or 0.
    return readInt64(section, key, fallback ? 1 : 0) != 0;
}

double IniFile::readFloat(std::string_view section, std::string_view key, double fallback) const
{
    const std::string* v = find(section, key);
    if (!v)
        return fallback;
    std::optional<double> d;
    if (v->find(',') == std::string::npos) {
        d = parseDouble(*v);
    } else {
        // Files written under a comma-decimal locale hold "0,001".
        std::string dotted = *v;
        std::replace(dotted.begin(), dotted.end(), ',', '.');
        d = parseDouble(dotted);
    }
    return d ? *d : fallback;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    setValue(section, key, value);
}

void IniFile::writeInt64(std::string_view section, std::string_view key, long long value)
{
    setValue(section, key, formatInt(value));
}

void IniFile::writeInteger(std::string_view section, std::string_view key, int value)
{
    setValue(section, key, formatInt(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value)
{
    // Stored as "1" or "0", the form readBool reads back.
    setValue(section, key, value ? "1" : "0");
}

void IniFile::writeFloat(std::string_view section, std::string_view key, double value)
{
    setValue(section, key, formatGeneral15(value));
}

}  // namespace hw

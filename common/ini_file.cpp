#include "common/ini_file.h"

#include <algorithm>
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
    std::string out(value);
    std::replace(out.begin(), out.end(), '\r', ' ');
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
}

}  // namespace

IniFile IniFile::parse(std::string_view text)
{
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom)
        text.remove_prefix(kBom.size());

    IniFile ini;
    // An index, not a pointer: adding a section may move the others.
    constexpr std::size_t kNoSection = std::numeric_limits<std::size_t>::max();
    std::size_t current = kNoSection;
    while (!text.empty()) {
        const auto eol = text.find('\n');
        std::string_view line = trimmed(text.substr(0, eol));
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);

        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            const std::string_view name = close == std::string_view::npos ? std::string_view{}
                                                                          : trimmed(line.substr(1, close - 1));
            // A broken header must not let its keys land in the previous section.
            current = kNoSection;
            if (!name.empty())
                current = static_cast<std::size_t>(&ini.sectionForWriting(name) - ini.sections_.data());
            continue;
        }
        const auto eq = line.find('=');
        if (current == kNoSection || eq == std::string_view::npos)
            continue;
        const std::string_view key = trimmed(line.substr(0, eq));
        if (key.empty())
            continue;
        auto& entries = ini.sections_[current].entries;
        const bool known = std::any_of(entries.begin(), entries.end(),
                                       [&](const Entry& e) { return equalsIgnoringAsciiCase(e.key, key); });
        if (!known)
            entries.push_back({std::string(key), std::string(trimmed(line.substr(eq + 1)))});
    }
    return ini;
}

std::string IniFile::text() const
{
    std::string out;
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

const IniFile::Section* IniFile::findSection(std::string_view name) const
{
    const auto it = std::find_if(sections_.begin(), sections_.end(),
                                 [&](const Section& s) { return equalsIgnoringAsciiCase(s.name, name); });
    return it == sections_.end() ? nullptr : &*it;
}

IniFile::Section& IniFile::sectionForWriting(std::string_view name)
{
    const auto it = std::find_if(sections_.begin(), sections_.end(),
                                 [&](const Section& s) { return equalsIgnoringAsciiCase(s.name, name); });
    if (it != sections_.end())
        return *it;
    sections_.push_back({std::string(name), {}});
    return sections_.back();
}

std::vector<std::string> IniFile::sections() const
{
    std::vector<std::string> names;
    for (const Section& s : sections_)
        names.push_back(s.name);
    return names;
}

std::vector<std::string> IniFile::keys(std::string_view section) const
{
    std::vector<std::string> names;
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            names.push_back(e.key);
    return names;
}

bool IniFile::hasSection(std::string_view section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const
{
    return value(section, key).has_value();
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    for (const Entry& e : s->entries)
        if (equalsIgnoringAsciiCase(e.key, key))
            return e.value;
    return std::nullopt;
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    Section& s = sectionForWriting(section);
    for (Entry& e : s.entries) {
        if (equalsIgnoringAsciiCase(e.key, key)) {
            e.value = singleLine(value);
            return;
        }
    }
    s.entries.push_back({std::string(key), singleLine(value)});
}

void IniFile::eraseKey(std::string_view section, std::string_view key)
{
    if (findSection(section)) {
        auto& entries = sectionForWriting(section).entries;
        std::erase_if(entries, [&](const Entry& e) { return equalsIgnoringAsciiCase(e.key, key); });
    }
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    auto v = value(section, key);
    return v ? std::move(*v) : std::string(fallback);
}

long long IniFile::readInt64(std::string_view section, std::string_view key, long long fallback) const
{
    const auto v = value(section, key);
    const auto n = v ? parseInt(*v) : std::nullopt;
    return n ? *n : fallback;
}

int IniFile::readInteger(std::string_view section, std::string_view key, int fallback) const
{
    const long long n = readInt64(section, key, fallback);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(n);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const
{
    return readInt64(section, key, fallback ? 1 : 0) != 0;
}

double IniFile::readFloat(std::string_view section, std::string_view key, double fallback) const
{
    auto v = value(section, key);
    if (!v)
        return fallback;
    // Files written under a comma-decimal locale hold "0,001".
    std::replace(v->begin(), v->end(), ',', '.');
    const auto d = parseDouble(*v);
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
    setValue(section, key, value ? "1" : "0");
}

void IniFile::writeFloat(std::string_view section, std::string_view key, double value)
{
    setValue(section, key, formatGeneral15(value));
}

}  // namespace hw

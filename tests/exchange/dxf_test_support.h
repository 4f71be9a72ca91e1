#pragma once
// Reading back what the DXF writers produce: group code / value pairs, entities and table
// records, each written as "code/value code/value ..." for comparison with what a test expects.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace hw::test {

using DxfPairs = std::vector<std::pair<std::string, std::string>>;

// Every line must end with CR LF, the last one too.
inline DxfPairs dxfPairs(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) {
            ADD_FAILURE() << "unterminated last line: " << bytes.substr(pos);
            break;
        }
        lines.push_back(bytes.substr(pos, end - pos));
        EXPECT_EQ(lines.back().find('\n'), std::string::npos) << "bare LF in " << lines.back();
        pos = end + 2;
    }
    EXPECT_EQ(lines.size() % 2, 0u);
    DxfPairs pairs;
    for (size_t i = 0; i + 1 < lines.size(); i += 2)
        pairs.emplace_back(lines[i], lines[i + 1]);
    return pairs;
}

// Records starting with 0/`kind` between 0/SECTION 2/`section` and its 0/ENDSEC (for tables:
// only within the table whose 2/ name is `table`).
inline std::vector<std::string> dxfRecords(const DxfPairs& pairs, const std::string& section,
                                           const std::string& table = {})
{
    std::vector<std::string> records;
    bool inSection = false;
    bool inTable = table.empty();
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto& [code, value] = pairs[i];
        if (code == "0" && value == "SECTION" && i + 1 < pairs.size()) {
            inSection = pairs[i + 1].second == section;
            ++i;
            continue;
        }
        if (!inSection)
            continue;
        if (code == "0" && value == "ENDSEC") {
            inSection = false;
            continue;
        }
        if (code == "0" && value == "ENDTAB") {
            inTable = table.empty();
            continue;
        }
        if (!table.empty() && code == "0" && value == "TABLE" && i + 1 < pairs.size()) {
            inTable = pairs[i + 1].second == table;
            i += 2;  // the name and the record count
            continue;
        }
        if (!inTable)
            continue;
        if (code == "0")
            records.push_back("0/" + value);
        else if (!records.empty())
            records.back() += " " + code + "/" + value;
    }
    return records;
}

inline std::vector<std::string> dxfEntities(const std::string& bytes)
{
    return dxfRecords(dxfPairs(bytes), "ENTITIES");
}

// The names (group 2) of a table's records.
inline std::vector<std::string> dxfTableNames(const std::string& bytes, const std::string& table)
{
    std::vector<std::string> names;
    for (const std::string& record : dxfRecords(dxfPairs(bytes), "TABLES", table)) {
        const size_t at = record.find(" 2/");
        const size_t end = record.find(' ', at + 3);
        names.push_back(record.substr(at + 3, end == std::string::npos ? std::string::npos : end - at - 3));
    }
    return names;
}

inline std::string joinLines(const std::vector<std::string>& v)
{
    std::string out;
    for (const std::string& s : v)
        out += "  " + s + "\n";
    return out;
}

}  // namespace hw::test

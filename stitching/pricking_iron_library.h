#pragma once
// The user's library of pricking irons: the built-in set, the library file, and the lookups
// that find an iron for a tool or for a hole read from a file.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "common/result.h"
#include "stitching/pricking_iron.h"

namespace hw {

// In the application-data folder.
inline constexpr std::string_view kPrickingIronsFileName = "prickingirons.hwcp";
inline constexpr std::string_view kPrickingIronsFileType = "Hidewright_PrickingIronGroups";

// Appends the fourteen built-in groups, named in the language (English for one the interface
// does not have).
void createDefaultPrickingIrons(TPrickingIronGroups& groups, std::string_view langId);

// Rewrites the kind words of an iron name ("Diamond", "French", "Flat", "Round" and their words in
// the other languages of the interface) into the language: of each kind, the first word of
// another language, case-sensitively, becomes the language's word and a blank. Japanese, Chinese
// and English words are found anywhere in the name, the others only where no letter follows.
// Then one left-to-right pass turns every two consecutive blanks into one, so that
// "Diamond 4mm", "Diamant 4mm" and "菱目 4mm" map onto each other.
std::string translatePrickingIronName(std::string_view name, std::string_view langId);
// The same for the iron of every group. The irons are shared with the holes made with them,
// which therefore show the new names too.
void translatePrickingIronNames(TPrickingIronGroups& groups, std::string_view langId);

// Appends the groups of the library file, in file order, as non-system groups unless the file
// says otherwise. A group that cannot be read is skipped. When the library is still empty
// afterwards (no file, unreadable file, no group that could be read) the built-in set is made.
// Fails, naming the file, when the file exists but could not be read whole (not readable, not
// JSON, no group list, a group skipped): saving the library would then lose part of the file.
Status loadPrickingIrons(TPrickingIronGroups& groups, const std::filesystem::path& file, std::string_view langId);
// The same for the bytes of a library file that exists; `file` only names it in failures.
Status readPrickingIrons(TPrickingIronGroups& groups, std::string_view bytes, const std::filesystem::path& file,
                         std::string_view langId);

// Writes the whole library, system groups included; the previous file survives a failure.
Status savePrickingIrons(const TPrickingIronGroups& groups, const std::filesystem::path& file);
// The bytes savePrickingIrons writes.
std::string prickingIronsFileBytes(const TPrickingIronGroups& groups);

// The first group whose iron has exactly this letter and, unless anyPitch, exactly this pitch.
std::shared_ptr<TPrickingIronGroup> findPrickingIronGroup(const TPrickingIronGroups& groups,
                                                          std::string_view bladeType, bool anyPitch, float pitch);

enum class THoleIronSource {
    ProjectFile,     // a new iron takes the blade of the library's first iron of the kind
    RepositoryPart,  // a new iron takes the defaults
};

// The iron a stored hole ({"bt", "p"}) refers to: the library's iron of exactly this letter and
// pitch, else a new iron of that letter and pitch that does not enter the library, named
// "Unknown <pitch>mm", so that the hole is saved back as it was read (another iron of the kind
// would change its pitch without a word).
std::shared_ptr<TPrickingIron> resolveHoleIron(const TPrickingIronGroups& groups, std::string_view bladeType,
                                               float pitch, THoleIronSource source);

// A stored iron as the library names its irons, for messages: the kind word in the language and
// the pitch ("Diamond 5.5mm"); a letter of no kind stands for itself ("X 3.5mm").
std::string storedIronName(std::string_view bladeType, float pitch, std::string_view langId);

}  // namespace hw

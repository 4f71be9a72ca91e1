/*
 * Reads zip archives from memory through libzip, extracts them into folders and builds new
 * archives as bytes. fromBytes keeps the data in a heap string owned by State, so libzip's buffer
 * source stays valid while ZipArchive moves, and lists all entry names once; names_[i] is libzip's
 * entry i. Extraction first refuses any unsafe name, then walks every target path without creating
 * anything, and only then makes folders and writes files, each through writeFileAtomically.
 * makeZipArchive validates the entries before libzip is involved, writes into a kept buffer source
 * and copies the bytes out after closing.
 */
#include "common/zip_archive.h"

#include "common/atomic_file.h"
#include "common/multi_lang.h"

#include <zip.h>

#include <chrono>
#include <optional>
#include <set>
#include <system_error>

namespace hw {

namespace fs = std::filesystem;

namespace {

// The text is copied before zip_error_fini releases it; the error must have been initialized and
// must not be used afterwards.
std::string libzipMessage(zip_error_t& error)
{
    std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    return message;
}

// An empty archive is just the end-of-central-directory record; libzip writes nothing at all
// for one.
const std::string kEmptyArchive("PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);

// The relative path an entry name stands for, or the reason it is refused.
struct EntryPath {
    // Parts of the name in order, with empty and "." parts dropped.
    std::vector<std::string> components;
    // Set when the name ends in '/'.
    bool folder = false;
    // Empty when the name is accepted.
    std::string refusal;
};

// Example: "a//./b/" gives components a, b and folder set; "x/../y" is refused; "./" gives no
// components.
EntryPath entryPath(std::string_view name)
{
    EntryPath path;
    if (name.empty())
        path.refusal = "empty name";
    else if (name.find('\\') != std::string_view::npos)
        path.refusal = "backslash in the name";
    else if (name.front() == '/')
        path.refusal = "absolute path";
    else if (name.size() >= 2 && name[1] == ':' &&
             ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        path.refusal = "drive letter";
    // The rest assumes a non-empty relative name with forward slashes only.
    if (!path.refusal.empty())
        return path;

    path.folder = name.back() == '/';
    while (!name.empty()) {
        const auto slash = name.find('/');
        const std::string_view part = name.substr(0, slash);
        // With no slash left, the whole remainder is the last part and the loop ends.
        name.remove_prefix(slash == std::string_view::npos ? name.size() : slash + 1);
        if (part == "..") {
            path.refusal = "\"..\" in the path";
            return path;
        }
        if (!part.empty() && part != ".")
            path.components.emplace_back(part);
    }
    return path;
}

std::string refusedEntry(std::string_view name, std::string_view reason)
{
    return "refused entry \"" + std::string(name) + "\": " + std::string(reason);
}

// The paths of all names, or the refusal of the first unsafe one.
std::optional<std::string> checkNames(const std::vector<std::string>& names, std::vector<EntryPath>& paths)
{
    // paths[i] belongs to names[i]; after a refusal the vector ends at the refused name.
    paths.clear();
    paths.reserve(names.size());
    for (const std::string& name : names) {
        paths.push_back(entryPath(name));
        if (!paths.back().refusal.empty())
            return refusedEntry(name, paths.back().refusal);
    }
    return std::nullopt;
}

// Joins components, never the raw name, so dropped parts and slashes do not reach the filesystem.
fs::path targetOf(const fs::path& folder, const EntryPath& entry)
{
    fs::path target = folder;
    for (const std::string& part : entry.components)
        target /= part;
    return target;
}

// An entry without a stored time is an error, since extractSelected sets every written file's time
// from it.
Result<std::time_t> entryTime(zip_t* archive, std::size_t index, const std::string& name)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0)
        return Failure{"cannot read entry \"" + name + "\": " + zip_strerror(archive)};
    if (!(stat.valid & ZIP_STAT_MTIME))
        return Failure{"entry \"" + name + "\" has no modification time"};
    return stat.mtime;
}

// Checks the folders between `folder` and the entry's target and, with `create`, makes the
// missing ones. A link on the way could lead anywhere, so it is refused.
std::optional<std::string> preparePath(const fs::path& folder, const EntryPath& entry, bool create)
{
    // Each prefix of the target is checked in turn, so a link or file anywhere along the way stops
    // the entry.
    fs::path current = folder;
    for (std::size_t i = 0; i < entry.components.size(); ++i) {
        current /= entry.components[i];
        const bool last = i + 1 == entry.components.size();
        std::error_code ec;
        // symlink_status does not follow links, so the link itself is seen; a missing path reads
        // as not existing.
        const fs::file_status status = fs::symlink_status(current, ec);
        if (fs::is_symlink(status))
            return "the path runs through a symbolic link";
        if (fs::exists(status)) {
            // Every part before the last, and the last of a folder entry, must be a folder; the
            // last part of a file entry must not be one.
            if (!last || entry.folder) {
                if (!fs::is_directory(status))
                    return "\"" + current.string() + "\" is not a folder";
            } else if (fs::is_directory(status)) {
                return "\"" + current.string() + "\" is a folder";
            }
        } else if (create && (!last || entry.folder)) {
            // false with no error code means the folder exists after all, which is accepted.
            if (!fs::create_directory(current, ec) && ec)
                return "cannot create \"" + current.string() + "\": " + ec.message();
        }
    }
    return std::nullopt;
}

}  // namespace

// Owns the archive bytes and the libzip handle together; copying is deleted so the handle is
// discarded exactly once.
struct ZipArchive::State {
    std::unique_ptr<std::string> bytes;  // libzip reads from here; the address must not move
    zip_t* archive = nullptr;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    // zip_discard closes a read-only archive without writing and frees its source.
    ~State()
    {
        if (archive)
            zip_discard(archive);
    }
};

// The special members are defined here, where State is complete, for the unique_ptr to delete it.
ZipArchive::ZipArchive(std::unique_ptr<State> state) : state_(std::move(state)) {}
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

Result<ZipArchive> ZipArchive::fromBytes(std::string bytes)
{
    // Empty input is refused before libzip sees it.
    if (bytes.empty())
        return Failure{"not a zip archive: no data"};
    auto state = std::make_unique<State>();
    state->bytes = std::make_unique<std::string>(std::move(bytes));

    zip_error_t error;
    zip_error_init(&error);
    // The last-but-one argument 0 tells libzip not to free the buffer; State->bytes owns it.
    zip_source_t* source = zip_source_buffer_create(state->bytes->data(), state->bytes->size(), 0, &error);
    if (!source)
        return Failure{"not a zip archive: " + libzipMessage(error)};
    // Opened read-only, with consistency checks of the directory.
    state->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!state->archive) {
        // On a failed open the source still belongs to the caller, so it is freed here; on success
        // the archive owns it.
        zip_source_free(source);
        return Failure{"not a zip archive: " + libzipMessage(error)};
    }
    zip_error_fini(&error);

    // The state is moved in before names are collected, so the early return below discards the
    // archive through the destructor.
    ZipArchive archive(std::move(state));
    const zip_int64_t count = zip_get_num_entries(archive.state_->archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // ZIP_FL_ENC_GUESS lets libzip guess the stored name's encoding and return it as UTF-8.
        const char* name = zip_get_name(archive.state_->archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!name)
            return Failure{"damaged zip archive: " + std::string(zip_strerror(archive.state_->archive))};
        archive.names_.emplace_back(name);
    }
    return archive;
}

Result<ZipArchive> ZipArchive::fromFile(const fs::path& path)
{
    auto bytes = readWholeFile(path);
    if (!bytes)
        return Failure{bytes.error()};
    // A read error already names the file and is returned as it is; an archive error is wrapped
    // with the path.
    auto archive = fromBytes(std::move(bytes).value());
    if (!archive)
        return Failure{fillInPhrase(builtInEnglish("CannotReadFile"), {path.string(), archive.error()})};
    return archive;
}

// index must be below names_.size(); names_[index] is not checked.
Result<std::string> ZipArchive::readIndex(std::size_t index) const
{
    zip_t* archive = state_->archive;
    const std::string& name = names_[index];
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0)
        return Failure{"cannot read entry \"" + name + "\": " + zip_strerror(archive)};
    // The declared size is checked first to refuse a large entry before anything is decompressed.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kMaxZipEntrySize)
        return Failure{"entry \"" + name + "\" is too large"};

    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file)
        return Failure{"cannot read entry \"" + name + "\": " + zip_strerror(archive)};
    std::string data;
    if (stat.valid & ZIP_STAT_SIZE)
        data.reserve(static_cast<std::size_t>(stat.size));
    // Data comes in 64 KiB pieces, so the running total can be checked against the limit after
    // every piece.
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            std::string message = "damaged entry \"" + name + "\": " + zip_file_strerror(file);
            zip_fclose(file);
            return Failure{std::move(message)};
        }
        if (n == 0)
            break;
        // The size in the directory may lie; the limit holds for what actually comes out.
        if (data.size() + static_cast<std::size_t>(n) > kMaxZipEntrySize) {
            // The entry is closed on every early return, so the handle never leaks.
            zip_fclose(file);
            return Failure{"entry \"" + name + "\" is too large"};
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    // zip_fclose reports a damaged entry, such as a bad checksum, only here, as a libzip error
    // code that is turned into text.
    if (const int error = zip_fclose(file); error != 0) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, error);
        return Failure{"damaged entry \"" + name + "\": " + libzipMessage(zipError)};
    }
    return data;
}

// A linear search; with duplicate names the first entry wins.
Result<std::string> ZipArchive::read(std::string_view name) const
{
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name)
            return readIndex(i);
    }
    return Failure{"no entry \"" + std::string(name) + "\" in the archive"};
}

// Extracts every entry, in three passes: all names are checked, all target paths are walked
// without creating anything, then folders are made and files written in archive order.
Status ZipArchive::extractTo(const fs::path& folder) const
{
    const auto failure = [&](const std::string& reason) {
        return Failure{fillInPhrase(builtInEnglish("CannotExtractInto"), {folder.string(), reason})};
    };

    std::vector<EntryPath> paths;
    // A single unsafe name refuses the whole archive before the destination is touched.
    if (auto refusal = checkNames(names_, paths))
        return failure(*refusal);

    std::error_code ec;
    // An existing destination folder is fine; only a real error stops here.
    fs::create_directories(folder, ec);
    if (ec)
        return failure(ec.message());
    // The dry run finds conflicts, such as a file where a folder is needed, before any file is
    // written.
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (auto problem = preparePath(folder, paths[i], false))
            return failure(refusedEntry(names_[i], *problem));
    }

    for (std::size_t i = 0; i < names_.size(); ++i) {
        const EntryPath& entry = paths[i];
        // Checked again with creation on, since earlier entries may have changed what lies on the
        // way.
        if (auto problem = preparePath(folder, entry, true))
            return failure(refusedEntry(names_[i], *problem));
        // Folder entries and names that reduce to nothing, such as "./", carry no data to write.
        if (entry.folder || entry.components.empty())
            continue;
        auto data = readIndex(i);
        if (!data)
            return failure(data.error());
        // The write error already names the file, so it is not wrapped.
        if (auto written = writeFileAtomically(targetOf(folder, entry), *data); !written)
            return Failure{written.error()};
    }
    return Status::success();
}

// Like extractTo, but filter decides per file whether it is written; the result lists the targets
// of all file entries, written or not.
Result<std::vector<fs::path>> ZipArchive::extractSelected(const fs::path& folder, const ZipExtractFilter& filter) const
{
    const auto failure = [&](const std::string& reason) {
        return Failure{fillInPhrase(builtInEnglish("CannotExtractInto"), {folder.string(), reason})};
    };

    std::vector<EntryPath> paths;
    if (auto refusal = checkNames(names_, paths))
        return failure(*refusal);

    struct Pending {
        std::size_t index;
        fs::path target;
        std::string data;
        std::time_t modified;
    };
    std::vector<fs::path> targets;
    std::vector<Pending> pending;
    // Every entry is checked and read before anything is written, so a damaged entry anywhere
    // leaves the destination untouched; the selected data is held in memory.
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const EntryPath& entry = paths[i];
        if (auto problem = preparePath(folder, entry, false))
            return failure(refusedEntry(names_[i], *problem));
        if (entry.folder || entry.components.empty())
            continue;
        // The time is needed before filtering, so an entry without one fails the extraction even
        // if it would be skipped.
        const auto modified = entryTime(state_->archive, i, names_[i]);
        if (!modified)
            return failure(modified.error());
        auto data = readIndex(i);
        if (!data)
            return failure(data.error());
        fs::path target = targetOf(folder, entry);
        // The filter sees the target path and the entry's time, for example to skip files that are
        // already newer.
        if (filter(target, *modified))
            pending.push_back({i, target, std::move(data).value(), *modified});
        // Skipped files are listed too, so the caller learns all files the archive holds.
        targets.push_back(std::move(target));
    }

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return failure(ec.message());
    for (const Pending& file : pending) {
        if (auto problem = preparePath(folder, paths[file.index], true))
            return failure(refusedEntry(names_[file.index], *problem));
        if (auto written = writeFileAtomically(file.target, file.data); !written)
            return Failure{written.error()};
        // The time decides whether a later archive replaces the file, so it must be the entry's.
        const auto when = std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(file.modified));
        fs::last_write_time(file.target, when, ec);
        if (ec)
            return Failure{"Cannot set the time of \"" + file.target.string() + "\": " + ec.message()};
    }
    return targets;
}

// The names are checked for empty, NUL, duplicate and folders with data before libzip is used, so
// a bad list fails with a plain reason.
Result<std::string> makeZipArchive(const std::vector<ZipEntry>& entries)
{
    // The views point into entries, which outlive the set.
    std::set<std::string_view> seen;
    for (const ZipEntry& entry : entries) {
        // A NUL would cut the name short at c_str(), which libzip is given.
        if (entry.name.empty() || entry.name.find('\0') != std::string::npos)
            return Failure{"invalid entry name \"" + entry.name + "\""};
        if (!seen.insert(entry.name).second)
            return Failure{"duplicate entry name \"" + entry.name + "\""};
        if (entry.name.back() == '/' && !entry.data.empty())
            return Failure{"folder entry \"" + entry.name + "\" with data"};
    }
    // An empty list skips libzip altogether and returns the fixed record.
    if (entries.empty())
        return kEmptyArchive;

    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer source that libzip writes the archive into.
    zip_source_t* output = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!output)
        return Failure{libzipMessage(error)};
    // ZIP_TRUNCATE starts from an empty archive instead of reading the empty buffer as one.
    zip_t* archive = zip_open_from_source(output, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(output);
        return Failure{libzipMessage(error)};
    }
    zip_error_fini(&error);
    zip_source_keep(output);  // the archive releases it on close, but its bytes are read afterwards

    // The message is taken before zip_discard frees the archive; freeing output then drops the
    // reference kept above.
    const auto abandon = [&]() -> Failure {
        std::string message = zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(output);
        return Failure{message};
    };
    for (const ZipEntry& entry : entries) {
        // A trailing '/' marks a folder entry, added without data.
        if (entry.name.back() == '/') {
            const zip_int64_t index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
            if (index < 0)
                return abandon();
            if (entry.modified && zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), *entry.modified, 0) != 0)
                return abandon();
            continue;
        }
        // With 0 as the last argument libzip does not free entry.data, which stays owned by
        // entries.
        zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        if (!data)
            return abandon();
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source that was not added still belongs to the caller.
            zip_source_free(data);
            return abandon();
        }
        // Every file entry is stored deflate-compressed.
        if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0)
            return abandon();
        if (entry.modified && zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), *entry.modified, 0) != 0)
            return abandon();
    }
    // zip_close is where the archive is written into output; on failure the archive is still open
    // and is discarded.
    if (zip_close(archive) != 0)
        return abandon();

    std::string bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size is needed to size the string, and the source must be opened for reading.
    bool ok = zip_source_stat(output, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && zip_source_open(output) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(stat.size));
        // A short read counts as a failure.
        ok = zip_source_read(output, bytes.data(), stat.size) == static_cast<zip_int64_t>(stat.size);
        zip_source_close(output);
    }
    // The error text is taken before freeing output releases it.
    std::string message = ok ? std::string() : zip_error_strerror(zip_source_error(output));
    zip_source_free(output);
    if (!ok)
        return Failure{"cannot collect the archive: " + message};
    return bytes;
}

// The file is only touched once the whole archive has been built in memory.
Status writeZipFile(const fs::path& path, const std::vector<ZipEntry>& entries)
{
    const auto bytes = makeZipArchive(entries);
    if (!bytes)
        return Failure{fillInPhrase(builtInEnglish("CannotWriteFile"), {path.string(), bytes.error()})};
    return writeFileAtomically(path, *bytes);
}

}  // namespace hw

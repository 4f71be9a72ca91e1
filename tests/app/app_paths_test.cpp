/*
 * Checks how resolveAppPaths picks the data folder and derives the repository and catalog folders
 * beneath it, and how createAppFolders makes them on disk. EnvironmentValue changes XDG_DATA_HOME
 * or HOME for one scope and puts the earlier value back when it ends, so each case of the priority
 * table starts from the environment the case itself sets. The table sets the order: an explicit
 * data folder first, then an absolute, non-empty XDG_DATA_HOME, then HOME, and an error when none
 * of them applies.
 */
#include "app/app_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "tests/support/temp_folder.h"

namespace hw {
namespace {

// Sets (or unsets) an environment variable for one scope.
class EnvironmentValue {
public:
    // The old value is read before anything changes, so the destructor can put it back; a variable
    // that was unset before is unset again afterwards.
    EnvironmentValue(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvironmentValue()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Copying is deleted so that only one object restores the variable when the scope ends.
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    // Only the caller's pointer is kept, so the name must outlive this object; every test passes a
    // string literal.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AppPaths, DataFolderByPriority)
{
    struct Case {
        const char* what;
        std::string dataDir;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;  // empty: an error
    };
    // The "relative" case: "rel/share" is not absolute, so it is passed over and HOME gives
    // "/home/u/.local/share/" plus the program's folder.
    const Case cases[] = {
        {"--data-dir wins", "/tmp/portable", "/x", "/home/u", "/tmp/portable"},
        {"XDG_DATA_HOME", "", "/x/share", "/home/u", "/x/share/hidewright"},
        {"relative XDG_DATA_HOME is ignored", "", "rel/share", "/home/u", "/home/u/.local/share/hidewright"},
        {"empty XDG_DATA_HOME is ignored", "", "", "/home/u", "/home/u/.local/share/hidewright"},
        {"HOME", "", std::nullopt, "/home/u", "/home/u/.local/share/hidewright"},
        {"nothing to go by", "", std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so both variables are restored at the end of each case, before
        // the next case sets its own.
        const EnvironmentValue xdg("XDG_DATA_HOME", c.xdg);
        const EnvironmentValue home("HOME", c.home);
        const auto paths = resolveAppPaths(c.dataDir);
        if (c.expected.empty()) {
            EXPECT_FALSE(paths);
            continue;
        }
        ASSERT_TRUE(paths) << paths.error();
        const std::filesystem::path base(c.expected);
        EXPECT_EQ(paths->FAppDataPath, base);
        EXPECT_EQ(paths->FRepositoryPath, base / "repository");
        EXPECT_EQ(paths->FCatalogPath, base / "catalogs");
    }
}

TEST(AppPaths, RelativeDataDirBecomesAbsolute)
{
    // Only the last component is checked, because the absolute prefix depends on where the test
    // runs.
    const auto paths = resolveAppPaths("portable");
    ASSERT_TRUE(paths);
    EXPECT_TRUE(paths->FAppDataPath.is_absolute());
    EXPECT_EQ(paths->FAppDataPath.filename(), "portable");
}

TEST(AppPaths, CreatesFoldersOrSaysWhichFailed)
{
    test::TempFolder temp;
    const auto paths = resolveAppPaths((temp / "a" / "data").string());
    ASSERT_TRUE(paths);
    ASSERT_TRUE(createAppFolders(*paths));
    // The intermediate folder "a" is created too, so a data folder several levels deep needs no
    // parent to exist beforehand.
    EXPECT_EQ(temp.listing(),
              (std::vector<std::string>{"a", "a/data", "a/data/catalogs", "a/data/repository"}));
    // Again is no error.
    EXPECT_TRUE(createAppFolders(*paths));

    // A plain file where the data folder should be makes the creation fail, and the error must
    // name that path so the user can see which folder failed.
    test::putFile(temp / "blocked", "a file");
    const auto blocked = resolveAppPaths((temp / "blocked").string());
    const Status s = createAppFolders(*blocked);
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find((temp / "blocked").string()), std::string::npos) << s.error();
}

}  // namespace
}  // namespace hw

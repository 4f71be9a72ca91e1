// The program is killed while a script sits idle after an edit; the next start of the window's
// start-up sequence on the same data folder gets the edit back.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/app_session.h"
#include "canvas/editor.h"
#include "common/version.h"
#include "model/shape_list.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace hw {
namespace {

namespace fs = std::filesystem;

bool hasAutosaveFile(const fs::path& folder)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().starts_with("autosave_") && entry.file_size(ec) > 0)
            return true;
    return false;
}

TEST(ScriptCrashRecovery, EditOfAKilledScriptComesBackAtTheNextStart)
{
    test::TempFolder temp;
    const fs::path data = temp / "data";
    const fs::path project = temp / "bag.hwc";
    fs::copy_file(fs::path(HW_TEST_DATA_DIR) / "cli/bag.hwc", project);
    const fs::path script = temp / "edit_then_idle.txt";
    test::putFile(script, "open " + project.string() + "\naction actLayer_AddNewLayer\nwait 120\n");

    const std::string program = HW_HIDEWRIGHT;
    std::vector<std::string> command{program, "--script", script.string(), "--data-dir", data.string()};
    std::vector<char*> argv;
    for (std::string& a : command)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // The autosave comes a few seconds after the edit; a sanitizer build is slow to start.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!hasAutosaveFile(data) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const bool saved = hasAutosaveFile(data);

    // A second window started meanwhile leaves the running script's autosave alone.
    if (saved) {
        test::ScriptedDialogs dialogs;
        TAppSession second(TAppPaths{data, data / "repository", data / "catalogs"}, dialogs, nullptr);
        ASSERT_TRUE(second.startUp(TStartupArgs{}));
        EXPECT_FALSE(second.editor().PathList().FIsChanged);
        EXPECT_TRUE(hasAutosaveFile(data));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(saved) << "the script never wrote its autosave file";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the script ended by itself";

    // What the project holds without the edit.
    test::ScriptedDialogs dialogs;
    TAppPaths paths{data, data / "repository", data / "catalogs"};
    size_t savedLayers = 0;
    int savedShapes = 0;
    {
        test::ScriptedDialogs quiet;
        TAppSession reference(TAppPaths{temp / "other", temp / "other/repository", temp / "other/catalogs"}, quiet,
                              nullptr);
        ASSERT_TRUE(reference.openProject(project));
        savedLayers = reference.editor().PathList().FLayers.size();
        savedShapes = reference.editor().PathList().Count();
    }

    TAppSession session(paths, dialogs, nullptr);
    TStartupArgs args;
    args.systemLanguage = "en";
    ASSERT_TRUE(session.startUp(args));
    const TShapeList& shapes = session.editor().PathList();
    EXPECT_EQ(shapes.FLayers.size(), savedLayers + 1);
    EXPECT_EQ(shapes.Count(), savedShapes);
    EXPECT_TRUE(shapes.FIsChanged);
    EXPECT_FALSE(hasAutosaveFile(data)) << "the recovered file is not tried again";

    // Back under its own name, and the user is told when it was saved. The release notes came
    // with the second window's start and do not come again.
    EXPECT_EQ(session.projectFile(), project);
    EXPECT_EQ(session.title(), "bag.hwc - " + std::string(kProgramName) + " ver" + kProgramVersion);
    const auto& shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("recovered from the automatic save of"), std::string::npos) << shown[0].text;
    // Save writes it there.
    ASSERT_TRUE(session.actSaveProjectExecute());
    EXPECT_FALSE(session.editor().PathList().FIsChanged);
}

}  // namespace
}  // namespace hw

#pragma once
// A headless session driven by editor scripts, as the command line runs them: a document opened
// at 10 pixels a millimetre with the origin in the canvas's corner, so that script positions in
// millimetres land on exact pixels, and the project a script saves read back. Header only: it
// needs the application library, which the support library does not link.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/headless_session.h"
#include "canvas/editor.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "stitching/project_file.h"
#include "tests/support/temp_folder.h"

namespace hw::test {

class ScriptSession {
public:
    using Shapes = std::vector<std::unique_ptr<THW_Path>>;

    explicit ScriptSession(THeadlessPlatform platform = {}, THeadlessSession::Output output = {})
        : platform_(platform), output_(std::move(output))
    {
        restart();
    }

    TempFolder temp;

    THeadlessSession& session() { return *session_; }
    TEditor& editor() { return session_->editor(); }

    // A new session: the options and the boxes as they start.
    void restart()
    {
        session_.reset();
        session_ = std::make_unique<THeadlessSession>(
            TAppPaths{temp / "data", temp / "data/repository", temp / "data/catalogs"}, platform_,
            output_ ? output_ : [](const std::string&) {}, nullptr);
        standardView();
    }

    // A fresh session with the built-in irons and `doc` open; what the script prints goes to
    // `printed`, emptied first.
    static std::unique_ptr<ScriptSession> withIrons(const TShapeList& doc, std::vector<std::string>& printed)
    {
        printed.clear();
        auto s = std::make_unique<ScriptSession>(THeadlessPlatform{},
                                                 [&printed](const std::string& line) { printed.push_back(line); });
        s->session().loadUserData();
        s->open(doc);
        return s;
    }

    // Opens the document in place of what is open.
    void open(const TShapeList& doc)
    {
        ASSERT_TRUE(writeProjectFile(doc, {}, temp / "in.hwc"));
        const Status s = session_->openProject(temp / "in.hwc");
        ASSERT_TRUE(s) << s.error();
        standardView();
    }

    Status run(const std::string& script)
    {
        putFile(temp / "s.txt", script);
        return session_->runScript(temp / "s.txt");
    }

    // Runs the script, saves, and reads the saved shapes back in document order.
    Shapes saved(const std::string& script)
    {
        const Status s = run(script + "\nsave " + (temp / "out.hwc").string() + "\n");
        EXPECT_TRUE(s) << s.error();
        auto content = readProject(fileContent(temp / "out.hwc"), {});
        EXPECT_TRUE(content) << content.error();
        return content ? std::move(content->shapes) : Shapes{};
    }

private:
    void standardView()
    {
        TEditor& e = editor();
        e.setCanvasSize(1000, 800);
        e.FView.FScale = {10, 10};
        e.FView.FOffset = {0, 0};
    }

    THeadlessPlatform platform_;
    THeadlessSession::Output output_;
    std::unique_ptr<THeadlessSession> session_;
};

// A suite that draws `doc`, opens it in a session with the built-in irons and runs scripts on
// it; what the scripts print goes to `printed`.
struct ScriptTest : ::testing::Test {
    TShapeList doc;
    std::vector<std::string> printed;
    std::unique_ptr<ScriptSession> script;

    TEditor& editor() { return script->editor(); }
    void open() { script = ScriptSession::withIrons(doc, printed); }

    // The project as saved now, under `name` in the session's folder.
    std::string savedBytes(const std::string& name = "state.hwc")
    {
        const auto file = script->temp / name;
        const Status s = script->run("save " + file.string());
        EXPECT_TRUE(s) << s.error();
        return fileContent(file);
    }
};

}  // namespace hw::test

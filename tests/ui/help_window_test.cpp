/*
 * Tests the main window's Help menu on a window built over a temporary data folder. SetUp resolves
 * the app paths, shows the window with scripted dialogs and English as the system language, and
 * lets pending events run. It then replaces the session's address opener, so every address a
 * command opens is recorded in opened_ instead of being opened. choose() triggers a Help menu item
 * found by its object name. Modal dialogs are answered by handlers registered with whenModalShows
 * before the command that shows them.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_paths.h"
#include "app/app_session.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/widget_test.h"
#include "ui/frm_hide.h"

namespace hw {
namespace {

class HelpMenu : public test::WidgetTest {
protected:
    void SetUp() override
    {
        // A failed resolve throws with the error text, so no window is ever built without valid
        // paths.
        const auto paths = resolveAppPaths((folder_ / "data").string());
        if (!paths)
            throw std::runtime_error(paths.error());
        TStartupArgs args;
        args.systemLanguage = "en";
        window_ = std::make_unique<TfrmHide>(*paths, dialogs_, args);
        window_->show();
        // A failed ASSERT here returns from SetUp early, before the address hook is installed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        // The release notes of a first start.
        QApplication::processEvents();
        // The hook is set only after the queued events have run, so opened_ holds just the
        // addresses the tests themselves trigger. Returning true reports each open as done.
        window_->session().onOpenUrl = [this](const std::string& url) {
            opened_.push_back(url);
            return true;
        };
    }

    // Chooses the command's item of the Help menu.
    void choose(const char* command)
    {
        QMenu* help = test::findWidget<QMenu>(*window_, "miHelp");
        for (QAction* action : help->actions()) {
            if (action->objectName() == QLatin1String(command)) {
                // A disabled item fails with its name instead of being triggered.
                ASSERT_TRUE(action->isEnabled()) << command;
                action->trigger();
                return;
            }
        }
        // This is reached only when no action in the menu has that object name.
        FAIL() << command << " is not in the Help menu";
    }

    // Members are destroyed in reverse order, so window_ goes before dialogs_ and folder_, which
    // it uses.
    test::TempFolder folder_;
    test::ScriptedDialogs dialogs_;
    std::unique_ptr<TfrmHide> window_;
    std::vector<std::string> opened_;
};

// The address depends on the window's language when the item is triggered: the English page has no
// language segment, and after switching to Japanese the next page carries "ja/".
TEST_F(HelpMenu, PageItemsOpenTheAddressOfTheWindowsLanguage)
{
    choose("actVisitFAQ");
    window_->applyLanguage("ja");
    choose("actHowToUseMandala");
    EXPECT_EQ(opened_, (std::vector<std::string>{"https://hidewright.org/faq/",
                                                 "https://hidewright.org/ja/guide/mandala-mode/"}));
}

TEST_F(HelpMenu, AmpersandBeforeASpaceIsShownNotTakenAsAnAccelerator)
{
    QAction* hotKeys = window_->commandAction("actViewHotKeyList");
    ASSERT_NE(hotKeys, nullptr);
    // The menu shows the text with each accelerator mark removed and "&&" as "&".
    EXPECT_EQ(hotKeys->iconText().toStdString(), "Hot Keys & Shortcut Keys");
    window_->applyLanguage("ja");
    window_->applyLanguage("en");
    EXPECT_EQ(hotKeys->iconText().toStdString(), "Hot Keys & Shortcut Keys");
}

TEST_F(HelpMenu, AboutBoxAndLicenceOpenModallyAndClose)
{
    struct Case {
        const char* command;
        const char* form;
        // The text of one of its widgets, and the button that closes it.
        const char* widget;
        const char* text;
        const char* button;
    };
    const Case cases[] = {
        {"actShowAbout", "frmAbout", "lblVersion", "2.8.3", "btnOK"},
        {"actShowLicenseAgreement", "frmDocuments", "memoDocument", "Copyright (c) 2026 the Hidewright developers",
         "btnClose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::string shownText;
        bool shown = false;
        // The handler is registered before choose(), because the dialog's modal loop blocks until
        // the dialog closes. It returns false for any other form and leaves that form alone.
        test::whenModalShows([&](QWidget& modal) {
            if (modal.objectName() != QLatin1String(c.form))
                return false;
            shown = true;
            QWidget* widget = test::findWidget<QWidget>(modal, c.widget);
            if (auto* label = qobject_cast<QLabel*>(widget))
                shownText = label->text().toStdString();
            else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
                shownText = memo->toPlainText().toStdString();
            // Clicking the closing button ends the modal loop, so choose() can return.
            test::findWidget<QAbstractButton>(modal, c.button)->click();
            return true;
        });
        choose(c.command);
        EXPECT_TRUE(shown);
        EXPECT_NE(shownText.find(c.text), std::string::npos) << shownText;
        // No modal dialog is still open after each case.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // Neither command opens an address.
    EXPECT_TRUE(opened_.empty());
}

}  // namespace
}  // namespace hw

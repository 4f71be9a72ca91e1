#pragma once
// Base of the widget suites: one QApplication on the offscreen platform for the suite.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace hw::test {

class WidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Other suites of this program may have made the application already.
        if (!QApplication::instance())
            app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    static void TearDownTestSuite() { app_.reset(); }

private:
    static inline int argc_ = 1;
    static inline char name_[] = "hw_ui_tests";
    static inline char* argv_[] = {name_, nullptr};
    static inline std::unique_ptr<QApplication> app_;
};

// The child of that object name; a missing one fails the test with its name.
template <class W> W* findWidget(QWidget& root, const char* name)
{
    W* widget = root.findChild<W*>(QString::fromLatin1(name));
    if (!widget)
        throw std::runtime_error(std::string("no widget named ") + name);
    return widget;
}

// Runs `act` on the modal dialog as soon as one shows, until it returns true (it may wait for
// the right dialog). The timer belongs to the application, which outlives the suite even when
// its deferred deletion never runs.
inline void whenModalShows(std::function<bool(QWidget& modal)> act)
{
    auto* timer = new QTimer(QApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act)] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && act(*modal))
            timer->deleteLater();
    });
    timer->start(10);
}

// A box given a new value the way a hand types it: all the old text replaced, then Enter.
inline void typeInto(QWidget& root, const char* box, const char* text)
{
    auto* edit = findWidget<QLineEdit>(root, box);
    ASSERT_TRUE(edit->isVisible()) << box;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace hw::test

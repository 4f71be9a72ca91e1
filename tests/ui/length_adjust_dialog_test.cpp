// The "Stretch Compensation" window driven through its widgets.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "canvas/length_adjust_dialog.h"
#include "tests/ui/widget_test.h"
#include "ui/length_adjust_dialog.h"

namespace hw {
namespace {

using test::findWidget;

class LengthAdjustWindowTest : public test::WidgetTest {};

TEST_F(LengthAdjustWindowTest, ChoicesEnableTheirBoxAndEnterComputesIt)
{
    // The form holds the dialog's state, and the window is built over it, so each widget change
    // shows up in form.
    TfrmLengthAdjustDialog form;
    LengthAdjustWindow window(form);
    EXPECT_EQ(window.windowTitle(), "Stretch Compensation");
    auto* length = findWidget<QLineEdit>(window, "nbLength");
    auto* rate = findWidget<QLineEdit>(window, "nbAdjustRate");
    // By default no adjustment is chosen, so both boxes start disabled and the length shows two
    // decimals.
    EXPECT_TRUE(findWidget<QRadioButton>(window, "rbNoAdjustment")->isChecked());
    EXPECT_FALSE(length->isEnabled());
    EXPECT_FALSE(rate->isEnabled());
    EXPECT_EQ(length->text(), "100.00");

    findWidget<QRadioButton>(window, "rbUseLength")->click();
    EXPECT_EQ(form.choice(), TfrmLengthAdjustDialog::Choice::UseLength);
    EXPECT_TRUE(length->isEnabled());
    EXPECT_FALSE(rate->isEnabled());
    length->selectAll();
    // The box takes an expression. Return evaluates "2*125" to 250, stores it in the form and
    // shows it again as "250.00".
    QTest::keyClicks(length, "2*125");
    QTest::keyClick(length, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(form.nbLength().value(), 250);
    EXPECT_EQ(length->text(), "250.00");

    findWidget<QRadioButton>(window, "rbUseRatio")->click();
    EXPECT_EQ(form.choice(), TfrmLengthAdjustDialog::Choice::UseRatio);
    EXPECT_FALSE(length->isEnabled());
    EXPECT_TRUE(rate->isEnabled());
    // With the ratio chosen, the factor comes from the rate box at its default value.
    EXPECT_NEAR(form.stretchFactor(80), 0.985, 1e-12);
}

TEST_F(LengthAdjustWindowTest, OkAndCancelCloseTheWindow)
{
    // Only OK should make the dialog report acceptance.
    for (const auto& [button, accepted] : {std::pair{"btnOK", true}, std::pair{"btnCancel", false}}) {
        SCOPED_TRACE(button);
        TfrmLengthAdjustDialog form;
        // The structured binding is copied into an init-capture because C++17 lambdas cannot
        // capture structured bindings directly.
        test::whenModalShows([button = button](QWidget& modal) {
            findWidget<QPushButton>(modal, button)->click();
            return true;
        });
        // The dialog is shown without a parent, and its result is true only when closed with OK.
        EXPECT_EQ(showLengthAdjustDialog(form, nullptr), accepted);
    }
}

}  // namespace
}  // namespace hw

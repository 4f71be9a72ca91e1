#include "platform/qt/png_export.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <memory>

#include "canvas/canvas2d.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

class PngExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    static void TearDownTestSuite() { app_.reset(); }

    // A white image with a red square from (10,5) to (20,15).
    static void paintSquare(TCanvas2D& canvas)
    {
        canvas.clear(0xFFFFFFFF);
        canvas.fillRect({10, 5, 20, 15}, 0xFFFF0000, 1);
    }

private:
    static inline int argc_ = 1;
    static inline char name_[] = "hw_platform_qt_tests";
    static inline char* argv_[] = {name_, nullptr};
    static inline std::unique_ptr<QGuiApplication> app_;
};

TEST_F(PngExportTest, WritesTheImageWithItsResolution)
{
    test::TempFolder temp;
    const auto file = temp / "out.png";
    test::putFile(file, "an older file");
    QtImageWriter writer;
    ASSERT_TRUE(writer.writePng(file, 30, 20, 254, paintSquare));

    const QImage image(QString::fromStdString(file.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 30);
    EXPECT_EQ(image.height(), 20);
    // 254 dots per inch are 10000 a metre: the image prints at its true size.
    EXPECT_EQ(image.dotsPerMeterX(), 10000);
    EXPECT_EQ(image.dotsPerMeterY(), 10000);
    EXPECT_EQ(image.pixelColor(15, 10), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 255, 255));
    EXPECT_EQ(temp.listing(), std::vector<std::string>{"out.png"});
}

TEST_F(PngExportTest, FailureNamesTheFileAndWritesNothing)
{
    test::TempFolder temp;
    QtImageWriter writer;
    const auto file = temp / "missing" / "out.png";
    const Status s = writer.writePng(file, 30, 20, 300, paintSquare);
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find(file.string()), std::string::npos) << s.error();
    EXPECT_TRUE(temp.listing().empty());

    const Status empty = writer.writePng(temp / "none.png", 0, 20, 300, paintSquare);
    ASSERT_FALSE(empty);
    EXPECT_TRUE(temp.listing().empty());
}

}  // namespace
}  // namespace hw

/*
 * Tests the arithmetic expression parser: precedence and associativity, and a unary minus accepted
 * only as the very first character. It also covers SQRT and SQR, whose results are substituted at
 * the parser's decimals, text output with the parser's separator, infinity and NaN from division,
 * and conversion to postfix. Malformed input must raise an ExpressionError with a short readable
 * message, and very large input must not crash. The value and text tables run once in the C locale
 * and once under a decimal-comma locale, so results must not depend on the process locale.
 */
#include "common/expression_parser.h"

#include "common/ascii_text.h"

#include "tests/support/comma_locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace hw {
namespace {

struct ValueCase {
    const char* expression;
    double value;
};

// 2^3^2 is 2^9 = 512, not 8^2 = 64; 8/2/2 is 4/2 = 2, not 8/1 = 8.
const ValueCase kValues[] = {
    {"12.5*2", 25},
    {"1-2*3+4", -1},
    {"(1+2)*3", 9},
    {"2^3^2", 512},  // right-associative
    {"2*3^2", 18},
    {"8/2/2", 2},    // left-associative
    {"2-3-4", -5},
    {"-5+2", -3},
    {"--5", 5},
    {"3--2", 5},
    {" 1 + 2 ", 3},
    {"1,5", 15},     // the comma is no separator at all
    {"10/4", 2.5},
    {".5+1.", 1.5},
    {"((((7))))", 7},
    {"SQRT(16)+1", 5},
    {"sqrt(16)", 4},
    {"SQR(3)", 9},
    {"SQRT(2)", 1.41},  // substituted with two decimals
    {"SQRT(2)*100", 141},
    {"2*SQRT(3*3)", 6},
    {"SQRT(SQRT(16))", 2},
    {"SQRT(SQRT(4))", 1.41},
    {"SQR(2-5)", 9},
    {"SQR(SQRT(9))+SQRT(SQR(4))", 13},
    {"SQRT(0)+1", 1},
    {"SQRT(1-1)+2", 2},
    {"SQR(0)*5+1", 1},
};

struct TextCase {
    const char* expression;
    const char* text;
};

// A value that rounds to zero at two decimals, like 0.004, gives empty text.
const TextCase kTexts[] = {
    {"12.5*2", "25"},
    {"1/3", ".33"},   // no leading zero
    {"-1/3", "-.33"},
    {"2/3", ".67"},
    {"1.50", "1.5"},  // no trailing zero
    {"100", "100"},
    {"1-1", ""},      // zero is empty text
    {"0.004", ""},
    {"-0.004", ""},
    {"SQRT(2)", "1.41"},
    {"1/0", "INF"},
    {"0-1/0", "-INF"},
};

void checkValuesAndTexts()
{
    // Decimal point '.' and two decimals, the settings that the expected values in both tables
    // assume.
    const TExpressionParser parser('.', 2);
    for (const auto& c : kValues) {
        SCOPED_TRACE(c.expression);
        // The 1e-9 tolerance still demands the exact two-decimal results, such as 1.41 for
        // SQRT(2).
        EXPECT_NEAR(parser.ParseExpressionToFloat(c.expression), c.value, 1e-9);
    }
    for (const auto& c : kTexts)
        EXPECT_EQ(parser.ParseExpressionToString(c.expression), c.text) << c.expression;
}

TEST(ExpressionParser, ValuesAndTexts)
{
    checkValuesAndTexts();
}

TEST(ExpressionParser, ValuesAndTextsUnderACommaDecimalLocale)
{
    test::CommaDecimalLocale locale;
    checkValuesAndTexts();
}

TEST(ExpressionParser, TextUsesTheParsersSeparatorAndDecimals)
{
    // 1/8 = 0.125 keeps three decimals and loses its leading zero, giving ",125". At zero
    // decimals, 7/2 = 3.5 rounds up to 4.
    EXPECT_EQ(TExpressionParser(',', 3).ParseExpressionToString("1/8"), ",125");
    EXPECT_EQ(TExpressionParser('.', 0).ParseExpressionToString("7/2"), "4");
    // Function results are substituted with the parser's decimals.
    EXPECT_NEAR(TExpressionParser('.', 4).ParseExpressionToFloat("SQRT(2)"), 1.4142, 1e-12);
}

TEST(ExpressionParser, DivisionByZeroFollowsFloatingPoint)
{
    const TExpressionParser parser;
    EXPECT_EQ(parser.ParseExpressionToFloat("1/0"), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(parser.ParseExpressionToFloat("0/0")));
    // NaN is written as NAN, just as infinity is written as INF in the text table.
    EXPECT_EQ(parser.ParseExpressionToString("0/0"), "NAN");
}

TEST(ExpressionParser, PostfixForm)
{
    const struct {
        const char* infix;
        const char* postfix;
    } cases[] = {
        {"1+2*3", "1 2 3 * + "},
        {"2^3^2", "2 3 2 ^ ^ "},
        {"(1+2)*3", "1 2 + 3 * "},
        {"12.5ab*2", "12.5 2 * "},
    };
    // Postfix tokens are each followed by one space, and letters after a number are dropped, as
    // 12.5ab shows.
    const TExpressionParser parser;
    for (const auto& c : cases)
        EXPECT_EQ(parser.infixToPostfix(c.infix), c.postfix) << c.infix;
}

struct ErrorCase {
    std::string expression;
    const char* messagePart;
};

TEST(ExpressionParser, MalformedInputRaisesAClearError)
{
    // Each case names a word the message must contain; letters alone leave nothing to parse and
    // are reported as empty.
    const ErrorCase cases[] = {
        {"", "empty"},
        {"   ", "empty"},
        {"abc", "empty"},
        {"1+", "missing"},
        {"*2", "missing"},
        {"2*-3", "missing"},   // no unary minus after an operator
        {"(-3)", "missing"},   // nor after a parenthesis
        {" -5", "missing"},    // the leading minus must be the very first character
        {"(1+2", "closing parenthesis"},
        {"1+2)", "opening parenthesis"},
        {"2(3)", "operator is missing"},
        {"1.2.3", "not a valid number"},
        {".", "not a valid number"},
        {std::string(400, '9'), "not a valid number"},
        {"SQRT(2.5)", "whole number"},
        {"SQRT()", "whole number"},
        {"SQRT(1/0)", "whole number"},
        {"SQRT(99999999999999999999)", "whole number"},
        {"SQRT16", "parentheses"},
        {"SQRT(16", "closing parenthesis"},
        {"SQRT(0-4)", "negative"},
        {std::string(1000, 'S') + "QRT(", "closing parenthesis"},
    };
    const TExpressionParser parser;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression.substr(0, 40));
        try {
            parser.ParseExpressionToFloat(c.expression);
            ADD_FAILURE() << "no error";
        } catch (const ExpressionError& e) {
            std::string message = e.what();
            // Lower-casing makes the check independent of capitals in the message.
            for (char& ch : message)
                ch = asciiLower(ch);
            EXPECT_NE(message.find(c.messagePart), std::string::npos) << e.what();
            // The message stays under 200 characters even for the 400-digit and 1000-letter
            // inputs, so it cannot repeat the whole input.
            EXPECT_LT(message.size(), 200u);
        }
    }
}

TEST(ExpressionParser, UnknownOperatorCharacter)
{
    const TExpressionParser parser;
    EXPECT_THROW(
        {
            try {
                // The exact message for an unknown operator is checked, then rethrown so that
                // EXPECT_THROW sees it.
                parser.evaluatePostfix("1 2 %");
            } catch (const ExpressionError& e) {
                EXPECT_STREQ(e.what(), "Invalid operator!");
                throw;
            }
        },
        ExpressionError);
    EXPECT_THROW(parser.evaluatePostfix("1 2 ("), ExpressionError);
    EXPECT_THROW(TExpressionParser::precedence('%'), ExpressionError);
    EXPECT_EQ(TExpressionParser::precedence('^'), 4);
    EXPECT_EQ(TExpressionParser::precedence('-'), 2);
}

TEST(ExpressionParser, HugeInputNeverCrashes)
{
    const TExpressionParser parser;

    std::string nested;
    for (int i = 0; i < 1000; ++i)
        nested += "SQRT(";
    nested += "16";
    nested.append(1000, ')');
    // 1000 nested calls end in an ExpressionError rather than a crash.
    EXPECT_THROW(parser.ParseExpressionToFloat(nested), ExpressionError);

    const std::string deepParentheses = std::string(100000, '(') + "1" + std::string(100000, ')');
    // 100000 levels of parentheses must still evaluate to the number inside.
    EXPECT_EQ(parser.ParseExpressionToFloat(deepParentheses), 1);

    std::string longSum = "1";
    for (int i = 0; i < 100000; ++i)
        longSum += "+1";
    EXPECT_EQ(parser.ParseExpressionToFloat(longSum), 100001);

    std::string manyCalls;
    for (int i = 0; i < 20000; ++i)
        manyCalls += "SQR(2)+";
    manyCalls += "0";
    // 20000 terms of SQR(2) = 4 sum to 80000.
    EXPECT_EQ(parser.ParseExpressionToFloat(manyCalls), 80000);

    // Seven bytes with control, high and NUL bytes must throw rather than crash.
    const std::string binary("\x01\xFF\x00*\x80(2", 7);
    EXPECT_THROW(parser.ParseExpressionToFloat(binary), ExpressionError);
}

}  // namespace
}  // namespace hw

// Whatever is typed into a number box: a bad expression is a message, never anything else, and
// the text a box shows after evaluating must evaluate to itself when the box is left again.

#include <cmath>

#include "common/expression_parser.h"
#include "fuzz/fuzz_support.h"

using namespace hw;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::asText(data, size);
    const TExpressionParser parser;

    double value = 0;
    std::string shownText;
    try {
        value = parser.ParseExpressionToFloat(text);
        shownText = parser.ParseExpressionToString(text);
    } catch (const ExpressionError& e) {
        fuzz::check(e.what()[0] != '\0', [&] { return "refused without a reason: " + fuzz::shown(text); });
        value = NAN;
    }

    try {
        parser.evaluatePostfix(text);
    } catch (const ExpressionError&) {
    }

    if (!std::isfinite(value) || shownText.empty())
        return 0;
    try {
        const std::string again = parser.ParseExpressionToString(shownText);
        fuzz::check(again == shownText, [&] {
            return fuzz::shown(text) + " shows " + fuzz::shown(shownText) + ", which shows " + fuzz::shown(again);
        });
        const double reread = parser.ParseExpressionToFloat(shownText);
        fuzz::check(std::fabs(reread - value) <= 0.005 * (1 + std::fabs(value)),
                    [&] { return fuzz::shown(shownText) + " is far from the value of " + fuzz::shown(text); });
    } catch (const ExpressionError& e) {
        fuzz::fail(fuzz::shown(text) + " shows " + fuzz::shown(shownText) + ", which is refused: " + e.what());
    }
    return 0;
}

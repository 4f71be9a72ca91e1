#pragma once
// Arithmetic typed into number boxes: + - * / ^, parentheses, SQRT() and SQR() of whole numbers.

#include <stdexcept>
#include <string>
#include <string_view>

namespace hw {

// Malformed input; the message is meant for the user.
class ExpressionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TExpressionParser {
public:
    // Every number box uses "." and 2 decimals.
    explicit TExpressionParser(char ADecimalSeparator = '.', int AMaxDecimals = 2);

    // Throws ExpressionError. Division by zero gives an infinite or not-a-number result.
    double ParseExpressionToFloat(std::string_view Expression) const;
    // The value with at most FMaxDec decimals, no leading zero before the separator, no
    // trailing zeros, and empty text for 0 (".5", "-1.25", "12").
    std::string ParseExpressionToString(std::string_view Expression) const;

    // The two halves of the evaluation. In the postfix text every number and operator is
    // followed by one space: "1 2 3 * + ".
    std::string infixToPostfix(std::string_view infix) const;
    double evaluatePostfix(std::string_view postfix) const;

    // Precedence of an operator character; "Invalid operator!" for any other character.
    static int precedence(char op);

    char decimalSeparator() const { return FDecimalSeparator; }
    int maxDecimals() const { return FMaxDec; }

    // SQRT(SQRT(...)) recurses once per level.
    static constexpr int kMaxFunctionNesting = 32;

private:
    double parse(std::string_view expression, int depth) const;
    std::string substituteFunction(std::string_view text, std::string_view name, int depth) const;
    std::string format(double value, char separator) const;

    char FDecimalSeparator;
    int FMaxDec;
};

}  // namespace hw

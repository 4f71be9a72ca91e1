/*
 * Evaluates arithmetic typed into number boxes in three stages. parse normalises the text and
 * replaces each SQRT(...) and SQR(...) call by its value, infixToPostfix reorders the result with
 * an operator stack, and evaluatePostfix computes it on a value stack. A function argument that
 * holds operators goes back through parse one depth level deeper, so nesting is bounded by
 * kMaxFunctionNesting. Values are turned into text by format, with '.' between stages and the
 * chosen separator only for the caller. Malformed input is reported by throwing ExpressionError.
 */
#include "common/expression_parser.h"

#include "common/number_format.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hw {

namespace {

// Characters infixToPostfix treats as operators; every other character that is not a digit or '.'
// is dropped there.
constexpr std::string_view kOperators = "^+-*/()";
// Any of these in a function argument marks it as an expression to evaluate first rather than a
// bare number.
constexpr std::string_view kArgumentNeedsEvaluation = "^*/+-()";

bool isNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '.';
}

// Keeps messages short when someone pastes a page of digits.
std::string quoted(std::string_view text)
{
    constexpr std::size_t kMax = 40;
    if (text.size() <= kMax)
        return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, kMax)) + "...\"";
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string out;
    std::size_t pos = 0;
    // Matches are replaced left to right without overlap, because the search resumes after each
    // one: "---" becomes "+-".
    for (std::size_t found; (found = text.find(from, pos)) != std::string_view::npos; pos = found + from.size()) {
        out.append(text, pos, found - pos);
        out.append(to);
    }
    out.append(text, pos);
    return out;
}

double apply(char op, double a, double b)
{
    switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    case '/': return a / b;
    case '^': return std::pow(a, b);
    default: throw ExpressionError("Invalid operator!");
    }
}

}  // namespace

// Decimals are held to 0..17, so 20 acts as 17 and -1 as 0.
TExpressionParser::TExpressionParser(char ADecimalSeparator, int AMaxDecimals)
    : FDecimalSeparator(ADecimalSeparator), FMaxDec(std::clamp(AMaxDecimals, 0, 17))
{
}

int TExpressionParser::precedence(char op)
{
    switch (op) {
    case '^': return 4;
    case '*':
    case '/': return 3;
    case '+':
    case '-': return 2;
    case '(':
    case ')': return 1;
    default: throw ExpressionError("Invalid operator!");
    }
}

double TExpressionParser::ParseExpressionToFloat(std::string_view Expression) const
{
    return parse(Expression, 0);
}

std::string TExpressionParser::ParseExpressionToString(std::string_view Expression) const
{
    return format(parse(Expression, 0), FDecimalSeparator);
}

double TExpressionParser::parse(std::string_view expression, int depth) const
{
    // Each nested function argument that needs evaluating adds one level; past the limit the text
    // is refused instead of recursing further.
    if (depth > kMaxFunctionNesting)
        throw ExpressionError("The expression nests SQRT or SQR too deeply.");

    std::string text(expression);
    // The only unary minus there is: at the very start.
    if (text.starts_with('-'))
        text.insert(0, "0");
    // Turns a double minus into a plus, so "5--3" is read as 5+3, that is 8.
    text = replaceAll(text, "--", "+");
    std::erase(text, ' ');
    // ASCII letters are upper-cased so "sqrt(" and "Sqr(" match the function names.
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');

    // SQRT must be replaced before SQR: the SQR pass would otherwise match the start of "SQRT("
    // and throw on the "T" that follows it.
    text = substituteFunction(text, "SQRT", depth);
    text = substituteFunction(text, "SQR", depth);
    return evaluatePostfix(infixToPostfix(text));
}

std::string TExpressionParser::substituteFunction(std::string_view text, std::string_view name, int depth) const
{
    std::string out;
    std::size_t pos = 0;
    for (std::size_t found; (found = text.find(name, pos)) != std::string_view::npos;) {
        out.append(text, pos, found - pos);
        const std::size_t open = found + name.size();
        if (open >= text.size() || text[open] != '(')
            throw ExpressionError(std::string(name) + " must be followed by its argument in parentheses.");
        std::size_t close = std::string_view::npos;
        int level = 0;
        // Counts nesting from the opening parenthesis so the close found is its own partner: in
        // "SQR(2*(1+1))" it is the last one.
        for (std::size_t i = open; i < text.size(); ++i) {
            if (text[i] == '(') {
                ++level;
            } else if (text[i] == ')' && --level == 0) {
                close = i;
                break;
            }
        }
        if (close == std::string_view::npos)
            throw ExpressionError("Missing closing parenthesis after " + std::string(name) + ".");

        std::string argument(text.substr(open + 1, close - open - 1));
        // A bare argument such as "16" goes straight to parseInt; in "SQRT(SQRT(16))" the argument
        // "SQRT(16)" goes back to parse one level deeper and comes back as "4", so the whole call
        // yields "2".
        if (argument.find_first_of(kArgumentNeedsEvaluation) != std::string::npos) {
            argument = format(parse(argument, depth + 1), '.');
            // A zero formats as empty text, which is no number to take the root of.
            if (argument.empty())
                argument = "0";
        }
        // Whether evaluated or not, the argument must be accepted by parseInt; anything it refuses
        // is reported with the argument quoted.
        const auto n = parseInt(argument);
        if (!n)
            throw ExpressionError(std::string(name) + " needs a whole number, not " + quoted(argument) + ".");
        const double x = static_cast<double>(*n);
        if (name == "SQRT" && x < 0)
            throw ExpressionError("SQRT needs a number that is not negative, not " + quoted(argument) + ".");
        // The result is written with '.' so the outer expression reads it back as a number: SQR(3)
        // leaves "9", SQRT(2) leaves "1.41" at two decimals.
        std::string result = format(name == "SQRT" ? std::sqrt(x) : x * x, '.');
        // Empty text for zero would leave a hole in the expression.
        out += result.empty() ? "0" : result;
        // Scanning resumes after the closing parenthesis, so a call inside an argument already
        // handled is not substituted again.
        pos = close + 1;
    }
    out.append(text, pos);
    return out;
}

std::string TExpressionParser::infixToPostfix(std::string_view infix) const
{
    std::string out;
    std::string number;
    std::vector<char> ops;
    // Digits and points gather in `number` until an operator ends them; each finished number is
    // written out followed by one space.
    const auto endNumber = [&] {
        if (!number.empty()) {
            out += number;
            out += ' ';
            number.clear();
        }
    };
    const auto emitTop = [&] {
        out += ops.back();
        out += ' ';
        ops.pop_back();
    };

    for (const char c : infix) {
        if (isNumberChar(c)) {
            number += c;
            continue;
        }
        if (kOperators.find(c) == std::string_view::npos)
            continue;  // anything else, the thousands comma included, is ignored
        endNumber();
        switch (c) {
        case '(':
        case '^':  // right-associative: never pops its equal
            // So "2^3^2" becomes "2 3 2 ^ ^ ", that is 2^9 = 512.
            ops.push_back(c);
            break;
        case ')':
            // A closing parenthesis flushes the operators back to its matching '(' and drops both
            // parentheses.
            while (!ops.empty() && ops.back() != '(')
                emitTop();
            if (ops.empty())
                throw ExpressionError("Missing opening parenthesis.");
            ops.pop_back();
            break;
        default:
            // Pops while the stacked operator binds at least as tightly, which makes + - * /
            // left-associative: "8-3-2" becomes "8 3 - 2 - ", that is 3.
            while (!ops.empty() && ops.back() != '(' && precedence(ops.back()) >= precedence(c))
                emitTop();
            ops.push_back(c);
            break;
        }
    }
    endNumber();
    // A '(' still on the stack at the end never met its ')'.
    while (!ops.empty()) {
        if (ops.back() == '(')
            throw ExpressionError("Missing closing parenthesis.");
        emitTop();
    }
    return out;
}

double TExpressionParser::evaluatePostfix(std::string_view postfix) const
{
    std::vector<double> values;
    std::size_t pos = 0;
    // Tokens are split on single spaces; empty tokens from a doubled or trailing space are
    // skipped.
    while (pos < postfix.size()) {
        std::size_t end = postfix.find(' ', pos);
        if (end == std::string_view::npos)
            end = postfix.size();
        const std::string_view token = postfix.substr(pos, end - pos);
        pos = end + 1;
        if (token.empty())
            continue;

        // A one-character token that is not a digit or '.' is taken as an operator; every other
        // token is read as a number.
        if (token.size() == 1 && !isNumberChar(token[0])) {
            const char op = token[0];
            precedence(op);  // rejects characters that are no operator before counting operands
            if (values.size() < 2)
                throw ExpressionError("A number is missing around \"" + std::string(1, op) + "\".");
            // The right operand is on top: for "7 2 - " b is 2 and a is 7, giving 5, which
            // overwrites a in place.
            const double b = values.back();
            values.pop_back();
            const double a = values.back();
            values.back() = apply(op, a, b);
            continue;
        }
        const auto value = parseDouble(token);
        if (!value)
            throw ExpressionError(quoted(token) + " is not a valid number.");
        values.push_back(*value);
    }
    if (values.empty())
        throw ExpressionError("The expression is empty.");
    if (values.size() > 1)
        throw ExpressionError("An operator is missing between the numbers.");
    return values.back();
}

std::string TExpressionParser::format(double value, char separator) const
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    // Rounds to FMaxDec decimals, then strips trailing zeros and a bare point: "1.50" becomes
    // "1.5", "2.00" becomes "2".
    std::string text = formatFixed(value, FMaxDec);
    // Only done when there is a point, so the zeros of a whole number such as "100" stay.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    // The sign is set aside first, so "-0" also counts as zero and "-0.50" comes out as "-.5".
    const bool negative = text.starts_with('-');
    std::string digits = negative ? text.substr(1) : text;
    if (digits == "0")
        return {};
    if (digits.starts_with("0."))
        digits.erase(0, 1);
    std::replace(digits.begin(), digits.end(), '.', separator);
    return negative ? "-" + digits : digits;
}

}  // namespace hw

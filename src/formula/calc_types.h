#pragma once

#include <QString>

// Type tag of a formula value.
enum CalcValueType : int {
    CALC_TYPE_NUMBER = 4,   // the text is a number in canonical form
    CALC_TYPE_STRING = 5,   // the text is a string (without quotes)
    CALC_TYPE_AUTO = 100,   // declared type of a formula variable: either type
};

// Error codes of the evaluator.
enum CalcError : int {
    CALC_ERR_BRACKET = -1,
    CALC_ERR_DIVIDE_BY_ZERO = -2,
    CALC_ERR_NUMBER = -3,
    CALC_ERR_NAME_CHAR = -4,
    CALC_ERR_NO_RIGHT_BRACKET = -5,
    CALC_ERR_VARIABLE_NAME = -6,
    CALC_ERR_FUNCTION_NAME = -7,
    CALC_ERR_SYMBOL = -8,
    CALC_ERR_OPERATOR = -9,
    CALC_ERR_POWER = -10,
    CALC_ERR_TOO_FEW_ARGS = -11,
    CALC_ERR_TOO_MANY_ARGS = -12,
    CALC_ERR_UNPAIRED_QUOTE = -13,
    CALC_ERR_TYPE_MISMATCH = -14,
    CALC_ERR_MATH_DOMAIN = -15,
    // The evaluation, with everything it evaluated on the way, read more
    // than CCaculate::kMaxWork tokens.
    CALC_ERR_TOO_MUCH_WORK = -16,
    // A text value would be longer than CCaculate::kMaxTextLength.
    CALC_ERR_TEXT_TOO_LONG = -17,
};

// The message of an evaluator error code; empty for any other code.
QString CalcErrorMessage(int code);

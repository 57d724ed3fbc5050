/*
 * Maps an evaluator error code to the Chinese text shown for it, through one switch that keeps no
 * state.
 */
#include "formula/calc_types.h"

QString CalcErrorMessage(int code)
{
    switch (code) {
    case CALC_ERR_BRACKET: return QStringLiteral("括号出错！");
    case CALC_ERR_DIVIDE_BY_ZERO: return QStringLiteral("除数为零！");
    case CALC_ERR_NUMBER: return QStringLiteral("数字出错！");
    case CALC_ERR_NAME_CHAR: return QStringLiteral("函数名或变量名中有非法字符！");
    case CALC_ERR_NO_RIGHT_BRACKET: return QStringLiteral("函数无右括号！");
    case CALC_ERR_VARIABLE_NAME: return QStringLiteral("变量名出错！");
    case CALC_ERR_FUNCTION_NAME: return QStringLiteral("函数名出错！");
    case CALC_ERR_SYMBOL: return QStringLiteral("符号出错！");
    case CALC_ERR_OPERATOR: return QStringLiteral("运算符号出错！");
    case CALC_ERR_POWER: return QStringLiteral("幂运算出错！");
    case CALC_ERR_TOO_FEW_ARGS: return QStringLiteral("函数参数数目过少！");
    case CALC_ERR_TOO_MANY_ARGS: return QStringLiteral("函数参数数目过多！");
    case CALC_ERR_UNPAIRED_QUOTE: return QStringLiteral("引号不配对！");
    case CALC_ERR_TYPE_MISMATCH: return QStringLiteral("数据类型不匹配！");
    case CALC_ERR_MATH_DOMAIN: return QStringLiteral("数学函数的定义域出错！");
    case CALC_ERR_TOO_MUCH_WORK: return QStringLiteral("公式的计算量超出限制！");
    case CALC_ERR_TEXT_TOO_LONG: return QStringLiteral("公式结果的文字太长！");
    // Zero and positive codes also end here, so an empty result means "no known error code". The
    // parameter is a plain int, so compilers do not report a CalcError value that lacks a case; a
    // code added to the enum needs its message added above by hand.
    default: return QString();
    }
}

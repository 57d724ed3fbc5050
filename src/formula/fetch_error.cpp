/*
 * Translates the fetch error codes -200 to -219 into their fixed Chinese messages. It keeps no
 * state, so the same code gives the same text wherever it is asked for.
 */
#include "formula/fetch_error.h"

QString FetchErrorMessage(int code)
{
    // The cases follow the order of the FetchError enum, which makes a gap easy to spot; -204, for
    // example, gives the message about the year argument of the month-end function.
    switch (code) {
    case FETCH_ERR_RANGE: return QStringLiteral("报表区域参数出错！");
    case FETCH_ERR_NO_DEFAULT_REPORT: return QStringLiteral("未设置默认报表！");
    case FETCH_ERR_NO_SUCH_REPORT: return QStringLiteral("无此报表！");
    case FETCH_ERR_TOO_MANY_FILES: return QStringLiteral("文件名参数不能多于两个文件！");
    case FETCH_ERR_DAY_YEAR: return QStringLiteral("取月末日函数据的年参数出错！");
    case FETCH_ERR_DAY_MONTH: return QStringLiteral("取月末日函数据的月参数出错！");
    case FETCH_ERR_OPEN_DATABASE: return QStringLiteral("打开数据库失败！");
    case FETCH_ERR_MONTH: return QStringLiteral("月参数出错！");
    case FETCH_ERR_BLOCK_ARG: return QStringLiteral("不能使用块参数！");
    case FETCH_ERR_PARALLEL_ARG: return QStringLiteral("不能使用并列参数！");
    case FETCH_ERR_SAME_KIND_ENTRY: return QStringLiteral("同类分录出错！");
    case FETCH_ERR_DEFAULT_TABLE: return QStringLiteral("默认表名出错！");
    case FETCH_ERR_DEFAULT_DATA_FILE: return QStringLiteral("默认账务文件名出错！");
    case FETCH_ERR_QUERY: return QStringLiteral("数据查询出错！");
    case FETCH_ERR_NOT_QUERY: return QStringLiteral("只能执行一条查询语句！");
    case FETCH_ERR_VARIABLE_LOOP: return QStringLiteral("变量循环引用！");
    case FETCH_ERR_CODE_PARTS: return QStringLiteral("代码参数不能多于四部分！");
    case FETCH_ERR_QUERY_WORK: return QStringLiteral("数据查询的计算量超出限制！");
    case FETCH_ERR_NOT_YEAR_FILE: return QStringLiteral("只能读取账套的年度数据文件！");
    case FETCH_ERR_PROTECTED: return QStringLiteral("不能读取操作员的口令和权限！");
    // Zero and foreign codes end here, so an empty result tells the caller that the code is not a
    // fetch error. An enum value added without its own case would also end here and lose its
    // message.
    default: return QString();
    }
}

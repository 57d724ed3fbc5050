#pragma once

#include <QString>

// Error codes of the application evaluator, its fetch functions and the
// argument parsers that the modules' functions share.
enum FetchError : int {
    FETCH_ERR_RANGE = -200,
    FETCH_ERR_NO_DEFAULT_REPORT = -201,
    FETCH_ERR_NO_SUCH_REPORT = -202,
    FETCH_ERR_TOO_MANY_FILES = -203,
    FETCH_ERR_DAY_YEAR = -204,
    FETCH_ERR_DAY_MONTH = -205,
    FETCH_ERR_OPEN_DATABASE = -206,
    FETCH_ERR_MONTH = -207,
    FETCH_ERR_BLOCK_ARG = -208,
    FETCH_ERR_PARALLEL_ARG = -209,
    FETCH_ERR_SAME_KIND_ENTRY = -210,
    FETCH_ERR_DEFAULT_TABLE = -211,
    FETCH_ERR_DEFAULT_DATA_FILE = -212,
    // The database engine refused or failed a query of co or sql.
    FETCH_ERR_QUERY = -213,
    // sql was given a statement that is not a single read-only query.
    FETCH_ERR_NOT_QUERY = -214,
    // A variable refers to itself, directly or through other variables.
    FETCH_ERR_VARIABLE_LOOP = -215,
    // A code argument of a data function has more than four "\" parts.
    FETCH_ERR_CODE_PARTS = -216,
    // A query of sql was stopped for using up its work budget.
    FETCH_ERR_QUERY_WORK = -217,
    // A data function named a file that is not a year file.
    FETCH_ERR_NOT_YEAR_FILE = -218,
    // sql tried to read the operators' passwords or rights.
    FETCH_ERR_PROTECTED = -219,
};

// The message of a fetch error code; empty for any other code.
QString FetchErrorMessage(int code);

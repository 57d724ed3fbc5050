#pragma once

#include <QString>

#include <array>
#include <functional>

// The consolidation program of a report: which source reports a
// consolidation adds into the open sub-table. Stored as the sheet's
// sSumProgram: an optional settings prefix (three digits and ESC: the
// reduction index, the decimals and the clear-target flag), then blocks
// from "开始" to "结束" giving values after the keywords "文件", "账套位置",
// "年度", "母表号" and "子表号". "/* */" and "//" comment.
namespace BbSumProgram {

struct Settings
{
    int nScale = 0;           // a source value is divided by 10^nScale (0..6)
    int nDecimals = 2;        // decimals of the sums (0..6)
    bool bClearTarget = true; // number cells of the target emptied first
    bool IsDefault() const { return nScale == 0 && nDecimals == 2 && bClearTarget; }
};

// The keywords of a block, in the order of Block's values.
enum Keyword { File = 0, Folders = 1, Years = 2, Numbers = 3, SubNumbers = 4, KeywordCount = 5 };

// One block as written: each keyword's value (pieces joined, no spaces) and
// the line its keyword last stood on (0: not given).
struct Block
{
    std::array<QString, KeywordCount> values;
    std::array<int, KeywordCount> lines{};
};

// The settings of a stored program and the program without its prefix:
// the digits count only when ESC is the fourth character; everything up to
// the first ESC goes whatever it holds.
QString SplitSettings(const QString& stored, Settings* settings);
// The program as stored with its settings: the prefix only for settings
// that are not the defaults, or for a program holding an ESC itself.
QString JoinSettings(const Settings& settings, const QString& program);

// The program shown for a report without one; ext is the year files'
// extension.
QString DefaultProgram(const QString& ext);
// Empty or white space only.
bool IsBlank(const QString& program);
// The text a sheet keeps: stripped of spaces, tabs and line ends at both
// ends; empty when it is the default program (in any case).
QString StoredForm(const QString& program, const QString& ext);

// A program error as shown: "第%d行错误：\n\n" and what.
QString LineError(int line, const QString& what);

// Reads a program, calling runBlock at each "结束" in order. A false from
// runBlock ends the reading (false). A program error ends it with false
// and *error set ("第%d行错误：..."); a block never closed gives nothing.
bool Parse(const QString& program, const std::function<bool(const Block&)>& runBlock, QString* error);

} // namespace BbSumProgram

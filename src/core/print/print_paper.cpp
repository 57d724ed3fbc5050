/*
 * Stores a print project's paper size, hands out numbers for its user fields, and converts paper
 * sizes to and from the text shown in the combos. PaperText and ParsePaperText both depend on the
 * sides standing first in that text.
 */
#include "core/print/print_paper.h"

#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_tab.h"
#include "core/text/c_format.h"

namespace PrintPaper {

bool Load(int project, CDaoDatabase* db, int& width, int& length)
{
    CSysCsTab row;
    if (CSysCsTab().SelectRow(project, 0, &row, db) <= 0)
        return false;
    QStringView v(row.CsVal);
    qsizetype i = 0;
    while (i < v.size() && IsCSpace(v[i]))
        ++i;
    bool ok = false;
    const int w = ScanInt(v.mid(i), &ok);
    // A row without a readable number still counts as found, but leaves both sides as the caller
    // set them.
    if (!ok)
        return true;
    width = w;
    while (i < v.size() && IsCSpace(v[i]))
        ++i;
    // Steps over the width by hand, sign and digits, so that the next scan starts behind it: for
    // "2100 2970" i stops at 4.
    if (i < v.size() && (v[i] == QLatin1Char('-') || v[i] == QLatin1Char('+')))
        ++i;
    while (i < v.size() && IsCDigit(v[i]))
        ++i;
    const int l = ScanInt(v.mid(i), &ok);
    if (ok)
        length = l;
    return true;
}

void Save(int project, CDaoDatabase* db, int width, int length)
{
    CSysCsTab row;
    row.SetValues(project, 0, QStringLiteral("纸张尺寸"), QStringLiteral("%1 %2").arg(width).arg(length));
    CSysCsTab().ReplaceRow(row, db);
}

int NextUserFieldNumber(int project, CDaoDatabase* db)
{
    // The iif covers a project without rows, where max would give Null. The number is not
    // reserved: until a row is inserted, a second call proposes the same one.
    const long highest = DaoSelectLong(
        db, QStringLiteral("SELECT iif(count(*) > 0, max(CSN), 0) FROM SysCsTab WHERE CS = ?"), {qint64(project)});
    return highest + 1 < 1000 ? 1000 : int(highest + 1);
}

bool FieldExists(int project, int number, CDaoDatabase* db)
{
    return DaoSelectLong(db, QStringLiteral("SELECT count(*) FROM SysCsTab WHERE CS = ? AND CSN = ?"),
                         {qint64(project), qint64(number)})
           > 0;
}

// Each entry must begin with "width x length" and a blank, as PaperText finds it by that prefix.
QStringList PaperChoices()
{
    return {QStringLiteral("3556 x 2794 宽行打印纸"), QStringLiteral("2100 x 2970 A4纸"),
            QStringLiteral("2970 x 4200 A3纸"),      QStringLiteral("1480 x 2100 A5纸"),
            QStringLiteral("1820 x 2570 B5纸"),      QStringLiteral("2600 x 3680 8开"),
            QStringLiteral("1840 x 2600 16开"),      QStringLiteral("1400 x 2030 大32开")};
}

QString PaperText(int width, int length)
{
    const QString head = QStringLiteral("%1 x %2").arg(width).arg(length);
    // The added blank keeps 2100 x 297 from matching the 2100 x 2970 entry.
    for (const QString& choice : PaperChoices())
        if (choice.startsWith(head + QLatin1Char(' ')))
            return choice;
    return head + QStringLiteral(" 自定义");
}

PaperTextError ParsePaperText(const QString& text, int& width, int& length)
{
    QStringView v(text);
    qsizetype i = 0;
    while (i < v.size() && IsCSpace(v[i]))
        ++i;
    if (i >= v.size() || !IsCDigit(v[i]))
        return PaperTextError::NoWidth;
    const int w = ScanInt(v.mid(i));
    while (i < v.size() && IsCDigit(v[i]))
        ++i;
    // Any run of non-digits separates the sides, so "2100 x 2970 A4纸" gives 2100 and 2970, whereas
    // "2100 A4" gives length 4 and ends as TooSmall.
    while (i < v.size() && !IsCDigit(v[i]))
        ++i;
    const int l = i < v.size() ? ScanInt(v.mid(i)) : length;
    // A length kept from the caller is tested as well.
    if (w < 500 || l < 500)
        return PaperTextError::TooSmall;
    width = w;
    length = l;
    return PaperTextError::None;
}

} // namespace PrintPaper

/*
 * Carries report values between databases as text: one GBK file per report, a tab-separated line
 * per cell, and a description section that names the files and the position of each field. Export
 * reads all reports in one transaction and replaces the files one by one. Import follows the
 * description, sends each data file line by line into the report tables, and then builds a
 * catalogue row, layout and variables around the stored values. Its database work is a single
 * transaction, so one unreadable file undoes every report of the run. Lines that do not fit are
 * counted and passed over, and the summaries turn the counts into text.
 */
#include "report/engine/report_interchange.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/sys/bounded_line_reader.h"
#include "core/text/c_format.h"
#include "core/text/gbk.h"
#include "core/text/ini_text.h"
#include "core/text/number_text.h"
#include "formula/calc_split.h"
#include "report/engine/bb_catalog_entry.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/kvar_data.h"
#include "report/engine/kvar_store.h"
#include "report/engine/kvar_support.h"
#include "report/engine/report_cell_text.h"
#include "report/engine/report_tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

namespace ReportInterchange {

namespace {

using CalcSplit::IsBlankText;
using CalcSplit::TrimBlanks;

// The six fields of a data line in the order they are written.
const char* const kFields[] = {"会计年度", "会计期间", "行号", "列号", "类型", "值"};
// The values index kFields and the position list alike, so both must keep the same order.
// ReportLines writes its columns in this order too, and DescriptionText announces it.
enum Field { Year, Period, Row, Column, Type, Value, FieldCount };

// Export names its files and DescriptionText lists them through this one function; otherwise an
// import would look for files that were not written.
QString DataFileName(int nNo)
{
    return QStringLiteral("报表%1.txt").arg(nNo);
}

// The lines of one report's first-level sub-tables; lines gets their count.
QString ReportLines(CDaoDatabase* db, int year, int nNo, qint64* lines)
{
    // The report itself is loaded once; each sub-table then starts from a fresh copy of it, so
    // nothing loaded for one sub-table carries over into the next.
    CKvarData mother;
    QString error;
    // Thrown rather than returned, so that Export's handler passes the text on like any database
    // failure.
    if (!mother.LoadFromDatabase(nNo, QString(), false, db, &error))
        throw CDaoException(error);
    CBbCatalogEntryArray subTables;
    CBbCatalogEntry().Query(CBbCatalogFilter::FirstLevelOf(nNo), &subTables, db);
    QString out;
    for (const CBbCatalogEntry& sub : subTables) {
        CKvarData sheet(mother);
        sheet.LoadSubTable(nNo, sub.sSubNo, false, db);
        const int cells = sheet.CellCount();
        for (int i = 0; i < cells; ++i) {
            const QString& cell = sheet.arText.at(i);
            // The mother's text in a cell goes before the sub-table's own value, which is taken
            // only where that text is blank.
            QString value = ReportCellText::GetPlainPart(cell, ReportCellText::MotherText);
            if (IsBlankText(value))
                value = ReportCellText::GetPart(cell, ReportCellText::ChildValue);
            // A cell counts as a number, type 1, only if the first half of its format pair is not
            // negative and the value reads as a number; everything else is type 2.
            const bool text = KvarSupport::At(sheet.arNumFormat, i, KvarPair{2, 2}).first < 0
                              || !IsNumberText(value, 0, 0);
            // The cells lie row by row: with 4 columns, i = 6 gives row 6 / 4 + 1 = 2 and column 6
            // % 4 + 1 = 3. The value is filled in last because a later arg() would replace a "%1"
            // inside it.
            out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\r\n")
                       .arg(year)
                       .arg(sub.sSubNo)
                       .arg(i / sheet.nColNum + 1)
                       .arg(i % sheet.nColNum + 1)
                       .arg(text ? 2 : 1)
                       .arg(value);
            // Cells without a value give a line as well, so the count is that of lines, not of
            // filled cells.
            ++*lines;
        }
    }
    return out;
}

// QSaveFile puts the content under the final name only on commit. When opening or writing falls
// short, the commit is not reached and a file already there keeps its content.
bool WriteFile(const QString& path, const QString& text)
{
    QSaveFile file(path);
    const QByteArray bytes = Gbk::Encode(text);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// A data file named in the description counts only as a file of the folder.
bool IsBareName(const QString& name)
{
    // Both separators are refused on every platform, so a description written on another system is
    // judged alike.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// The position of each field in a data line, from the section's "字段="
// lines; -1 for a field not described.
QList<int> FieldPositions(const QString& section, int fieldCount)
{
    // Example: "字段=行号,2,2" puts 行号 at position 2; what follows the second comma is ignored. Names
    // not in kFields are passed over, and of two usable lines for one field the later wins.
    QList<int> at(FieldCount, -1);
    for (int i = 0; i < fieldCount; ++i) {
        const QString line = GetIniValue(section, QStringLiteral("字段"), i);
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        const QString name = comma < 0 ? line : line.left(comma);
        const QString second = comma < 0 ? QString() : line.mid(comma + 1).section(QLatin1Char(','), 0, 0);
        const int position = ScanInt(QStringView(second).left(3));
        // The range test matters because TakeLine indexes a split line with these positions, and
        // such a line has exactly fieldCount parts.
        for (int f = 0; f < FieldCount; ++f)
            if (name == QString::fromUtf8(kFields[f]) && position >= 0 && position < fieldCount)
                at[f] = position;
    }
    return at;
}

// A cell of one report's sub-tables: its period, row and column.
int CellKey(int period, int row, int column)
{
    // Example: period 12, row 5, column 3 gives (12000 + 5) * 32 + 3 = 384163. Keys are distinct
    // only while the row stays below 1000 and the column below 32, which the range tests in
    // TakeLine ensure before the call. The report number is not part of the key.
    return (period * 1000 + row) * 32 + column;
}

// Reads one report's data file into the report tables as report nNo.
class CReportImport
{
public:
    // The three statements are prepared once and serve every line of every report. The counts
    // belong to the caller and must outlive this object.
    CReportImport(CDaoDatabase* db, int year, int fieldCount, const QList<int>& at, ImportCounts* counts)
        : m_db(db), m_year(year), m_fieldCount(fieldCount), m_at(at), m_counts(counts),
          m_insert(db, QStringLiteral("INSERT INTO bbInfo6 (nNo, sSubNo, nx, ny, sValue) VALUES (?, ?, ?, ?, ?)")),
          m_update(db,
                   QStringLiteral("UPDATE bbInfo6 SET sValue = ? WHERE nNo = ? AND sSubNo = ? AND nx = ? AND ny = ?")),
          m_delete(db, QStringLiteral("DELETE FROM bbInfo6 WHERE nNo = ? AND sSubNo = ? AND nx = ? AND ny = ?"))
    {
    }

    // False with *error when the file cannot be read or holds a line longer
    // than any data line; the caller rolls back then.
    bool Read(int nNo, const QString& name, QIODevice& file, const QString& path, QString* error)
    {
        // The cell keys do not tell reports apart, so the memory of the previous report has to go;
        // otherwise its cells would count as already stored.
        m_cells.clear();
        m_periods.clear();
        CBoundedLineReader lines(file, kMaxLineBytes);
        QByteArray bytes;
        for (;;) {
            const CBoundedLineReader::Status status = lines.Next(&bytes);
            if (status == CBoundedLineReader::Status::End)
                break;
            // Whatever is neither a line nor the end is a refusal. Lines taken before it have
            // already been written, and go with the caller's rollback.
            if (status != CBoundedLineReader::Status::Line) {
                *error = lines.RefusalText(path);
                return false;
            }
            TakeLine(nNo, Gbk::Decode(bytes));
        }
        // Finish comes after the last line because it measures the report by the cells then
        // stored.
        Finish(nNo, name);
        ++m_counts->reports;
        return true;
    }

private:
    // The tests run in a fixed order and the first that fails decides the count, so a rejected
    // line is counted once. Blank lines are not counted at all.
    void TakeLine(int nNo, const QString& line)
    {
        if (IsBlankText(line))
            return;
        const QList<QStringView> fields = QStringView(line).split(u'\t');
        if (fields.size() != m_fieldCount) {
            ++m_counts->wrongFieldCount;
            return;
        }
        // Must not be called for a field at position -1. Import makes sure of every field but the
        // year, which is why the year's position is tested first.
        const auto field = [&](Field f) { return fields.at(m_at.at(f)); };
        // A description without a year field lets lines of any year through.
        if (m_at.at(Year) >= 0 && ScanInt(QStringView(TrimBlanks(field(Year))).left(4)) != m_year) {
            ++m_counts->otherYear;
            return;
        }
        // Export writes the sub-table's number in this field, and here it is read as a month.
        // Lines of a sub-table numbered outside 1 to 12 therefore end up in periodOutside.
        const int period = ScanInt(QStringView(TrimBlanks(field(Period))).left(2));
        const int row = ScanInt(field(Row));
        const int column = ScanInt(field(Column));
        if (period < 1 || period > 12) {
            ++m_counts->periodOutside;
            return;
        }
        if (row < 1 || row > 999) {
            ++m_counts->rowOutside;
            return;
        }
        if (column < 1 || column > 26) {
            ++m_counts->columnOutside;
            return;
        }
        const QString value = Gbk::Left(field(Value), ReportTables::kCellWidth);
        // Built from the number, not from the text, so "03" and "3" reach the same sub-table "3".
        const QString subNo = QString::number(period);
        // The later of two lines of one cell wins, an empty one too.
        const auto seen = m_cells.find(CellKey(period, row, column));
        const bool listed = seen != m_cells.end();
        // A cell is unknown, listed without a stored value, or stored. The lines "5", "" and "7"
        // for one cell lead to an insert, a delete and another insert. The old state is read
        // before m_cells.insert below, which overwrites it.
        const bool stored = listed && *seen;
        if (listed)
            ++m_counts->replaced;
        m_cells.insert(CellKey(period, row, column), !value.isEmpty());
        if (value.isEmpty()) {
            if (stored)
                Run(m_delete, {nNo, subNo, column, row});
            return;
        }
        // Counts lines with a value, not cells: "5" followed by "7" for one cell adds 2 here and 1
        // to replaced.
        ++m_counts->values;
        if (stored) {
            // In bbInfo6 nx is the column and ny the row, so the column is bound first.
            Run(m_update, {value, nNo, subNo, column, row});
            return;
        }
        Run(m_insert, {nNo, subNo, column, row, value});
        // The catalogue is asked once per period and report. An update needs no such check, since
        // the insert that stored the cell has been through here.
        if (m_periods.contains(period))
            return;
        m_periods.insert(period);
        if (DaoSelectLong(m_db, QStringLiteral("SELECT count(*) FROM bbInfo7 WHERE nNo = ? AND sSubNo = ?"),
                          {nNo, subNo})
            == 0)
            m_db->Execute(QStringLiteral("INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) VALUES (?, ?, '月', '')"),
                          {nNo, subNo});
    }

    // The reset makes the shared statement ready to be bound again for the next line.
    static void Run(CDaoStatement& statement, const QVariantList& values)
    {
        statement.Bind(values);
        statement.Step();
        statement.Reset();
    }

    // The report's catalogue row, its info row, a plain layout and the
    // module's variables.
    void Finish(int nNo, const QString& name)
    {
        // The report's own catalogue row is the one with an empty sSubNo; the rows of its periods
        // carry "1" to "12". It is inserted without looking for an existing report of this number.
        m_db->Execute(QStringLiteral("INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) VALUES (?, '', ?, '')"),
                      {nNo, name});
        // The size covers the values of all periods together: cells reaching column 3 and row 12
        // give 12 rows and 3 columns. A report with no value stored gets 10 rows and 4 columns.
        const int columns = int(DaoSelectLong(
            m_db, QStringLiteral("SELECT iif(count(*) > 0, max(nx), 4) FROM bbInfo6 WHERE nNo = ?"), {nNo}));
        const int rows = int(DaoSelectLong(
            m_db, QStringLiteral("SELECT iif(count(*) > 0, max(ny), 10) FROM bbInfo6 WHERE nNo = ?"), {nNo}));
        m_db->Execute(QStringLiteral("INSERT INTO bbInfo (nNo, sNa, sCopyRight, sWritePsd, sReadPsd, nRowNum, "
                                     "nColNum) VALUES (?, ?, ?, '', '', ?, ?)"),
                      {nNo, name, CKvarData::Magic(), rows, columns});
        CDaoStatement size(m_db, QStringLiteral("INSERT INTO bbInfo3 (nNo, sFlg, nxy, nValue) VALUES (?, ?, ?, ?)"));
        // Writes one record per row or column, numbered from 1 and all with the same value: 12
        // rows and 3 columns make 15 records.
        const auto insert = [&](const QString& flag, int count, int value) {
            for (int i = 1; i <= count; ++i)
                Run(size, {nNo, flag, i, value});
        };
        insert(QStringLiteral("1"), rows, 70);
        insert(QStringLiteral("0"), columns, 400);
        CFormulaVarSet vars;
        vars.nSoft = CBbDataType::kModuleId;
        vars.nNo = nNo;
        CBbDataType::AddDefaultVariables(vars);
        vars.Save(m_db);
        CKvarStore::NoteLayoutChange(nNo, m_db);
    }

    CDaoDatabase* m_db;
    int m_year;
    int m_fieldCount;
    QList<int> m_at;
    ImportCounts* m_counts;
    CDaoStatement m_insert;
    CDaoStatement m_update;
    CDaoStatement m_delete;
    QHash<int, bool> m_cells; // the report's cells listed so far: whether a value is stored
    QSet<int> m_periods;      // the report's periods with a value stored
};

// "n 行" clauses of the counts that are not 0, joined.
QString CountClauses(const QList<QPair<qint64, QString>>& clauses)
{
    // Example: the counts 2, 0 and 1 give two clauses with one "，" between them.
    QStringList parts;
    for (const auto& [count, what] : clauses)
        if (count > 0)
            parts << QStringLiteral("%1 %2 行").arg(what).arg(count);
    return parts.join(QStringLiteral("，"));
}

} // namespace

QString DescriptionText(CDaoDatabase* db)
{
    CBbCatalogEntryArray reports;
    try {
        CBbCatalogEntry().Query(CBbCatalogFilter::Reports(), &reports, db);
    } catch (const CDaoException&) {
        // A failing query is not reported: the description then lists 0 reports, and entries
        // already collected are dropped so that the count and the lines agree.
        reports.clear();
    }
    QString t = QStringLiteral("[报表]\n报表数=%1\n").arg(reports.size());
    // The two-argument form of arg() fills both places at once, so a "%2" within a report's name
    // stays as it is. The order of these lines matters, because Import numbers the reports by it.
    for (const CBbCatalogEntry& r : reports)
        t += QStringLiteral("报表名=%1,%2\n").arg(r.sNa, DataFileName(r.nNo));
    t += QStringLiteral("字段数=%1\n").arg(int(FieldCount));
    // Gives lines such as "字段=行号,2,2"; the middle number is the position FieldPositions reads.
    for (int f = 0; f < FieldCount; ++f)
        t += QStringLiteral("字段=%1,%2,2\n").arg(QString::fromUtf8(kFields[f])).arg(f);
    return t;
}

// Files written before a failure stay in the folder, and the counts then tell how many there are.
bool Export(CDaoDatabase* db, int year, const QString& folder, QString* error, ExportCounts* counts)
{
    ExportCounts own;
    ExportCounts& written = counts ? *counts : own;
    written = ExportCounts();
    try {
        CDaoTransaction read(db); // one consistent view of every report
        CBbCatalogEntryArray reports;
        CBbCatalogEntry().Query(CBbCatalogFilter::Reports(), &reports, db);
        for (const CBbCatalogEntry& r : reports) {
            const QString path = QDir(folder).filePath(DataFileName(r.nNo));
            qint64 lines = 0;
            if (!WriteFile(path, ReportLines(db, year, r.nNo, &lines))) {
                *error = QStringLiteral("创建 “%1” 失败！").arg(QDir::toNativeSeparators(path));
                return false;
            }
            // Counted only once the file is in place, so a report whose file failed adds neither
            // itself nor its lines.
            ++written.reports;
            written.values += lines;
        }
        read.Commit();
        return true;
    } catch (const CDaoException& e) {
        *error = e.message();
        return false;
    }
}

QString ExportSummary(const ExportCounts& c)
{
    return QStringLiteral("报表：导出 %1 个报表，%2 行数据。").arg(c.reports).arg(c.values);
}

QString ImportSummary(const ImportCounts& c)
{
    // Nothing listed means the description had no usable report part, and the caller gets an empty
    // text instead of a line of zeros.
    if (c.listed == 0)
        return QString();
    QString t = QStringLiteral("报表：导入 %1 个报表，%2 行数据。").arg(c.reports).arg(c.values);
    if (c.withoutFile > 0)
        t += QStringLiteral("\n%1 个报表的数据文件不存在，未导入。").arg(c.withoutFile);
    if (c.Skipped() > 0)
        t += QStringLiteral("\n跳过 %1 行：").arg(c.Skipped())
             + CountClauses({{c.wrongFieldCount, QStringLiteral("字段数不符")},
                             {c.otherYear, QStringLiteral("会计年度不符")},
                             {c.periodOutside, QStringLiteral("会计期间不在 1 至 12 之间")},
                             {c.rowOutside, QStringLiteral("行号不在 1 至 999 之间")},
                             {c.columnOutside, QStringLiteral("列号不在 1 至 26 之间")}})
             + QStringLiteral("。");
    if (c.replaced > 0)
        t += QStringLiteral("\n%1 行与前面的行是同一单元格，以后面的行为准。").arg(c.replaced);
    return t;
}

// A description without the section, with too few fields or without a needed field is no error:
// the result is true, nothing is written and listed stays 0. After a failure the counts keep what
// had been reached, though the rollback has removed the rows.
bool Import(CDaoDatabase* db, int year, const QString& text, const QString& folder, QString* error,
            ImportCounts* counts)
{
    ImportCounts own;
    ImportCounts& read = counts ? *counts : own;
    read = ImportCounts();
    const QString section = GetIniSection(text, QStringLiteral("报表"));
    if (section.isEmpty())
        return true;
    const int fieldCount = ScanInt(QStringView(GetIniValue(section, QStringLiteral("字段数"))).left(3));
    if (fieldCount <= 3)
        return true;
    const QList<int> at = FieldPositions(section, fieldCount);
    // The year is left out on purpose of this list: TakeLine can do without it, but reads the
    // other positions unchecked.
    for (Field f : {Period, Row, Column, Type, Value})
        if (at.at(f) < 0)
            return true;
    // No more reports than the section has lines.
    const int count = qMin(ScanInt(GetIniValue(section, QStringLiteral("报表数"))), int(section.count(QLatin1Char('\n'))) + 1);

    try {
        CDaoTransaction tr(db, true);
        // Declared after the transaction, so on an early return the importer and its statements
        // are destroyed before the rollback runs.
        CReportImport import(db, year, fieldCount, at, &read);
        for (int k = 0; k < count; ++k) {
            // A file name holds no comma: the name is what comes before the last.
            const QString line = GetIniValue(section, QStringLiteral("报表名"), k);
            // Example: "收入,支出表,报表3.txt" gives the name "收入,支出表" and the file "报表3.txt".
            const qsizetype comma = line.lastIndexOf(QLatin1Char(','));
            if (comma < 0)
                continue;
            ++read.listed;
            const QString name = Gbk::Left(TrimBlanks(QStringView(line).left(comma)), ReportTables::kNameWidth);
            const QString fileName = TrimBlanks(QStringView(line).mid(comma + 1));
            const QString path = QDir(folder).filePath(fileName);
            const QFileInfo info(path);
            // A file that is missing or not a plain name costs only its own report. One that
            // exists but cannot be opened ends the import and undoes the reports before it.
            if (!IsBareName(fileName) || !info.exists() || info.isDir()) {
                ++read.withoutFile;
                continue;
            }
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                *error = QStringLiteral("读取 “%1” 失败！").arg(QDir::toNativeSeparators(path));
                return false;
            }
            // The new number is the place in the list, not the number in the file name: with
            // 报表1.txt and 报表4.txt listed, the second becomes report 2. An entry passed over leaves
            // its number unused.
            if (!import.Read(k + 1, name, file, path, error))
                return false;
        }
        tr.Commit();
        return true;
    } catch (const CDaoException& e) {
        *error = e.message();
        return false;
    }
}

} // namespace ReportInterchange

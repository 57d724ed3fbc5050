/*
 * Builds a report sheet and its sub-table values by arithmetic on cell positions, then stores them
 * in one of two ways. MakeSheet and MakeValues feed both: WriteReport saves into a year file's
 * database, WriteFiles into a folder. Both makers ask MotherText what a cell shows, which keeps
 * texts and values from falling in the same cell. In the database a sub-table is saved from the
 * full sheet with the value added as a fourth part of the cell text; a sub-table file gets the
 * bare values.
 */
#include "bench_report.h"

#include "test_year_file.h"

#include "core/db/dao_database.h"
#include "report/engine/report_cell_text.h"
#include "report/engine/report_tables.h"

#include <QDir>

#include <stdexcept>

namespace BenchReport {

namespace {

const QString kSep = QString(ReportCellText::kPartSeparator);
const QString kBold = QStringLiteral("\x1bG");

// A single letter that starts again after Z: column 2 gives "C", column 26 gives "A".
QString Column(int c)
{
    return QString(QChar(u'A' + c % 26));
}

// The mother text of a cell: a bold title, bold column heads, item names
// down the first column.
QString MotherText(int column, int row)
{
    if (row == 0)
        return column == 0 ? kBold + QStringLiteral("基准报表（单位：元）") : QString();
    if (row == 1)
        return kBold + QStringLiteral("栏目%1").arg(column + 1);
    // The title and the heads take rows 0 and 1, so row 2 is item 1.
    return column == 0 ? QStringLiteral("项目%1：商品销售收入").arg(row - 1) : QString();
}

} // namespace

QString SubNo(int index)
{
    return QString::number(index + 1);
}

CKvarData MakeSheet(const Spec& spec)
{
    CKvarData d;
    d.sNa = QStringLiteral("基准报表");
    d.sTitle = d.sNa;
    d.nRowNum = spec.rows;
    d.nColNum = spec.columns;
    // Both counts come from the sheet's size, so rows and columns must be set before this.
    const int cells = d.CellCount();
    const int points = d.PointCount();
    d.arLineStyle = QList<KvarPair>(points, KvarPair{1, 1});
    d.arLineColor = QList<KvarPair>(points, KvarPair{0xC0C0C0, 0xC0C0C0});
    d.arBkColor = QList<qint32>(cells, 0xFFFFFF);
    d.arAlign = d.arSpanStart = d.arSpanEnd = QList<KvarPair>(cells);
    d.arNumFormat = QList<KvarPair>(cells, KvarPair{2, 2});
    d.arText.resize(cells);
    for (int r = 0; r < spec.rows; ++r) {
        for (int c = 0; c < spec.columns; ++c) {
            const int i = d.CellIndex(c, r);
            const QString mother = MotherText(c, r);
            QString fetch, audit;
            // The title, the heads and the item names get no formulas. For c = 2 and r = 5 the
            // fetch formula ends in C5, the row above, while the audit formula names the cell's
            // own row: C6>=0.
            if (r > 1 && c > 0 && i % 3 == 0)
                fetch = QStringLiteral("#ch(\"%1-%2\",\"期末余额\")+%3%4").arg(r).arg(c).arg(Column(c)).arg(r);
            if (r > 1 && c > 0 && i % 7 == 0)
                audit = QStringLiteral("%1%2>=0").arg(Column(c)).arg(r + 1);
            // Both separators are written even when a part is empty, so a part keeps its position.
            d.arText[i] = mother + kSep + fetch + kSep + audit;
            if (i % 4 == 0) {
                d.arBkColor[i] = 0xF0F0F0;
                d.arAlign[i] = {1, 0};
                d.arNumFormat[i] = c == 0 ? KvarPair{-1, 0} : KvarPair{0, 2};
            }
        }
    }
    d.arAlign[0] = {6, 0};
    // The title spans the whole first row; MotherText leaves the other cells there empty.
    d.arSpanStart[0] = {0, 0};
    d.arSpanEnd[0] = {spec.columns - 1, 0};
    // Runs to spec.rows inclusive: line styles belong to grid points, and the last row has a
    // border below it too.
    for (int r = 0; r <= spec.rows; r += 2)
        d.arLineStyle[d.PointIndex(0, r)] = {2, 2};
    d.arRowHeight = QList<qint32>(spec.rows, 60);
    d.arRowHeight[0] = 120;
    d.arColWidth = QList<qint32>(spec.columns, 220);
    d.arColWidth[0] = 500;
    // With 60 rows the breaks fall at 19 and 39; 59 is the last row and gets none.
    for (int r = 19; r < spec.rows - 1; r += 20)
        d.arRowBreak.append(r);
    d.arColBreak = {spec.columns / 2 - 1};
    d.sSumProgram = QStringLiteral("文件=*.chd;表=%1;子表=*;范围=C3:T60;舍位=0;小数=2;").arg(spec.nNo);
    for (int v = 1; v <= spec.variables; ++v)
        d.vars.m_vars.Add(CFormulaVar(QStringLiteral("#v%1").arg(v), QStringLiteral("#ch(\"%1\",\"期末\")").arg(v), 4,
                                      QStringLiteral("变量%1").arg(v)));
    return d;
}

QStringList MakeValues(const Spec& spec, int index)
{
    QStringList values;
    const int cells = spec.rows * spec.columns;
    values.reserve(cells);
    // A cell showing a mother text holds no value.
    for (int i = 0; i < cells; ++i)
        values << (MotherText(i % spec.columns, i / spec.columns).isEmpty()
                       ? QString::number(double((i * 7919 + index * 104729) % 10000000) / 100.0, 'f', 2)
                       : QString());
    return values;
}

void WriteYearFile(const QString& path, const Spec& spec)
{
    CDaoDatabase db;
    db.Create(path);
    TestYearFile::CreateFrameworkTables(&db);
    WriteReport(&db, spec);
}

void WriteReport(CDaoDatabase* db, const Spec& spec)
{
    ReportTables::CreateReportTables(db);
    CKvarData sheet = MakeSheet(spec);
    QString error;
    if (!sheet.SaveAllToDatabase(spec.nNo, QString(), false, db, &error))
        throw std::runtime_error(error.toStdString());
    CDaoTransaction tr(db);
    // The loop overwrites the sheet's texts, so each pass starts from this copy; otherwise the
    // values of earlier sub-tables would pile up in the cells.
    const QStringList mother = sheet.arText;
    for (int s = 0; s < spec.subTables; ++s) {
        const QStringList values = MakeValues(spec, s);
        for (int i = 0; i < values.size(); ++i)
            sheet.arText[i] = mother.at(i) + kSep + values.at(i);
        sheet.sTitle = QStringLiteral("分部%1").arg(s + 1);
        sheet.SaveSubTable(spec.nNo, SubNo(s), false, db);
    }
    tr.Commit();
}

Files WriteFiles(const QString& folder, const Spec& spec)
{
    Files files;
    const QString title = QStringLiteral("基准报表");
    files.report = QDir(folder).filePath(title + QStringLiteral(".JVQ"));
    QString error;
    CKvarData mother = MakeSheet(spec);
    if (!mother.WriteFile(files.report, &error))
        throw std::runtime_error(error.toStdString());
    const QString subFolder = QDir(folder).filePath(title);
    QDir().mkpath(subFolder);
    // Carries just the size and the values; the loop reuses it, replacing all texts for each file.
    CKvarData values;
    values.nRowNum = spec.rows;
    values.nColNum = spec.columns;
    for (int s = 0; s < spec.subTables; ++s) {
        values.arText = MakeValues(spec, s);
        files.subTables << QDir(subFolder).filePath(SubNo(s) + QStringLiteral(".BSJ"));
        if (!values.WriteFile(files.subTables.last(), &error))
            throw std::runtime_error(error.toStdString());
    }
    return files;
}

} // namespace BenchReport

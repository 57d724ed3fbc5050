#include "report/engine/report_interchange.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/text/c_format.h"
#include "core/text/gbk.h"
#include "core/text/ini_text.h"
#include "core/text/number_text.h"
#include "formula/calc_split.h"
#include "report/engine/bb_catalog_entry.h"
#include "report/engine/kvar_data.h"
#include "report/engine/kvar_support.h"
#include "report/engine/report_cell_text.h"
#include "report/engine/report_tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace ReportInterchange {

namespace {

using CalcSplit::IsBlankText;
using CalcSplit::TrimBlanks;

// The six fields of a data line in the order they are written.
const char* const kFields[] = {"会计年度", "会计期间", "行号", "列号", "类型", "值"};
enum Field { Year, Period, Row, Column, Type, Value, FieldCount };

QString DataFileName(int nNo)
{
    return QStringLiteral("报表%1.txt").arg(nNo);
}

// The lines of one report's first-level sub-tables.
QString ReportLines(CDaoDatabase* db, int year, int nNo)
{
    CKvarData mother;
    QString error;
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
            QString value = ReportCellText::GetPlainPart(cell, ReportCellText::MotherText);
            if (IsBlankText(value))
                value = ReportCellText::GetPart(cell, ReportCellText::ChildValue);
            const bool text = KvarSupport::At(sheet.arNumFormat, i, KvarPair{2, 2}).first < 0
                              || !IsNumberText(value, 0, 0);
            out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\r\n")
                       .arg(year)
                       .arg(sub.sSubNo)
                       .arg(i / sheet.nColNum + 1)
                       .arg(i % sheet.nColNum + 1)
                       .arg(text ? 2 : 1)
                       .arg(value);
        }
    }
    return out;
}

bool WriteFile(const QString& path, const QString& text)
{
    QSaveFile file(path);
    const QByteArray bytes = Gbk::Encode(text);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// A data file named in the description counts only as a file of the folder.
bool IsBareName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// The position of each field in a data line, from the section's "字段="
// lines; -1 for a field not described.
QList<int> FieldPositions(const QString& section, int fieldCount)
{
    QList<int> at(FieldCount, -1);
    for (int i = 0; i < fieldCount; ++i) {
        const QString line = GetIniValue(section, QStringLiteral("字段"), i);
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        const QString name = comma < 0 ? line : line.left(comma);
        const QString second = comma < 0 ? QString() : line.mid(comma + 1).section(QLatin1Char(','), 0, 0);
        const int position = ScanInt(QStringView(second).left(3));
        for (int f = 0; f < FieldCount; ++f)
            if (name == QString::fromUtf8(kFields[f]) && position >= 0 && position < fieldCount)
                at[f] = position;
    }
    return at;
}

// Reads one report's data file into the report tables as report nNo.
class CReportImport
{
public:
    CReportImport(CDaoDatabase* db, int year, int fieldCount, const QList<int>& at)
        : m_db(db)
        , m_year(year)
        , m_fieldCount(fieldCount)
        , m_at(at)
        , m_value(db, QStringLiteral("INSERT INTO bbInfo6 (nNo, sSubNo, nx, ny, sValue) VALUES (?, ?, ?, ?, ?)"))
    {
    }

    void Read(int nNo, const QString& name, const QString& text)
    {
        QHash<int, bool> periods;
        for (const QStringView line : QStringView(text).tokenize(u'\n')) {
            if (IsBlankText(line))
                continue;
            const QList<QStringView> fields = line.split(u'\t');
            if (fields.size() != m_fieldCount)
                continue;
            const auto field = [&](Field f) { return fields.at(m_at.at(f)); };
            if (m_at.at(Year) >= 0 && ScanInt(QStringView(TrimBlanks(field(Year))).left(4)) != m_year)
                continue;
            const int period = ScanInt(QStringView(TrimBlanks(field(Period))).left(2));
            const int row = ScanInt(field(Row));
            const int column = ScanInt(field(Column));
            if (period < 1 || period > 12 || row < 1 || row > 999 || column < 1 || column > 26)
                continue;
            const QString value = Gbk::Left(field(Value), ReportTables::kCellWidth);
            if (value.isEmpty())
                continue;
            const QString subNo = QString::number(period);
            m_value.Bind({nNo, subNo, column, row, value});
            m_value.Step();
            m_value.Reset();
            if (!periods.contains(period)) {
                periods.insert(period, true);
                if (DaoSelectLong(m_db, QStringLiteral("SELECT count(*) FROM bbInfo7 WHERE nNo = ? AND sSubNo = ?"),
                                  {nNo, subNo})
                    == 0)
                    m_db->Execute(QStringLiteral("INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) "
                                                 "VALUES (?, ?, '月', '')"),
                                  {nNo, subNo});
            }
        }
        Finish(nNo, name);
    }

private:
    // The report's catalogue row, its info row and a plain layout.
    void Finish(int nNo, const QString& name)
    {
        m_db->Execute(QStringLiteral("INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) VALUES (?, '', ?, '')"),
                      {nNo, name});
        const int columns = int(DaoSelectLong(
            m_db, QStringLiteral("SELECT iif(count(*) > 0, max(nx), 4) FROM bbInfo6 WHERE nNo = ?"), {nNo}));
        const int rows = int(DaoSelectLong(
            m_db, QStringLiteral("SELECT iif(count(*) > 0, max(ny), 10) FROM bbInfo6 WHERE nNo = ?"), {nNo}));
        m_db->Execute(QStringLiteral("INSERT INTO bbInfo (nNo, sNa, sCopyRight, sWritePsd, sReadPsd, nRowNum, "
                                     "nColNum) VALUES (?, ?, ?, '', '', ?, ?)"),
                      {nNo, name, CKvarData::Magic(), rows, columns});
        CDaoStatement size(m_db, QStringLiteral("INSERT INTO bbInfo3 (nNo, sFlg, nxy, nValue) VALUES (?, ?, ?, ?)"));
        const auto insert = [&](const QString& flag, int count, int value) {
            for (int i = 1; i <= count; ++i) {
                size.Bind({nNo, flag, i, value});
                size.Step();
                size.Reset();
            }
        };
        insert(QStringLiteral("1"), rows, 70);
        insert(QStringLiteral("0"), columns, 400);
    }

    CDaoDatabase* m_db;
    int m_year;
    int m_fieldCount;
    QList<int> m_at;
    CDaoStatement m_value;
};

} // namespace

QString DescriptionText(CDaoDatabase* db)
{
    CBbCatalogEntryArray reports;
    try {
        CBbCatalogEntry().Query(CBbCatalogFilter::Reports(), &reports, db);
    } catch (const CDaoException&) {
        reports.clear();
    }
    QString t = QStringLiteral("[报表]\n报表数=%1\n").arg(reports.size());
    for (const CBbCatalogEntry& r : reports)
        t += QStringLiteral("报表名=%1,%2\n").arg(r.sNa, DataFileName(r.nNo));
    t += QStringLiteral("字段数=%1\n").arg(int(FieldCount));
    for (int f = 0; f < FieldCount; ++f)
        t += QStringLiteral("字段=%1,%2,2\n").arg(QString::fromUtf8(kFields[f])).arg(f);
    return t;
}

bool Export(CDaoDatabase* db, int year, const QString& folder, QString* error)
{
    try {
        CDaoTransaction read(db); // one consistent view of every report
        CBbCatalogEntryArray reports;
        CBbCatalogEntry().Query(CBbCatalogFilter::Reports(), &reports, db);
        for (const CBbCatalogEntry& r : reports) {
            const QString path = QDir(folder).filePath(DataFileName(r.nNo));
            if (!WriteFile(path, ReportLines(db, year, r.nNo))) {
                *error = QStringLiteral("创建 “%1” 失败！").arg(QDir::toNativeSeparators(path));
                return false;
            }
        }
        read.Commit();
        return true;
    } catch (const CDaoException& e) {
        *error = e.message();
        return false;
    }
}

bool Import(CDaoDatabase* db, int year, const QString& text, const QString& folder, QString* error)
{
    const QString section = GetIniSection(text, QStringLiteral("报表"));
    if (section.isEmpty())
        return true;
    const int fieldCount = ScanInt(QStringView(GetIniValue(section, QStringLiteral("字段数"))).left(3));
    if (fieldCount <= 3)
        return true;
    const QList<int> at = FieldPositions(section, fieldCount);
    for (Field f : {Period, Row, Column, Type, Value})
        if (at.at(f) < 0)
            return true;
    // No more reports than the section has lines.
    const int count = qMin(ScanInt(GetIniValue(section, QStringLiteral("报表数"))), int(section.count(QLatin1Char('\n'))) + 1);

    try {
        CDaoTransaction tr(db, true);
        CReportImport import(db, year, fieldCount, at);
        for (int k = 0; k < count; ++k) {
            // A file name holds no comma: the name is what comes before the last.
            const QString line = GetIniValue(section, QStringLiteral("报表名"), k);
            const qsizetype comma = line.lastIndexOf(QLatin1Char(','));
            if (comma < 0)
                continue;
            const QString name = Gbk::Left(TrimBlanks(QStringView(line).left(comma)), ReportTables::kNameWidth);
            const QString fileName = TrimBlanks(QStringView(line).mid(comma + 1));
            if (!IsBareName(fileName))
                continue;
            const QString path = QDir(folder).filePath(fileName);
            const QFileInfo info(path);
            if (!info.exists() || info.isDir())
                continue;
            QFile file(path);
            QByteArray bytes;
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
            if (!file.isOpen() || file.error() != QFileDevice::NoError) {
                *error = QStringLiteral("读取 “%1” 失败！").arg(QDir::toNativeSeparators(path));
                return false;
            }
            QString content = Gbk::Decode(bytes);
            content.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            import.Read(k + 1, name, content);
        }
        tr.Commit();
        return true;
    } catch (const CDaoException& e) {
        *error = e.message();
        return false;
    }
}

} // namespace ReportInterchange

#pragma once

#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "report/engine/kvar_data.h"
#include "report/engine/report_cell_text.h"
#include "report/engine/report_tables.h"
#include "temp_dir.h"
#include "test_year_file.h"

#include <gtest/gtest.h>

inline const QString kSep = QString(QChar(0x01));
inline const QString kEscG = QStringLiteral("\x1bG");

// A cell text of parts joined by 0x01.
inline QString Cell(const QStringList& parts)
{
    return parts.join(kSep);
}

// A sheet of the given size laid out as a loaded one: default formats
// (line colours 0), sizes 0, every cell three empty parts.
inline CKvarData BlankSheet(int rows, int columns)
{
    CKvarData d;
    d.nRowNum = rows;
    d.nColNum = columns;
    const int cells = rows * columns, points = (rows + 1) * (columns + 1);
    d.arLineStyle = QList<KvarPair>(points, KvarPair{1, 1});
    d.arLineColor = QList<KvarPair>(points, KvarPair{0, 0});
    d.arBkColor = QList<qint32>(cells, 0xFFFFFF);
    d.arAlign = d.arSpanStart = d.arSpanEnd = QList<KvarPair>(cells);
    d.arNumFormat = QList<KvarPair>(cells, KvarPair{2, 2});
    d.arText = QStringList(cells, Cell({QString(), QString(), QString()}));
    d.arRowHeight = QList<qint32>(rows, 0);
    d.arColWidth = QList<qint32>(columns, 0);
    return d;
}

// A 2-row, 3-column report with something of every kind.
inline CKvarData SampleSheet()
{
    CKvarData d = BlankSheet(2, 3);
    d.sNa = QStringLiteral("资产负债表");
    d.sTitle = d.sNa;
    d.arText[0] = Cell({kEscG + QStringLiteral("项目"), QString(), QString()});
    d.arText[1] = Cell({QString(), QStringLiteral("#ch(\"01\")"), QStringLiteral("B1>0")});
    d.arText[4] = Cell({QStringLiteral("O'Brien 的"), QString(), QString()});
    d.arRowHeight = {80, 70};
    d.arColWidth = {300, 250, 200};
    d.arLineStyle[5] = {2, 0};
    d.arLineColor[6] = {0xC0C0C0, 0xFF};
    d.arBkColor[2] = 0xFF00;
    d.arAlign[3] = {6, 4};
    d.arSpanStart[3] = {0, 1};
    d.arSpanEnd[3] = {1, 1};
    d.arNumFormat[5] = {-1, 0};
    d.arColBreak = {1};
    d.arRowBreak = {0};
    d.rectBound = {150, 200, 150, 180};
    d.rectStatic = {1, 1, 0, 0};
    d.nScrFact = 120;
    d.nLpFact = 90;
    d.sSumProgram = QStringLiteral("文件=2026.chd;表=1;");
    d.vars.m_vars.Add(CFormulaVar(QStringLiteral("#a"), QStringLiteral("1+1"), 4, QStringLiteral("二")));
    d.vars.m_vars.Add(CFormulaVar(QStringLiteral("#b"), QStringLiteral("\"x\""), 5, QString()));
    return d;
}

// Every part the year file and the report file keep.
inline bool SameStoredSheet(const CKvarData& a, const CKvarData& b)
{
    return a.IsSameInfo(b) && a.IsSamePageSetup(b) && a.IsSamePageBreaks(b) && a.IsSameSizes(b) && a.IsSameFormats(b)
           && a.IsSameTexts(b) && a.IsSameVars(b);
}

// A year file with the framework's tables and the report tables.
class ReportDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.file(QStringLiteral("2026.chd"));
        db.Create(path);
        TestYearFile::CreateFrameworkTables(&db);
        ReportTables::CreateReportTables(&db);
    }

    TempDir dir;
    QString path;
    CDaoDatabase db;
};

// Every table of a database with its definition and its rows, one line per
// row in rowid order: a picture to compare before and after a failed write.
inline QString DatabaseText(CDaoDatabase* db)
{
    QString out;
    QStringList tables;
    {
        CDaoStatement st(db, QStringLiteral("SELECT type, name, coalesce(sql, '') FROM sqlite_master ORDER BY name"));
        while (st.Step()) {
            out += st.ColumnText(0) + QLatin1Char(' ') + st.ColumnText(1) + QLatin1Char(' ') + st.ColumnText(2)
                   + QLatin1Char('\n');
            if (st.ColumnText(0) == QLatin1String("table"))
                tables << st.ColumnText(1);
        }
    }
    for (const QString& t : tables) {
        CDaoStatement rows(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
        while (rows.Step()) {
            out += t + QLatin1Char(':');
            for (int i = 0; i < rows.ColumnCount(); ++i)
                out += QLatin1Char('|') + rows.ColumnText(i);
            out += QLatin1Char('\n');
        }
    }
    return out;
}

#pragma once

#include "kvar_doc_fixture.h"
#include "report/engine/sub_table_carry.h"

#include <QFile>

class ReportFileCarryTest : public ReportFileDocTest
{
protected:
    // Report r.JVQ of 2 columns and 3 rows, its first column "行0" to "行2";
    // sub-table files in r/, below it and beside it, each with "值0" to
    // "值2" in the second column, beside those texts.
    void MakeFiles(const QString& folder)
    {
        CKvarData sheet = BlankSheet(3, 2);
        sheet.sCopyRight = CKvarData::Magic();
        for (int r = 0; r < 3; ++r)
            sheet.arText[sheet.CellIndex(0, r)] = Cell({QStringLiteral("行%1").arg(r), QString(), QString()});
        report = dir.file(folder + QStringLiteral("/r.JVQ"));
        QDir().mkpath(QFileInfo(report).path());
        ASSERT_TRUE(sheet.WriteFile(report));
        subs.clear();
        for (const char* name : {"/r/1.BSJ", "/r/季/2.BSJ", "/r.BSJ"}) {
            CKvarData sub;
            sub.nColNum = 2;
            sub.nRowNum = 3;
            for (int r = 0; r < 3; ++r)
                sub.arText << QString() << QStringLiteral("值%1").arg(r);
            subs << dir.file(folder + QString::fromUtf8(name));
            QDir().mkpath(QFileInfo(subs.last()).path());
            ASSERT_TRUE(sub.WriteFile(subs.last()));
        }
    }
    static QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Put(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    // Every sub-table opens over the report without a question, with the
    // report's rows, and each value beside its text.
    void ExpectEverySubTableInStep()
    {
        for (const QString& path : subs) {
            SCOPED_TRACE(path.toStdString());
            sink.Clear();
            CKvarDoc doc;
            ASSERT_TRUE(OpenFile(doc, path)) << sink.Last().toStdString();
            EXPECT_TRUE(sink.Texts().isEmpty()) << sink.Last().toStdString();
            for (int r = 0; r < doc.Sheet().nRowNum; ++r) {
                const QString text = doc.GetCellPartText(0, r, 0);
                const QString value = doc.GetCellPartText(1, r, 3);
                EXPECT_EQ(value, text.isEmpty() ? QString() : QString(text).replace(u'行', u'值')) << r;
            }
        }
        EXPECT_FALSE(CSubTableCarry::IsPending(report));
    }

    // The files as a save of a row inserted before row 1 leaves them when
    // it is killed once it wrote the report file, before any new sub-table
    // file took its place.
    void LeaveARowSaveKilledAfterTheReportFile()
    {
        CKvarDoc doc;
        ASSERT_TRUE(OpenFile(doc, report));
        ASSERT_TRUE(doc.InsertRowsColumns(-1, 1, 0, 1));
        QByteArray reportBytes;
        ASSERT_TRUE(doc.Sheet().FileContent(report, &reportBytes, nullptr, CKvarData::CellTexts::WithoutChildValue));
        CSubTableCarry carry(report, doc.RowColChanges(), doc.Sheet().nColNum, doc.Sheet().nRowNum);
        QString error;
        for (const QString& path : subs) {
            int code = 0;
            const std::optional<QByteArray> carried = carry.Carried(path, Bytes(path), &code);
            ASSERT_TRUE(carried);
            ASSERT_TRUE(carry.Prepare(path, Bytes(path), *carried, &error)) << error.toStdString();
        }
        ASSERT_TRUE(carry.MarkPending(reportBytes, &error)) << error.toStdString();
        ASSERT_TRUE(CKvarData::WriteBytes(report, reportBytes));
    }

    QString report;
    QStringList subs;
};

// The carry's message for a sub-table file the rows did not reach.
inline QString LeftBehind(const QString& report, const QString& sub)
{
    return QDir::toNativeSeparators(report) + QStringLiteral("\n\n的行栏增减未能带入下列子表文件：\n    ")
           + QDir::toNativeSeparators(sub);
}

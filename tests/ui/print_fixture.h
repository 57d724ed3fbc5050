/*
 * Supplies print tests with an in-memory list, a database holding an empty parameter table, and
 * the shared application printer set to write a PDF. The printer is reset before and after each
 * test, so no output path carries over to the next one.
 */
#pragma once

#include "core/db/dao_database.h"
#include "core/param/sys_cs_tab.h"
#include "core/print/list_print_data.h"
#include "ui/print/app_printer.h"

#include "temp_dir.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

// A plain table for the list printer.
class CTableData : public IListPrintData
{
public:
    QStringList titles;
    QList<int> widths;
    // May be shorter than the titles, since missing entries read as left-aligned. Widths and row
    // texts are indexed directly and need an entry for each column.
    QList<Align> aligns;
    QList<QStringList> rows;

    int ColumnCount() const override { return int(titles.size()); }
    QString ColumnTitle(int c) const override { return titles[c]; }
    int ColumnWidth(int c) const override { return widths[c]; }
    Align ColumnAlign(int c) const override { return aligns.value(c, AlignLeft); }
    int ItemCount() const override { return int(rows.size()); }
    QString ItemText(int i, int c) const override { return rows[i][c]; }
};

// A year file with its parameter table, and the application's printer
// writing a PDF file in the test's folder.
class PrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.Create(dir.file(QStringLiteral("2024.chd")));
        db.CreateTable(CSysCsTab::TableDef());
        AppPrinter().Reset();
        ASSERT_TRUE(AppPrinter().EnsurePrinter());
        // Comes after EnsurePrinter, which provides the printer that this path is set on.
        AppPrinter().Printer()->setOutputFileName(pdf());
    }
    void TearDown() override { AppPrinter().Reset(); }

    QString pdf() const { return dir.file(QStringLiteral("out.pdf")); }
    // Pages of the PDF written.
    int PdfPages() const
    {
        QFile f(pdf());
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray bytes = f.readAll();
        // The lookahead skips /Pages, the page tree node, which would otherwise add to the count.
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
        return int(QString::fromLatin1(bytes).count(page));
    }

    // Declared before db so that the database is destroyed before its folder.
    TempDir dir;
    CDaoDatabase db;
};

#pragma once

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_tab.h"
#include "core/schema/framework_tables.h"
#include "qstring_printer.h"
#include "temp_dir.h"
#include "test_year_file.h"

#include <gtest/gtest.h>

// A year file with the framework tables, for the find histories, the page
// settings and the text export.
class FormToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.Create(dir.file(QStringLiteral("2026.chd")));
        TestYearFile::CreateFrameworkTables(&db);
    }

    QStringList Values(long group, long item = -1)
    {
        QStringList out;
        QList<CSysCsTab> rows;
        CSysCsTab(&db).SelectRows(group, &rows);
        for (const CSysCsTab& r : rows)
            if (item < 0 || r.CsN == item)
                out.append(r.CsVal);
        return out;
    }

    TempDir dir;
    CDaoDatabase db;
    CRecordingSink sink;
};

#pragma once

#include "test_year_file.h"

#include <QString>
#include <QVariant>

#include <utility>

// Builds a small year file with SYSTAB, OPR and PWR for session tests.
struct YearFileBuilder
{
    // operators: (number, password) pairs; the name is "操作员" + number.
    static void Build(const QString& path, int py, const QList<std::pair<QString, QVariant>>& operators,
                      const QList<std::pair<QString, QString>>& rights = {}, bool sysTabRow = true)
    {
        TestYearFile::MakeSessionFile(path, py, {operators, rights}, sysTabRow);
    }
};

#pragma once

#include "core/db/dao_database.h"
#include "core/schema/framework_tables.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

// Builds a small year file with SYSTAB, OPR and PWR for session tests.
struct YearFileBuilder
{
    // operators: (number, password) pairs; the name is "操作员" + number.
    static void Build(const QString& path, int py, const QList<std::pair<QString, QVariant>>& operators,
                      const QList<std::pair<QString, QString>>& rights = {}, bool sysTabRow = true)
    {
        CDaoDatabase db;
        db.Create(path);
        db.CreateTable(FrameworkTables::SysTab());
        db.CreateTable(FrameworkTables::SysCsTab());
        db.CreateTable(FrameworkTables::Opr());
        db.CreateTable(FrameworkTables::Pwr());
        if (sysTabRow)
            db.Execute(QStringLiteral("INSERT INTO SYSTAB (NA, KJ, AN, PY, MM, T1, T13) VALUES (?,?,?,?,?,?,?)"),
                       {QStringLiteral("测试单位  "), QStringLiteral("主管"), QStringLiteral("A01"), py, 3,
                        QStringLiteral("法人"), QStringLiteral("t13")});
        for (const auto& [number, password] : operators)
            db.Execute(QStringLiteral("INSERT INTO OPR (OPNO, NA, PSD) VALUES (?,?,?)"),
                       {number, QStringLiteral("操作员") + number.trimmed(), password});
        for (const auto& [number, code] : rights)
            db.Execute(QStringLiteral("INSERT INTO PWR (OPNO, PWR) VALUES (?,?)"), {number, code});
        db.Close();
    }
};

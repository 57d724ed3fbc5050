/*
 * Carries year-end data from an earlier year file into the open one through the registered
 * modules. OpenPreviousYear must have succeeded before Carry, which hands the modules m_previous
 * as their source. ListItems packs module id and item code into one number, and Carry takes the
 * same number apart to find the module and call it. Items succeed or fail independently, each in
 * its own transaction, and the successful ones share one log line.
 */
#include "admin/year_end_carry.h"

#include "admin/admin_ui_services.h"
#include "core/app/app_services.h"
#include "core/app/kv_app.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_schema.h"
#include "core/db/kv_dbset.h"
#include "core/session/kv_env.h"
#include "core/session/operator.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kYearsBack = 10;
constexpr int kLogYearEnd = 6;

} // namespace

CYearEndCarry::CYearEndCarry(CKvApp& app) : m_app(app) {}

QString CYearEndCarry::FindPreviousYearFile(const QString& folder, int year, const QString& ext)
{
    // For year 2024 this tries 2023 first and 2014 last, ten names in all, so the nearest year
    // wins.
    for (int y = year - 1; y >= year - kYearsBack; --y) {
        const QString path = QDir(folder).filePath(QStringLiteral("%1.%2").arg(y).arg(ext));
        if (!QFileInfo(path).isFile())
            continue;
        // An existing file is not enough: it must also open as a year file. The probe is a session
        // of its own, so the running one is not touched, and it is set to read-only before Open.
        CKvEnv probe;
        probe.SetReadOnlyProbe(true);
        const bool opened = probe.Open(path, COperator::kAdministrator, false, ext);
        probe.Close();
        if (opened)
            return path;
    }
    return QString();
}

int CYearEndCarry::CurrentYear()
{
    return m_app.GetEnv().GetYear();
}

bool CYearEndCarry::OpenPreviousYear()
{
    CKvEnv& env = m_app.GetEnv();
    const QString path = FindPreviousYearFile(env.GetDataFolder(), env.GetYear(), env.GetExtension());
    if (path.isEmpty())
        return false;
    m_previous.Open(path, DaoOpenMode::ReadOnly);
    // The year comes from the file name: a base name of 2023 gives 2023.
    m_nPreviousYear = QFileInfo(path).completeBaseName().left(4).toInt();
    return true;
}

QList<CYearEndItem> CYearEndCarry::ListItems() const
{
    QList<CYearEndItem> out;
    QList<int> taken;
    for (const auto& type : m_app.DataTypes()) {
        QList<int> codes;
        QStringList names, tables;
        type->GetCarryForwardItems(codes, names, tables);
        for (int i = 0; i < codes.size(); ++i) {
            const int own = codes[i];
            // The taken list spans all modules. With own codes 101 and then 201, both give 1, so
            // the second is left out. Codes below 100 are neither checked nor remembered: a 5 does
            // not keep a later 105 out.
            if (own >= 100) {
                if (taken.contains(own % 100))
                    continue;
                taken << own % 100;
            }
            // Own code 201 of module 3 becomes 3201. QList's value(i) gives an empty text where
            // names or tables is shorter than codes.
            out << CYearEndItem{own + 1000 * type->m_nModuleId, names.value(i), tables.value(i)};
        }
    }
    return out;
}

bool CYearEndCarry::TablesEmpty(CDaoDatabase* db, const QString& tableList)
{
    for (const QString& table : tableList.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A missing table is skipped before the count, since a Select on it would fail.
        if (!DaoTableExists(db, table))
            continue;
        if (DaoSelectLong(db, QStringLiteral("Select Count(*) From ") + DaoQuoteName(table)) > 0)
            return false;
    }
    return true;
}

QStringList CYearEndCarry::Carry(const QList<CYearEndItem>& items, const Progress& progress)
{
    CDaoDatabase* current = m_app.GetEnv().GetDatabase();
    // Modules can call report without a check, even when the caller passed an empty progress
    // function.
    const Progress report = [&progress](const QString& text) {
        if (progress)
            progress(text);
    };
    QStringList failed, carried;
    for (const CYearEndItem& item : items) {
        CKvDataType* type = m_app.FindDataType(item.code / 1000);
        if (!type) {
            failed << QStringLiteral("“%1”").arg(item.name);
            continue;
        }
        QString reason;
        try {
            CDaoTransaction tr(current);
            // 3201 is taken apart as module 3, then 2 and 1 for the two code arguments. This holds
            // only while own codes stay below 1000.
            const int status = type->CarryForward(item.code / 100 % 10, item.code % 100, &m_previous, current, report);
            if (status == 0) {
                tr.Commit();
                carried << item.name;
                continue;
            }
        } catch (const CDaoException& e) {
            reason = e.message();
        }
        // Reached with a nonzero status, where no reason is known, or after an exception. Either
        // way tr has ended uncommitted, and the loop goes on with the next item.
        failed << (reason.isEmpty() ? QStringLiteral("“%1”").arg(item.name)
                                    : QStringLiteral("“%1”：%2").arg(item.name, reason));
    }
    // The line names the items only when some of them were not carried.
    if (!carried.isEmpty()) {
        QString note = QStringLiteral("转账：%1到%2").arg(m_nPreviousYear).arg(CurrentYear());
        if (!failed.isEmpty())
            note += QLatin1Char(' ') + carried.join(QStringLiteral("、"));
        AppServices::WriteLog(AppServices::kFrameworkModule, kLogYearEnd, note);
    }
    return failed;
}

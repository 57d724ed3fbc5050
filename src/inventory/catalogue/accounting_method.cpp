/*
 * Reads the accounting options, the billing price kind and the book pattern from the parameter
 * table, repairs unusable values and looks for the accounting book of the same year. One member,
 * m_sBookPath, holds first the search pattern and then the result, so its meaning depends on
 * whether FindLinkedBook has run. StoreOptions writes back the options alone.
 */
#include "inventory/catalogue/accounting_method.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "inventory/catalogue/bill_price_kind.h"

#include <QDir>
#include <QFileInfo>

#include <climits>

namespace {
constexpr long kPriceKindItem = 10;
// Indexed by Option, so the order must follow the enum.
constexpr std::array<int, CAccountingMethod::kOptionCount> kDefaults = {0, 1, 1, 1, 1, 1, 1, 1, 0, 0};

// The book is a database with the book program's subjects and vouchers.
bool IsBook(const QString& path)
{
    // A file that cannot be opened as a database is simply not a book; the DAO exception does not
    // reach the search.
    try {
        CDaoDatabase book;
        book.Open(path, DaoOpenMode::ReadOnly);
        return book.TableExists(QStringLiteral("Subt")) && book.TableExists(QStringLiteral("CerDir"));
    } catch (const CDaoException&) {
        return false;
    }
}
} // namespace

QString CAccountingMethod::DefaultBookPattern()
{
    return QStringLiteral(".\\*.CWD");
}

CAccountingMethod::CAccountingMethod() : m_sBookPath(DefaultBookPattern()), m_aOptions(kDefaults)
{
}

void CAccountingMethod::Load(CDaoDatabase* db)
{
    const CSysCsTab params(db);
    m_sBookPath = params.GetValue(SysCsGroup::LogSwitchOrBookPattern, 0);
    for (int i = 0; i < kOptionCount; ++i)
        m_aOptions[i] = params.GetInt(SysCsGroup::AccountingOptions, i, INT_MIN, INT_MAX);
    m_nBillPriceKind = params.GetInt(SysCsGroup::AccountingOptions, kPriceKindItem, INT_MIN, INT_MAX);
    Complete(db);
}

void CAccountingMethod::Complete(CDaoDatabase* db)
{
    // A negative option counts as missing: -1 at index 1 becomes 1, at index 8 it becomes 0. Zero
    // and positive values stay.
    for (int i = 0; i < kOptionCount; ++i)
        if (m_aOptions[i] < 0)
            m_aOptions[i] = kDefaults[i];
    m_nBillPriceKind = BillPriceKind::InRange(m_nBillPriceKind, db);
    if (m_sBookPath.isEmpty())
        m_sBookPath = DefaultBookPattern();
    FindLinkedBook(db);
}

bool CAccountingMethod::LoadAndCheck(CDaoDatabase* db)
{
    Load(db);
    // If Load found the book, the path is now a full one and acts as its own pattern, so the same
    // file is looked up again. If not, the path is empty and this call searches with the default
    // pattern.
    Complete(db);
    return !m_sBookPath.isEmpty();
}

bool CAccountingMethod::FindLinkedBook(CDaoDatabase* db)
{
    // The pattern is written with either separator and, when relative,
    // stands beside the year file.
    const QFileInfo pattern(QString(m_sBookPath).replace(u'\\', u'/'));
    // Cleared once the pattern has been taken from it, so that every way out without a book leaves
    // the path empty.
    m_sBookPath.clear();
    const QString year = QString::number(DaoSelectLong(db, QStringLiteral("Select PY From SYSTAB")));
    // With a year file in /books and the pattern .\*.CWD, the folder is /books. An absolute
    // pattern keeps its own folder.
    const QDir folder(QFileInfo(QFileInfo(db->GetName()).absolutePath(), pattern.path()).absoluteFilePath());
    const QStringList names = folder.entryList({pattern.fileName()}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString& name : names) {
        const QFileInfo file(folder, name);
        // Only the last suffix is cut off: for the year 2003, 2003.cwd matches but 2003.old.cwd
        // does not.
        if (file.completeBaseName().compare(year, Qt::CaseInsensitive) != 0)
            continue;
        // Only the first file of the year is tried.
        if (IsBook(file.absoluteFilePath()))
            m_sBookPath = file.absoluteFilePath();
        break;
    }
    return !m_sBookPath.isEmpty();
}

void CAccountingMethod::StoreOptions(CDaoDatabase* db) const
{
    const CSysCsTab params(db);
    CDaoTransaction tr(db);
    // The bound stops at item 9, so the billing price kind, item 10 of the same group, survives
    // the delete.
    db->Execute(QStringLiteral("Delete From SysCsTab Where CS = ? And CSN < ?"),
                {qint64(SysCsGroup::AccountingOptions), qint64(kOptionCount)});
    for (int i = 0; i < kOptionCount; ++i) {
        CSysCsTab row;
        row.SetValues(SysCsGroup::AccountingOptions, i, QString(), m_aOptions[i] != 0 ? QStringLiteral("1") : QStringLiteral("0"));
        params.InsertRow(row, db, dbFailOnError);
    }
    tr.Commit();
}

/*
 * Stores the master data that bills refer to, along with opening balances and accounting options.
 * Class and Item both go through StoreEntry and differ only in the goods flag they pass. Steps
 * that see an insert fail throw, so a test stops at its setup instead of running on incomplete
 * data.
 */
#include "test_book.h"

#include "core/calendar/business_months.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "inventory/catalogue/ch_subt.h"
#include "inventory/catalogue/opening_balance.h"
#include "inventory/catalogue/warehouse.h"

namespace {

void StoreEntry(const QString& code, const QString& name, bool isItem, double cost, double taxRate,
                const QStringList& notes, CDaoDatabase* db)
{
    CChSubt entry(code);
    entry.SetText(CChSubt::kName, name);
    entry.SetText(CChSubt::kIsGoods, isItem ? QStringLiteral("1") : QStringLiteral("0"));
    entry.SetDouble(CChSubt::kReferenceCost, cost);
    entry.SetDouble(CChSubt::kTaxRate, taxRate);
    // Notes fill consecutive fields from kFirstNote, so notes[1] lands in kFirstNote + 1. Entries
    // beyond kNotes are dropped without an error.
    for (int i = 0; i < notes.size() && i < CChSubt::kNotes; ++i)
        entry.SetText(CChSubt::kFirstNote + i, notes[i]);
    if (entry.InsertRow(dbFailOnError, db) != 1)
        throw CDaoException(QStringLiteral("存货 %1 重码").arg(code));
}

} // namespace

TestBook& TestBook::Warehouse(const QString& code, const QString& name)
{
    CWarehouse w;
    w.m_sCode = code;
    w.m_sName = name;
    if (!CWarehouse::Insert(w, m_db))
        throw CDaoException(QStringLiteral("仓库 %1 未能存入").arg(code));
    return *this;
}

TestBook& TestBook::Class(const QString& code, const QString& name, double cost, double taxRate,
                          const QStringList& notes)
{
    StoreEntry(code, name, false, cost, taxRate, notes, m_db);
    return *this;
}

TestBook& TestBook::Item(const QString& code, const QString& name, double cost, double taxRate,
                         const QStringList& notes)
{
    StoreEntry(code, name, true, cost, taxRate, notes, m_db);
    return *this;
}

TestBook& TestBook::Opening(const QString& warehouse, const QString& item, double quantity, double amount,
                            const QString& operatorNo)
{
    COpeningBalance b;
    b.warehouse = warehouse;
    b.item = item;
    // The date is derived from the database being filled, so the caller passes none and the
    // balance fits that file's calendar.
    b.date = GetDateText(m_db, 1, false);
    b.operatorNo = operatorNo;
    b.quantity = quantity;
    b.amount = amount;
    WriteOpeningBalance(b, m_db);
    return *this;
}

TestBook& TestBook::Option(CAccountingMethod::Option option, bool on)
{
    CAccountingMethod method;
    // Options are loaded before one is changed, so that storing them again keeps the others as
    // they were.
    method.Load(m_db);
    method.SetOption(option, on);
    method.StoreOptions(m_db);
    return *this;
}

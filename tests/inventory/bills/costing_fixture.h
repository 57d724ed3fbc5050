#pragma once

#include "bills_fixture.h"

#include "core/db/dao_database.h"

// Goods lines written straight into P3 for the costing tests: type, bill
// number, line number, month, warehouse, item, direction, quantity and
// amount. An empty type is an opening row.
class CostingTest : public BillsTest
{
protected:
    struct L
    {
        const char* yw;
        const char* gno;
        int rn;
        const char* ptt;
        const char* cno;
        const char* kno;
        int f;
        double nu;
        double my;
    };
    void Put(std::initializer_list<L> lines)
    {
        TestBook book(db);
        for (const L& l : lines) {
            const QString date = QStringLiteral("2026") + QLatin1String(l.ptt) + QStringLiteral("01");
            TestGoodsRow row = TestGoodsRow::Of(l.yw, l.gno, date, l.cno, l.kno, l.f, l.nu, l.my);
            row.line = l.rn;
            row.maker = row.keeper = QStringLiteral("101");
            book.GoodsRow(row);
        }
    }
    // The amounts of an item's lines as "YW GNO Rn CNO: MY", in that order.
    QStringList Amounts(const char* item)
    {
        return Rows(QStringLiteral("Select YW || ' ' || GNO || ' ' || Rn || ' ' || CNO || ': ' || printf('%.2f', MY) "
                                   "From P3 Where KNO = ? Order By YW, GNO, Rn, CNO"),
                    {QString::fromLatin1(item)});
    }
    // The stock value of an item (in a warehouse) through a month, to the cent.
    QString StockValue(const char* item, const char* month, const char* warehouse = nullptr)
    {
        QString sql = QStringLiteral("Select printf('%.2f', round(Total(F * MY), 2) + 0.0) From P3 Where KNO = ? And PTT <= ?");
        QVariantList params{QString::fromLatin1(item), QString::fromLatin1(month)};
        if (warehouse) {
            sql += QStringLiteral(" And CNO = ?");
            params << QString::fromLatin1(warehouse);
        }
        return Rows(sql, params).value(0);
    }
    void SetWarehouseMode(bool on) { TestBook(db).Option(CAccountingMethod::CostPerWarehouse, on); }
};

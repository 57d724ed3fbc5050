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
        for (const L& l : lines)
            Exec(QStringLiteral("Insert Into P3 (YW, GNO, Rn, PTT, PT, CNO, KNO, F, NU, MY, OP0, OP1) "
                                "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '101', '101')"),
                 {QString::fromLatin1(l.yw), QString::fromLatin1(l.gno), l.rn, QString::fromLatin1(l.ptt),
                  QStringLiteral("2026") + QString::fromLatin1(l.ptt) + QStringLiteral("01"),
                  QString::fromLatin1(l.cno), QString::fromLatin1(l.kno), l.f, l.nu, l.my});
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
    void SetWarehouseMode(bool on)
    {
        Exec(QStringLiteral("Delete From SysCsTab Where CS = 1 And CSN = 9"));
        Exec(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (1, 9, '', ?)"),
             {on ? QStringLiteral("1") : QStringLiteral("0")});
    }
};

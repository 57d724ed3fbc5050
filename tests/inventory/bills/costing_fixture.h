#pragma once

#include "bills_fixture.h"

#include "core/db/dao_database.h"

#include <cmath>
#include <random>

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
    // A small trading book over the year: opening rows, purchases, sales
    // (with sales amounts), transfers, requisitions, moves between
    // warehouses, losses and gains, with quarter quantities, an item used up
    // to the last unit every month (9-1), one issued without any receipt
    // (9-2) and a code written in another case (a-1 for A-1).
    void GenerateBook()
    {
        CDaoTransaction tr(db); // one write to the disk
        std::mt19937 rng(20260501);
        const auto below = [&rng](int n) { return int(rng() % unsigned(n)); };
        const QStringList warehouses{"01", "02", "03"};
        QStringList items;
        for (int c = 1; c <= 4; ++c)
            for (int i = 1; i <= 6; ++i)
                items << QStringLiteral("%1-%2").arg(c).arg(i);
        items << QStringLiteral("A-1");
        int serial[6] = {};
        int rn = 0;
        QString gno;
        TestBook book(db);
        const auto line = [&](int type, const QString& month, const QString& cno, const QString& kno, int f, double nu,
                              double my) {
            const double sales = type == 1 ? std::round(nu * (8 + below(4000) / 10.0) * 100) / 100 : 0;
            TestGoodsRow row = TestGoodsRow::Of(
                type < 0 ? QString() : QString::number(type), type < 0 ? QString() : gno,
                QStringLiteral("2026") + month + QString::asprintf("%02d", 1 + below(28)), cno, kno, f, nu, my);
            row.line = ++rn;
            row.saleNetAmount = sales;
            row.maker = row.keeper = QStringLiteral("101");
            book.GoodsRow(row);
        };
        const auto bill = [&](int type) {
            gno = QString::asprintf("%06d", ++serial[type]);
            rn = 0;
        };
        for (const QString& item : items)
            if (below(3) > 0)
                line(-1, "01", warehouses[below(3)], item, 1, 1 + below(40), 10 + below(5000) / 100.0);
        for (int m = 1; m <= 12; ++m) {
            const QString month = QString::asprintf("%02d", m);
            for (int b = 0; b < 40; ++b) {
                const int type = below(6);
                bill(type);
                for (int l = 0, n = 1 + below(6); l < n; ++l) {
                    const QString cno = warehouses[below(3)];
                    const QString kno = items[below(int(items.size()))];
                    const double nu = below(4) == 0 ? 0.25 * (1 + below(40)) : 1 + below(30);
                    const double my = std::round(nu * (5 + below(3000) / 10.0) * 100) / 100;
                    switch (type) {
                    case 0: line(0, month, cno, kno, 1, nu, my); break;
                    case 4: {
                        const QString to = warehouses[(warehouses.indexOf(cno) + 1 + below(2)) % 3];
                        line(4, month, cno, kno, -1, nu, my);
                        line(4, month, to, kno, 1, nu, my);
                        break;
                    }
                    case 5: line(5, month, cno, kno, below(3) == 0 ? -1 : 1, nu, my); break;
                    default: line(type, month, cno, kno, -1, nu, 0); break;
                    }
                }
            }
            bill(0);
            line(0, month, "01", "9-1", 1, 3, 10 + m);
            bill(1);
            for (int l = 0; l < 3; ++l)
                line(1, month, "01", "9-1", -1, 1, 0);
            if (m % 4 == 2) {
                bill(3);
                line(3, month, "02", "9-2", -1, 2, 0);
            }
            if (m % 3 == 0) {
                bill(2);
                line(2, month, "01", "a-1", -1, 1, 0);
                line(2, month, "01", "a-1", -1, 0.5, 0);
            }
        }
        tr.Commit();
    }
    void SetWarehouseMode(bool on) { TestBook(db).Option(CAccountingMethod::CostPerWarehouse, on); }
};

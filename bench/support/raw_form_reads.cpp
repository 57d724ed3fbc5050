/*
 * Works out the figures of two forms straight from the book's tables, in plain loops over sorted
 * reads. For the party balances, the names are read first and fix which parties get a row; the
 * money lines are then added to the party their code begins with. For the item ledger, the lines
 * are collected first and the running balance is worked out in a second pass. Both write their
 * figures through one formatter, so that rows can be compared as text.
 */
#include "raw_form_reads.h"

#include "core/db/dao_statement.h"
#include "core/param/sys_cs_groups.h"

#include <QHash>

#include <cmath>
#include <vector>

QString RawFigureText(double value)
{
    // Anything under half a cent becomes a plain zero first: -0.004 would otherwise print as
    // "-0.00", while -0.006 still gives "-0.01".
    return QString::number(std::fabs(value) < 0.005 ? 0.0 : value, 'f', 2);
}

QStringList RawPartyBalances(sqlite3* db, const QString& kind, const QString& start, const QString& end)
{
    struct Party
    {
        QString name;
        double opening = 0, debit = 0, credit = 0;
    };
    QHash<QByteArray, Party> parties;
    CDaoStatement names(db, QStringLiteral("Select KNO, NA From Frd Where YW = ?1"));
    names.Bind({kind});
    // A code with a dash lies below the top and gets no row. A party without money lines keeps its
    // row, with zeros.
    while (names.Step())
        if (const QString code = names.ColumnText(0).trimmed(); !code.isEmpty() && !code.contains(u'-'))
            parties[code.toUtf8()].name = names.ColumnText(1).trimmed();
    // The lines come in the order of the party code (the index on kind,
    // party, date, side and amount): each code is looked up once.
    CDaoStatement lines(db, QStringLiteral("Select FNo, JT, F, MY From MoneySheet Where Yw = ?1 And JT <= ?2 "
                                           "Order By FNo"));
    lines.Bind({kind, end});
    const QByteArray from = start.toUtf8();
    QByteArray code;
    Party* party = nullptr;
    while (lines.Step()) {
        // The code is compared untrimmed, as stored, so a lookup happens only when it changes.
        // "12-03" is looked up as "12". The loop adds nothing to the map, so the pointer stays
        // valid; a code with no party leaves it null and its lines are skipped.
        if (const QByteArrayView text = lines.ColumnUtf8(0); text != code) {
            code = text.toByteArray();
            const qsizetype dash = code.indexOf('-');
            const auto found = parties.find(code.left(dash < 0 ? code.size() : dash).trimmed());
            party = found == parties.end() ? nullptr : &*found;
        }
        if (!party)
            continue;
        const double f = lines.ColumnDouble(2), amount = lines.ColumnDouble(3);
        // Dates compare as text. An opening of 100, then 50 with F 1 and 30 with F -1 inside the
        // span, closes at 120.
        if (lines.ColumnUtf8(1) < from)
            party->opening += f * amount;
        else if (f > 0)
            party->debit += amount;
        else if (f < 0)
            party->credit += amount;
    }
    QStringList rows;
    rows.reserve(parties.size());
    for (auto p = parties.cbegin(); p != parties.cend(); ++p)
        rows << QStringList{QString::fromUtf8(p.key()), p->name,
                            RawFigureText(p->opening),  RawFigureText(p->debit),
                            RawFigureText(p->credit),   RawFigureText(p->opening + p->debit - p->credit)}
                    .join(u'|');
    // The hash hands out its parties in no fixed order, so the rows are comparable only once
    // sorted.
    rows.sort();
    return rows;
}

QStringList RawItemLedgerLines(sqlite3* db, const QString& item)
{
    // The type test keeps text out of Max, since SQLite ranks text above every number.
    CDaoStatement costed(db, QStringLiteral("Select Max(CSN) From SysCsTab Where CS = ?1 And typeof(CSN) = 'integer'"));
    costed.Bind({qint64(SysCsGroup::CostedMonths)});
    const qint64 lastCosted = costed.Step() ? costed.ColumnInt(0) : 0;
    // The year's opening lines carry no bill; the bill lines follow in the
    // order of their date, bill, receipts before issues, and line.
    CDaoStatement read(db, QStringLiteral("Select GNO, YW, PTT, F, NU, MY From P3 Where KNO = ?1 "
                                          "Order By PT, GNO, -F, Rn"));
    read.Bind({item});
    struct Line
    {
        QString bill;
        double in, inAmount, out, outAmount;
    };
    std::vector<Line> lines;
    double quantity = 0, amount = 0;
    while (read.Step()) {
        const QString bill = read.ColumnText(0).trimmed();
        const double f = read.ColumnDouble(3), q = read.ColumnDouble(4), a = read.ColumnDouble(5);
        // An opening line makes no row; it only moves the starting balance.
        if (bill.isEmpty()) {
            quantity += f * q;
            amount += f * a;
            continue;
        }
        const QString kind = read.ColumnText(1).trimmed();
        // With month 3 the last costed, a line of month 04 and kind 1 keeps its quantity but
        // counts no amount; other kinds keep theirs.
        const bool uncosted =
            read.ColumnText(2).trimmed().toInt() > lastCosted && (kind == u"1" || kind == u"2" || kind == u"3");
        lines.push_back({bill, f > 0 ? q : 0, f > 0 && !uncosted ? a : 0, f < 0 ? q : 0, f < 0 && !uncosted ? a : 0});
    }
    QStringList rows;
    rows.reserve(qsizetype(lines.size()));
    // After an opening of 10, a receipt of 5 and an issue of 3 give balances of 15 and 12.
    for (const Line& l : lines) {
        quantity += l.in - l.out;
        amount += l.inAmount - l.outAmount;
        rows << QStringList{l.bill,
                            RawFigureText(l.in),
                            RawFigureText(l.inAmount),
                            RawFigureText(l.out),
                            RawFigureText(l.outAmount),
                            RawFigureText(quantity),
                            RawFigureText(amount)}
                    .join(u'|');
    }
    return rows;
}

/*
 * Inserts generated bills directly into GDDIR, P3 and MoneySheet. Each table has one prepared
 * statement that is bound, run and reset again for every row. A bill goes in as its header, then
 * its lines, then a settlement row if the header calls for one, whose amount is summed while the
 * lines are written. No transaction is opened here: unless the caller holds one, each insert
 * commits on its own. The connection must stay open as long as the poster lives.
 */
#pragma once

#include "bench_book.h"

#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"

#include <sqlite3.h>

// Binds values in order to a prepared statement and runs it.
class RawStatement
{
public:
    RawStatement(CDaoDatabase* db, const char* sql) : m_st(db->Handle(), QString::fromLatin1(sql)) {}
    RawStatement& Text(const QString& v)
    {
        const QByteArray utf8 = v.toUtf8();
        // SQLite numbers its parameters from 1, hence the increment before use. It must copy the
        // bytes, as the buffer is gone when this method returns. An empty string is bound as empty
        // text, not as Null.
        sqlite3_bind_text(m_st.Handle(), ++m_pos, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    RawStatement& Int(int v)
    {
        sqlite3_bind_int(m_st.Handle(), ++m_pos, v);
        return *this;
    }
    RawStatement& Real(double v)
    {
        sqlite3_bind_double(m_st.Handle(), ++m_pos, v);
        return *this;
    }
    // Runs it; the first column of its last row.
    double Run()
    {
        // Stays 0 for a statement that gives no rows, such as an insert.
        double value = 0;
        while (m_st.Step())
            value = sqlite3_column_double(m_st.Handle(), 0);
        // SQLite refuses new values on a statement that has been stepped and not reset. The
        // position goes back with it, so the next chain starts at the first parameter.
        m_st.Reset();
        m_pos = 0;
        return value;
    }

private:
    CDaoStatement m_st;
    int m_pos = 0;
};

// The rows the store writes for bills, by prepared statements of their own.
class RawPoster
{
public:
    // The values are matched to the columns by position alone: a column added or moved here needs
    // the same change in the chain of calls in Post.
    explicit RawPoster(CDaoDatabase* db)
        : m_header(db, "Insert Into GDDIR (YW, GNO, PTT, PT, TT, T, CER, STT, ST, SCER, DPY, DNO, FNO, OP0, OP1, "
                       "OP2, OP3) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          m_line(db, "Insert Into P3 (YW, GNO, PTT, PT, TT, T, CER, FNO, OP0, OP1, OP2, OP3, Rn, CNO, KNO, MRY, "
                     "F, NU, MY, MYM, MYPERCENT, MYS, TAX) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     "?, ?, ?, ?, ?, ?, ?)"),
          m_settlement(db, "Insert Into MoneySheet (Yw, JTT, JT, JNo, FNO, OP2, TT, CER, OP3, KNo, Py, PTT, PT, GNo, "
                           "F, MY) Values (?, ?, ?, '', ?, ?, '', '', '', '', ?, ?, ?, ?, ?, ?)")
    {
    }

    void Post(const BenchBook::Bill& bill, int year)
    {
        const CGoodsBillHeader& h = bill.header;
        m_header.Text(h.m_sYw)
            .Text(h.m_sGNo)
            .Text(h.m_sPtt)
            .Text(h.m_sPt)
            .Text(h.m_sTt)
            .Text(h.m_sT)
            .Text(h.m_sCer)
            .Text(h.m_sStt)
            .Text(h.m_sSt)
            .Text(h.m_sSCer)
            .Text(h.m_sDpy)
            .Text(h.m_sDNo)
            .Text(h.m_sFNo)
            .Text(h.m_sOp0)
            .Text(h.m_sOp1)
            .Text(h.m_sOp2)
            .Text(h.m_sOp3)
            .Run();
        // The line numbers start at 1 in each bill.
        int rn = 0;
        // The settlement's amount, summed in the lines' order as the engine
        // sums the stored ones.
        double amount = 0;
        // The generated amounts carry two decimals already: bound as they are.
        for (const CGoodsBillLine& l : bill.lines) {
            m_line.Text(h.m_sYw)
                .Text(h.m_sGNo)
                .Text(h.m_sPtt)
                .Text(h.m_sPt)
                .Text(h.m_sTt)
                .Text(h.m_sT)
                .Text(h.m_sCer)
                .Text(h.m_sFNo)
                .Text(h.m_sOp0)
                .Text(h.m_sOp1)
                .Text(h.m_sOp2)
                .Text(h.m_sOp3)
                .Int(++rn)
                .Text(l.m_sCNo)
                .Text(l.m_sKNo)
                .Text(l.m_sMry)
                .Int(l.m_nF)
                .Real(l.m_dNu)
                .Real(l.m_dMy)
                .Real(l.m_dMym)
                .Real(l.m_dMyPercent)
                .Real(l.m_dMys)
                .Real(l.m_dTax)
                .Run();
            // Kind "1" settles by MYS, the others by MY: two lines with MY 100 and 50 and MYS 113
            // and 56.5 give 169.5 for kind "1" and 150 otherwise.
            amount += h.m_sYw == QLatin1String("1") ? l.m_dMys : l.m_dMy;
        }
        if (!h.HasSettlementLine())
            return;
        // The bill's PTT and PT are written twice, as the settlement's own JTT and JT and as those
        // of the bill it belongs to. The bill's OP0 lands in OP2. The amount keeps its sign; the
        // direction is in F, -1 for kind "0" and 1 for the rest.
        m_settlement.Text(h.m_sYw)
            .Text(h.m_sPtt)
            .Text(h.m_sPt)
            .Text(h.m_sFNo)
            .Text(h.m_sOp0)
            .Text(QString::number(year))
            .Text(h.m_sPtt)
            .Text(h.m_sPt)
            .Text(h.m_sGNo)
            .Int(h.m_sYw == QLatin1String("0") ? -1 : 1)
            .Real(amount)
            .Run();
    }

private:
    RawStatement m_header, m_line, m_settlement;
};

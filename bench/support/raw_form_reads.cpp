#include "raw_form_reads.h"

#include "core/param/sys_cs_groups.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A prepared statement that finalizes itself.
class Query
{
public:
    Query(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr); }
    ~Query() { sqlite3_finalize(m_st); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    Query& Bind(int at, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_st, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Query& Bind(int at, qint64 value)
    {
        sqlite3_bind_int64(m_st, at, value);
        return *this;
    }
    bool Step() { return m_st && sqlite3_step(m_st) == SQLITE_ROW; }
    QString Text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_st, column)),
                                 sqlite3_column_bytes(m_st, column))
            .trimmed();
    }
    double Number(int column) const { return sqlite3_column_double(m_st, column); }
    qint64 Integer(int column) const { return sqlite3_column_int64(m_st, column); }
    sqlite3_stmt* Handle() const { return m_st; }

private:
    sqlite3_stmt* m_st = nullptr;
};

} // namespace

QString RawFigureText(double value)
{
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
    Query names(db, "Select KNO, NA From Frd Where YW = ?1");
    names.Bind(1, kind);
    while (names.Step())
        if (const QString code = names.Text(0); !code.isEmpty() && !code.contains(u'-'))
            parties[code.toUtf8()].name = names.Text(1);
    // The lines come in the order of the party code (the index on kind,
    // party, date, side and amount): each code is looked up once.
    Query lines(db, "Select FNo, JT, F, MY From MoneySheet Where Yw = ?1 And JT <= ?2 Order By FNo");
    lines.Bind(1, kind).Bind(2, end);
    const QByteArray from = start.toUtf8();
    QByteArray code;
    Party* party = nullptr;
    while (lines.Step()) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(lines.Handle(), 0));
        const int length = sqlite3_column_bytes(lines.Handle(), 0);
        if (code.size() != length || std::memcmp(code.constData(), text, size_t(length)) != 0) {
            code = QByteArray(text, length);
            const qsizetype dash = code.indexOf('-');
            const auto found = parties.find(code.left(dash < 0 ? code.size() : dash).trimmed());
            party = found == parties.end() ? nullptr : &*found;
        }
        if (!party)
            continue;
        const double f = sqlite3_column_double(lines.Handle(), 2), amount = sqlite3_column_double(lines.Handle(), 3);
        const auto* date = reinterpret_cast<const char*>(sqlite3_column_text(lines.Handle(), 1));
        const int dateLength = sqlite3_column_bytes(lines.Handle(), 1);
        const int order = std::memcmp(date, from.constData(), size_t(std::min<qsizetype>(dateLength, from.size())));
        if (order < 0 || (order == 0 && dateLength < from.size()))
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
    rows.sort();
    return rows;
}

QStringList RawItemLedgerLines(sqlite3* db, const QString& item)
{
    Query costed(db, "Select Max(CSN) From SysCsTab Where CS = ?1 And typeof(CSN) = 'integer'");
    costed.Bind(1, qint64(SysCsGroup::CostedMonths));
    const qint64 lastCosted = costed.Step() ? costed.Integer(0) : 0;
    // The year's opening lines carry no bill; the bill lines follow in the
    // order of their date, bill, receipts before issues, and line.
    Query read(db, "Select GNO, YW, PTT, F, NU, MY From P3 Where KNO = ?1 Order By PT, GNO, -F, Rn");
    read.Bind(1, item);
    struct Line
    {
        QString bill;
        double in, inAmount, out, outAmount;
    };
    std::vector<Line> lines;
    double quantity = 0, amount = 0;
    while (read.Step()) {
        const QString bill = read.Text(0);
        const double f = read.Number(3), q = read.Number(4), a = read.Number(5);
        if (bill.isEmpty()) {
            quantity += f * q;
            amount += f * a;
            continue;
        }
        const QString kind = read.Text(1);
        const bool uncosted = read.Text(2).toInt() > lastCosted && (kind == u"1" || kind == u"2" || kind == u"3");
        lines.push_back({bill, f > 0 ? q : 0, f > 0 && !uncosted ? a : 0, f < 0 ? q : 0, f < 0 && !uncosted ? a : 0});
    }
    QStringList rows;
    rows.reserve(qsizetype(lines.size()));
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

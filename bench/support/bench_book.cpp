/*
 * Builds repeatable year files for the benchmarks from a Spec. MakeMasters derives the codes from
 * the Spec alone, so the bill maker and the writer of the master records can each call it and get
 * matching codes. CBillMaker then draws bills from a seeded generator, one per Next call, until
 * the line count is used up. Generate stores the codes before the bills that name them, and Kept
 * calls it only when the book is not on disk yet. Settlement lines are a separate step on an open
 * database.
 */
#include "bench_book.h"

#include "bench_session.h"

#include "test_book.h"

#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "inventory/bills/goods_bill_kind.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <random>

namespace BenchBook {

namespace {
constexpr int kTopClasses = 10;
constexpr int kSubClasses = 10;
constexpr int kMinLines = 10;
constexpr int kMaxLines = 30;
// The mix of kinds, in percent: purchase, sale, transfer, requisition, move, loss or gain.
constexpr int kKindShare[6] = {25, 40, 10, 10, 5, 10};
// Party types in percent of the parties.
constexpr int kPartyShare[4] = {40, 40, 10, 10};

// Rounds to two decimals, halves away from zero: 12.346 gives 12.35.
double Money(double value)
{
    return std::round(value * 100) / 100;
}
} // namespace

Masters MakeMasters(const Spec& spec)
{
    Masters m;
    for (int w = 1; w <= spec.warehouses; ++w)
        m.warehouses << QString::asprintf("%02d", w);
    // Rounded up, so the classes have room for every item. 250 items over 100 second-level classes
    // give 3 per class; the size check below then stops at 250, which leaves the 84th class with
    // one item and the later ones empty.
    const int perClass = std::max(1, (spec.items + kTopClasses * kSubClasses - 1) / (kTopClasses * kSubClasses));
    for (int t = 1; t <= kTopClasses; ++t) {
        m.classes << QString::number(t);
        for (int s = 1; s <= kSubClasses; ++s) {
            const QString sub = QStringLiteral("%1-%2").arg(t).arg(s);
            m.classes << sub;
            for (int i = 1; i <= perClass && m.items.size() < spec.items; ++i)
                m.items << QStringLiteral("%1-%2").arg(sub).arg(i);
        }
    }
    int made = 0;
    for (int type = 0; type < 4; ++type) {
        // The last type takes what integer division left over, so the counts add up to
        // spec.parties: 15 parties split into 6, 6, 1 and 2.
        const int count = type == 3 ? spec.parties - made : spec.parties * kPartyShare[type] / 100;
        for (int i = 1; i <= count; ++i)
            m.parties[type] << QString::number(i);
        made += count;
    }
    return m;
}

struct CBillMaker::State
{
    Spec spec;
    Masters masters;
    std::mt19937 rng;
    std::array<int, 6> serials{};
    int lines = 0;

    // Plain modulo on mt19937, whose sequence the standard fixes, while the results of the
    // standard distributions vary between libraries. n must be above 0. Each call advances the one
    // generator, so adding or reordering draws changes every later bill for the same seed.
    int Below(int n) { return int(rng() % unsigned(n)); }
    template <class List>
    const auto& Pick(const List& list) { return list[Below(int(list.size()))]; }
};

CBillMaker::CBillMaker(const Spec& spec) : m_state(std::make_unique<State>())
{
    m_state->spec = spec;
    m_state->masters = MakeMasters(spec);
    m_state->rng.seed(spec.seed);
}

// Defaulted here because the unique_ptr needs the complete State to delete it.
CBillMaker::~CBillMaker() = default;

int CBillMaker::LinesMade() const
{
    return m_state->lines;
}

// Once the lines are used up, returns false and leaves bill as it was.
bool CBillMaker::Next(Bill& bill)
{
    State& s = *m_state;
    const int left = s.spec.billLines - s.lines;
    if (left <= 0)
        return false;
    // Walks the shares, taking each one off the roll until the rest falls inside a share: 70
    // becomes 45, then 5, which is below 10 and gives type 2.
    int type = 0;
    for (int roll = s.Below(100); roll >= kKindShare[type]; ++type)
        roll -= kKindShare[type];
    // A move needs two lines and two different warehouses; without them the pair could not fit, or
    // the search for a target below would never end.
    if (type == BILL_MOVE && (left < 2 || s.masters.warehouses.size() < 2))
        type = BILL_PURCHASE;
    int count = std::min(left, kMinLines + s.Below(kMaxLines - kMinLines + 1));
    // Move lines come in pairs, so an even count lets the loop below stop exactly on it and the
    // book end on exactly billLines.
    if (type == BILL_MOVE)
        count -= count % 2;

    // Months follow the share of lines already made, so bills come out in month order: 50000 of
    // 100000 lines gives month 7.
    const int month = std::min(12, 1 + s.lines * 12 / s.spec.billLines);
    CGoodsBillHeader& h = bill.header;
    h = CGoodsBillHeader();
    h.m_sYw = QString::number(type);
    h.m_sGNo = CGoodsBillHeader::FormatSerialNo(++s.serials[type]);
    h.m_sPtt = QString::asprintf("%02d", month);
    // Days stop at 28, so the date is valid in every month.
    h.m_sPt = QString::number(s.spec.year * 10000 + month * 100 + 1 + s.Below(28));
    h.m_sDpy = QString::number(s.spec.year);
    h.m_sOp0 = QStringLiteral("101");
    if (GoodsBill::HasParty(type) && !s.masters.parties[type].isEmpty())
        h.m_sFNo = s.Pick(s.masters.parties[type]);

    bill.lines.clear();
    while (bill.lines.size() < count) {
        CGoodsBillLine line;
        line.m_sCNo = s.Pick(s.masters.warehouses);
        line.m_sKNo = s.Pick(s.masters.items);
        line.m_dNu = 1 + s.Below(100);
        const double amount = Money(line.m_dNu * (1 + s.Below(50000) / 100.0));
        line.m_nF = -1;
        switch (type) {
        case BILL_PURCHASE:
            line.m_nF = 1;
            line.m_dMy = amount;
            // The amount includes the 17 percent tax: 117.00 holds 17.00.
            line.m_dTax = Money(amount * 17 / 117);
            line.m_sMry = QStringLiteral("购进");
            break;
        case BILL_SALE:
        case BILL_TRANSFER:
            line.m_dMym = line.m_dMys = Money(amount * 1.2);
            line.m_dTax = type == BILL_SALE ? Money(line.m_dMys * 17 / 117) : 0;
            line.m_sMry = type == BILL_SALE ? QStringLiteral("销售") : QStringLiteral("调拨");
            break;
        case BILL_LOSSGAIN:
            // Three in five are losses, the rest gains.
            line.m_nF = s.Below(5) < 3 ? -1 : 1;
            line.m_dMy = amount;
            break;
        default:
            line.m_dMy = amount;
            line.m_sMry = type == BILL_ISSUE ? QStringLiteral("领出") : QStringLiteral("移库");
            break;
        }
        bill.lines.append(line);
        if (type == BILL_MOVE) {
            // The line appended above keeps the source warehouse with -1; the same line is reused
            // for the target with +1, so item, quantity and amount match.
            QString target = line.m_sCNo;
            while (target == line.m_sCNo)
                target = s.Pick(s.masters.warehouses);
            line.m_sCNo = target;
            line.m_nF = 1;
            bill.lines.append(line);
        }
    }
    s.lines += int(bill.lines.size());
    return true;
}

QList<Bill> MakeBills(const Spec& spec)
{
    QList<Bill> bills;
    CBillMaker maker(spec);
    Bill bill;
    while (maker.Next(bill))
        bills.append(bill);
    return bills;
}

namespace {

void WriteMasters(TestBook& book, const Spec& spec)
{
    const Masters m = MakeMasters(spec);
    for (const QString& w : m.warehouses)
        if (w != QLatin1String("01")) // the first comes with every year file
            book.Warehouse(w, QStringLiteral("仓库") + w);
    for (const QString& c : m.classes)
        book.Class(c, QStringLiteral("类") + c, 0, 17);
    int n = 0;
    for (const QString& i : m.items) {
        const double cost = 1 + n % 300;
        const double taxRate = n % 4 == 0 ? 13 : 17;
        ++n;
        book.Item(i, QStringLiteral("存货") + i, cost, taxRate,
                  {QStringLiteral("%1号").arg(n % 40), QStringLiteral("本地"), QStringLiteral("件")});
    }
    const char* const names[4] = {"供应商", "客户", "零售点", "部门"};
    for (int type = 0; type < 4; ++type)
        for (const QString& p : m.parties[type])
            book.Party(type, p, QString::fromUtf8(names[type]) + p);
}

} // namespace

void PostThroughStore(CDaoDatabase* db, const QList<Bill>& bills, int year)
{
    TestBook book(db);
    CDaoTransaction tr(db);
    for (const Bill& bill : bills)
        book.Bill(bill.header, bill.lines);
    tr.Commit();
}

Summary Generate(const QString& path, const Spec& spec)
{
    Summary summary;
    CBenchSession session;
    QElapsedTimer timer;
    timer.start();
    TestYearFile::Make(session.App(), path, spec.year);
    CDaoDatabase db;
    db.Open(path);
    TestBook book(&db);
    {
        CDaoTransaction tr(&db);
        WriteMasters(book, spec);
        tr.Commit();
    }
    summary.mastersSeconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    {
        CDaoTransaction tr(&db);
        // Bills are made and stored one at a time, so a large book is never held in memory as
        // MakeBills would hold it.
        CBillMaker maker(spec);
        Bill bill;
        while (maker.Next(bill)) {
            book.Bill(bill.header, bill.lines);
            ++summary.bills;
            ++summary.billsOfType[bill.header.m_sYw.toInt()];
        }
        summary.lines = maker.LinesMade();
        tr.Commit();
    }
    summary.postSeconds = timer.nsecsElapsed() / 1e9;
    return summary;
}

int AddSettlementLines(CDaoDatabase* db, const Spec& spec, int lines)
{
    const Masters m = MakeMasters(spec);
    const QStringList accounts = {QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("0003")};
    TestBook book(db);
    CDaoTransaction tr(db);
    // Accounts already in the file are kept, so the function can run on a book that has them.
    for (const QString& a : accounts)
        if (DaoSelectLong(db, QStringLiteral("Select Count(*) From MONEYDIR Where KNO = ?"), {a}) == 0)
            book.MoneyAccount(a, QStringLiteral("账户") + a);
    // The lines argument is a target for the whole table, not a number to add: with 5000 stored
    // and a target of 8000, 3000 are added.
    const int stored = int(DaoSelectLong(db, QStringLiteral("Select Count(*) From MoneySheet")));
    std::mt19937 random(spec.seed + 7);
    const auto below = [&random](int n) { return int(random() % unsigned(n)); };
    const QString year = QString::number(spec.year);
    const auto date = [&](int day) {
        // Late payments are held inside the year: day 329 plus at most 54 gives 383, which is cut
        // to 363, the 30th of December in a common year.
        const QDate d = QDate(spec.year, 1, 1).addDays(std::min(day, 363));
        return d.toString(QStringLiteral("yyyyMMdd"));
    };
    int added = 0;
    int bill = 0;
    int serial[2] = {0, 0};
    while (stored + added < lines) {
        const int type = bill % 2;
        ++bill;
        if (m.parties[type].isEmpty())
            break;
        const QString party = m.parties[type][below(int(m.parties[type].size()))];
        const int day = below(330);
        // The payable or receivable line of a goods bill ...
        TestSettlementRow due;
        due.type = QString::number(type);
        due.date = date(day);
        due.party = party;
        due.billYear = year;
        due.billNumber = QStringLiteral("%1").arg(500000 + bill, 6, 10, QLatin1Char('0'));
        due.f = type == 0 ? -1 : 1;
        due.amount = Money(100 + below(100000) / 10.0);
        book.SettlementRow(due);
        ++added;
        // ... and the settlement lines that pay part of it.
        const int payments = 1 + below(3);
        for (int p = 0; p < payments && stored + added < lines; ++p) {
            // The copy carries over the party, type and bill number, which tie the payment to its
            // bill; the sign is then turned round.
            TestSettlementRow paid = due;
            paid.date = date(day + 5 + below(30) + p * 10);
            paid.number = QStringLiteral("%1").arg(++serial[type] % 1000000, 6, 10, QLatin1Char('0'));
            paid.account = accounts[below(3)];
            paid.f = -due.f;
            paid.amount = Money(due.amount / payments);
            paid.billDate = due.date;
            book.SettlementRow(paid);
            ++added;
        }
    }
    tr.Commit();
    return added;
}

QString Kept(const QString& folder, const QString& name, const Spec& spec)
{
    QDir(folder).mkpath(name);
    const QString book = folder + QLatin1Char('/') + name + QStringLiteral("/2026.chd");
    // An existing file is returned whatever spec says, so books of different specs need different
    // names or folders.
    if (!QFile::exists(book))
        Generate(book, spec);
    return book;
}

} // namespace BenchBook

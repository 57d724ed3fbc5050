/*
 * Builds the report of opening balances, movements and closing balances of the parties for a
 * period, receivable or payable. The query strings or the query dialog set the period, party group
 * and two switches, and BuildRows turns them into rows. It reads the figures in one read
 * transaction or takes them as kept from an earlier build, then writes the shown cells and some
 * hidden extra cells. ComputeTotals works from those cells alone and does not go back to the book.
 * DrillDown and GoBack move the party code one step and build again.
 */
#include "accounts/yue_fa_doc.h"

#include "accounts/accounts_ui_services.h"
#include "accounts/frd.h"
#include "accounts/ledger_cells.h"
#include "core/calendar/business_months.h"
#include "core/calendar/local_date.h"
#include "core/db/dao_database.h"
#include "core/db/fetch_run_cache.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "core/text/text_helpers.h"
#include "forms/form_host.h"
#include "forms/form_services.h"
#include "forms/kv_doc_template.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The order is start, end, party code, next-level switch, drop-idle switch. OnInitDocument reads
// it and QueryCondition writes it, so both must change together.
constexpr int kQueryStrings = 5;
// A balance within this distance of zero belongs to neither side, so a rounding remainder such as
// 0.000004 shows in neither the debit nor the credit column.
constexpr double kSide = 0.00001;

// The please-wait popup while it lives.
class WaitWhile
{
public:
    // Tied to the object's life so that each return from BuildRows, early ones included, hides the
    // popup again.
    WaitWhile() { AccountsUi().ShowWait(true); }
    ~WaitWhile() { AccountsUi().ShowWait(false); }
    WaitWhile(const WaitWhile&) = delete;
    WaitWhile& operator=(const WaitWhile&) = delete;
};

QString Flag(const QString& text, int fallback)
{
    // Brings a switch to "0" or "1": "5" gives "1" and "0" gives "0", while an empty or
    // non-numeric text gives the fallback.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return QString::number(ok ? (v != 0 ? 1 : 0) : fallback);
}

// What one build reads of the book, kept for the next build of the same
// question while the file is unchanged.
struct PartyFigures
{
    QString groupName;
    // nodes and sums run in parallel: sums[i] holds the figures of nodes[i], and BuildRows relies
    // on that.
    QList<PartyNode> nodes;
    QList<BalanceAccumulator> sums;
    // Whether parties lie below the first row's code: the current row of
    // a table just built, asked at once for the drill-down command.
    QHash<QString, bool> drillable;
};

// A total as the totals row shows it: two decimals, thousands separated.
QString Total2(double value)
{
    return FormatNumber(value, 0, 2, 2);
}

} // namespace

void CYueFaDoc::OnInitDocument()
{
    if (IFormHost* host = FormServices::Host())
        host->ShowInfoBox(false);
    // Template 163 is the receivable report; any other template gives the payable one. The default
    // title and the figures read both follow from this value.
    m_sKind = QString::number(TemplateId() == 163 ? 1 : 0);
    // The extra cells lie behind the shown ones and are addressed as ShownCount() plus their
    // index. They carry values that later steps need whether or not a column shows them.
    MutableColumns().SetExtraCells(ExtraCount);
    const QStringList& strings = QueryStrings();
    // Any other number of strings is ignored as a whole, and the report starts with the period of
    // today's month, all parties, next level only and idle parties kept.
    if (strings.size() == kQueryStrings) {
        m_sStart = strings[0].trimmed();
        m_sEnd = strings[1].trimmed();
        m_sPartyCode = strings[2].trimmed();
        m_nNextLevel = Flag(strings[3], 1).toInt();
        m_nDropIdle = Flag(strings[4], 0).toInt();
    } else {
        const int month = KvToday().month();
        m_sStart = Database() ? GetDateText(Database(), month, false) : QString();
        m_sEnd = Database() ? GetDateText(Database(), month, true) : QString();
        m_sPartyCode.clear();
        m_nNextLevel = 1;
        m_nDropIdle = 0;
    }
}

void CYueFaDoc::SetDefaultFormName(CFormTemplate& t)
{
    t.sFna = m_sKind == QLatin1String("1") ? QStringLiteral("应收账款余额及发生额表")
                                           : QStringLiteral("应付账款余额及发生额表");
    t.nOpen = 0;
    t.nTopNum = 2;
}

void CYueFaDoc::SetDefaultColumns(CFormTemplate& t)
{
    struct Def { int type; int fact; int decimals; const char* spec; };
    static const Def defs[] = {
        {102, 1414, 0, "账户代码/CLASSNOSTRING/LEFT"},
        {3, 4040, 0, "账户名称/MDBSTRING/LEFT"},
        {104, 202, 0, "期初余额方向/STRING/MID"},
        {120, 1515, 2, "期初余额/NUMBER/RIGHT"},
        {21, 1212, 2, "期初借向余额/NUMBER/RIGHT"},
        {22, 1212, 2, "期初贷向余额/NUMBER/RIGHT"},
        {123, 1212, 2, "借方发生额/NUMBER/RIGHT"},
        {124, 1212, 2, "贷方发生额/NUMBER/RIGHT"},
        {125, 202, 0, "期末余额方向/STRING/MID"},
        {126, 1212, 2, "期末余额/NUMBER/RIGHT"},
        {27, 1212, 2, "期末借向余额/NUMBER/RIGHT"},
        {28, 1212, 2, "期末贷向余额/NUMBER/RIGHT"},
    };
    for (const Def& d : defs) {
        CFormColumn c;
        c.Set(d.type, d.fact, d.decimals, d.decimals, QString::fromUtf8(d.spec));
        t.m_aColumns.append(c);
    }
    // The base class is called last, when the template already holds all of these columns.
    CKvDoc::SetDefaultColumns(t);
}

int CYueFaDoc::GetColumnShowMode(CFormTemplate& t, int column)
{
    // value() gives a default column for an index out of range, where operator[] would not allow
    // one.
    return t.m_aColumns.value(column).Id() == Code ? 1 : 2;
}

void CYueFaDoc::SetDefaultHeadNotes(CFormTemplate& t)
{
    struct Def { int tail; int row; int position; const char* note; const char* words; };
    // The names 账户代码, 账户名称 and 日期 are compared literally in FormatNoteField, which supplies their
    // words. Renaming one here without the other would leave its preset words standing.
    static const Def defs[] = {
        {0, 0, 1, "账户代码前导", "账户代码："},
        {0, 0, 10, "账户代码", "系统生成"},
        {0, 1, 1, "账户名称前导", "账户名称："},
        {0, 1, 10, "账户名称", "系统生成"},
        {0, 1, 40, "日期", "系统生成"},
        {0, 1, 85, "页码", "第 #pp 页"},
        {0, 1, 86, "套打页码", "#pp"},
        {1, 0, 0, "主管前导", "会计主管："},
        {1, 0, 10, "主管名", "系统生成"},
        {1, 0, 80, "制表员前导", "制表："},
        {1, 0, 88, "操作员(制表)", ""},
    };
    for (const Def& d : defs) {
        CFormHeadNote n;
        n.Set(d.tail, d.row, d.position, 1, 0, QString::fromUtf8(d.note), QString::fromUtf8(d.words));
        t.m_aHeadNotes.append(n);
    }
}

bool CYueFaDoc::QueryCondition(int)
{
    // The dialog works on a copy, so a cancelled query leaves the members and the query strings as
    // they were.
    Query q{m_sKind, m_sStart, m_sEnd, m_sPartyCode, m_nNextLevel, m_nDropIdle};
    if (!AccountsUi().AskBalanceQuery(Session(), q))
        return false;
    m_sStart = q.start;
    m_sEnd = q.end;
    m_sPartyCode = q.partyCode.trimmed();
    m_nNextLevel = q.nextLevel ? 1 : 0;
    m_nDropIdle = q.dropIdle ? 1 : 0;
    // Written back in the normalised form, so that opening the document again from these strings
    // gives the same query. The rows are not rebuilt here.
    QueryStrings() = {m_sStart, m_sEnd, m_sPartyCode, QString::number(m_nNextLevel), QString::number(m_nDropIdle)};
    return true;
}

void CYueFaDoc::LoadRows()
{
    BuildRows();
}

void CYueFaDoc::BuildRows()
{
    WaitWhile wait;
    MutableRows().clear();
    // The answers belong to the rows being replaced. Dropping them here makes CanDrillDown ask the
    // book again after each build.
    m_drillable.clear();
    InvalidateTotals();
    m_sPartyName.clear();
    if (!Database())
        return;
    // The parties and their figures from one state of the book, under one
    // lock of the file; the same question of an unchanged book is answered
    // as before.
    CDaoReadTransaction reading(Database());
    // The key must name every input that influences the figures. A new filter missing here would
    // get the kept answer of a different question.
    const QString question = KeptKey({QStringLiteral("CYueFaDoc"), m_sKind, m_sPartyCode, m_sStart, m_sEnd,
                                      QString::number(m_nNextLevel), QString::number(m_nDropIdle)});
    const std::shared_ptr<const PartyFigures> figures =
        KeptFileData().FindOrRead<PartyFigures>(Database(), question, [&] {
            PartyFigures read;
            // The name stays empty when no group is chosen or the code is not found.
            CFrd group(PartyType(), m_sPartyCode);
            if (!m_sPartyCode.isEmpty() && group.Select(Database(), kvWhereSelf, false) > 0)
                read.groupName = group.Name();
            // With the switch on only the children of the group are listed; otherwise the whole
            // subtree is, reduced to code and name so that both ways give the same kind of list.
            if (m_nNextLevel) {
                read.nodes = CFrd(PartyType(), m_sPartyCode).LoadChildNodes(Database());
            } else {
                CKvDataArray subtree;
                CFrd(PartyType(), m_sPartyCode).LoadSubtree(Database(), &subtree);
                read.nodes.reserve(subtree.size());
                for (const CKvData& node : subtree)
                    read.nodes.append({node.Text(CFrd::kCode), node.Text(CFrd::kName)});
            }
            ComputePartyBalances(m_nDropIdle != 0, m_sKind, m_sPartyCode, read.nodes, read.sums, m_sStart, m_sEnd,
                                 Database());
            if (!read.nodes.isEmpty())
                if (const QString first = read.nodes.first().code.trimmed(); !first.isEmpty())
                    read.drillable.insert(first, HasPartiesBelow(first));
            return read;
        });
    // The members are set from the result and not inside the function above, because that function
    // does not run when a kept answer is found.
    m_sPartyName = figures->groupName;
    m_drillable = figures->drillable;
    const QList<PartyNode>& nodes = figures->nodes;
    const QList<BalanceAccumulator>& sums = figures->sums;
    // This way out must commit as well, and it leaves one blank row so that the table is not
    // without rows.
    if (nodes.isEmpty()) {
        reading.Commit();
        AddEmptyRow();
        return;
    }

    // Indexed by column id, so ClosingCredit has to remain the highest id used with it. A negative
    // position means the column is not shown.
    int at[ClosingCredit + 1];
    for (int id = 0; id <= ClosingCredit; ++id)
        at[id] = GetShownColumnIndex(id);
    // The amounts are written once, as their columns show them, where no
    // column formula reads them first.
    SetNumbersFormatted({at[Opening], at[OpeningDebit], at[OpeningCredit], at[Debit], at[Credit], at[Closing],
                         at[ClosingDebit], at[ClosingCredit]});
    // The rows of the same figures in the same layout are taken as built
    // before.
    BuildRowsKept(question, [&] {
        const bool nameShown = at[Name] >= 0;
        const bool openingSideShown = at[OpeningSide] >= 0;
        const bool closingSideShown = at[ClosingSide] >= 0;
        // Amounts of hidden columns are skipped. The two forms of text differ because a column
        // formula needs the plain amount, while other columns can take the finished display text.
        auto number = [&](QStringList& row, int id, double value) {
            if (const int p = at[id]; p >= 0 && p < row.size())
                row[p] = NumbersFormatted(p) ? NumberCellText(p, value) : LedgerCells::Amount(value);
        };
        MutableRows().reserve(nodes.size());
        for (int i = 0; i < nodes.size(); ++i) {
            const BalanceAccumulator& s = sums[i];
            const PartyNode& node = nodes[i];
            QStringList row;
            QString mark;
            MakeBlankRow(row, mark);
            // The signed balances are kept apart because the visible cells may hold only absolute
            // values or be missing. ComputeTotals adds up these two cells.
            row[Columns().ShownCount() + ExtraOpening] = LedgerCells::Amount(s.opening);
            row[Columns().ShownCount() + ExtraClosing] = LedgerCells::Amount(s.closing);
            LedgerCells::Set(*this, row, Code, node.code.trimmed());
            // When the name column is hidden the name still travels with the row, in an extra
            // cell.
            if (nameShown)
                LedgerCells::Set(*this, row, Name, node.name);
            else
                row[Columns().ShownCount() + ExtraName] = node.name;
            LedgerCells::Set(*this, row, OpeningSide, BalanceDirection(s.opening));
            // With the direction column shown the sign would be told twice, so the amount is
            // absolute: -250 appears as 250 beside its direction. Without that column it stays
            // -250.
            number(row, Opening, openingSideShown ? std::fabs(s.opening) : s.opening);
            // Splits the signed balance over two columns, at most one of them non-zero: 300 gives
            // debit 300 and credit 0, -250 gives debit 0 and credit 250.
            number(row, OpeningDebit, s.opening > kSide ? s.opening : 0);
            number(row, OpeningCredit, s.opening < -kSide ? -s.opening : 0);
            number(row, Debit, s.debit);
            number(row, Credit, s.credit);
            LedgerCells::Set(*this, row, ClosingSide, BalanceDirection(s.closing));
            number(row, Closing, closingSideShown ? std::fabs(s.closing) : s.closing);
            number(row, ClosingDebit, s.closing > kSide ? s.closing : 0);
            number(row, ClosingCredit, s.closing < -kSide ? -s.closing : 0);
            MutableRows().append(row, mark);
        }
    });
    reading.Commit();
}

void CYueFaDoc::SetDefaultTopWords(CFormTemplate& t)
{
    t.m_aTopWords.clear();
    const int n = t.nTopNum;
    // Takes column positions counted from 0 and passes them on counted from 1; the heading rows
    // already count from 1.
    auto word = [&t](int first, int row1, int last, int row2, const QString& words) {
        CFormTopWord w;
        w.Set(first + 1, row1, last + 1, row2, words);
        t.m_aTopWords.append(w);
    };
    // With the name shown, code and name each get their own heading. With the code alone, one
    // common word covers the full height of the heading.
    if (GetShownColumnIndex(Name, &t) >= 0)
        AddColumnTopWords(t, {Code, Name});
    else if (const int p = GetShownColumnIndex(Code, &t); p >= 0)
        word(p, 1, p, n, QStringLiteral("账    户"));

    int first = -1;
    QList<int> found;
    // The common word is as wide as the number of columns found, so it also serves when only one
    // of the two is shown. The closing pair further down takes its common word only when both are
    // there.
    if (GetColumnGroup(t, first, found, {OpeningSide, Opening}) && !found.isEmpty())
        word(first, 1, first + int(found.size()) - 1, n, QStringLiteral("期初余额"));
    else
        AddColumnTopWords(t, {OpeningSide, Opening});

    // A pair under a common word: the word over both in the upper half of
    // the heading rows, "借方" and "贷方" below.
    auto split = [&](int debit, int credit, const QString& above) {
        int at = -1;
        QList<int> pair;
        // At least two heading rows are needed, since n / 2 would be 0 for one. With n = 3 the
        // common word takes row 1 and the words below take rows 2 to 3.
        if (GetColumnGroup(t, at, pair, {debit, credit}) && pair.size() == 2 && n >= 2) {
            word(at, 1, at + 1, n / 2, above);
            // Each position is looked up by itself, so the words stay right when the credit column
            // stands left of the debit column.
            const int d = GetShownColumnIndex(debit, &t);
            const int c = GetShownColumnIndex(credit, &t);
            word(d, n / 2 + 1, d, n, QStringLiteral("借方"));
            word(c, n / 2 + 1, c, n, QStringLiteral("贷方"));
        } else {
            AddColumnTopWords(t, {debit, credit});
        }
    };
    split(OpeningDebit, OpeningCredit, QStringLiteral("期初余额"));
    split(Debit, Credit, QStringLiteral("发  生  额"));

    if (GetColumnGroup(t, first, found, {ClosingSide, Closing}) && found.size() == 2)
        word(first, 1, first + 1, n, QStringLiteral("期末余额"));
    else
        AddColumnTopWords(t, {ClosingSide, Closing});
    split(ClosingDebit, ClosingCredit, QStringLiteral("期末余额"));
}

QString CYueFaDoc::RowCode(int row) const
{
    const int p = GetShownColumnIndex(Code);
    // With the code column hidden every row gives an empty code, which switches off both drilling
    // down and going back.
    if (p < 0 || row < 0 || row >= Rows().size())
        return QString();
    return Rows().cell(row, p);
}

bool CYueFaDoc::HasPartiesBelow(const QString& code) const
{
    if (code.isEmpty() || !Database())
        return false;
    // The count includes the code itself, so 1 means a party with nothing below it and only a
    // larger count allows drilling down.
    return CFrd(PartyType(), code).Count(Database(), kvWhereSubtree) > 1;
}

bool CYueFaDoc::CanDrillDown(int row) const
{
    // Asked on every refresh of the commands: the catalogue is read once
    // per code until the rows are built again.
    const QString code = RowCode(row);
    if (code.isEmpty() || !Database())
        return false;
    auto it = m_drillable.constFind(code);
    if (it == m_drillable.constEnd())
        it = m_drillable.insert(code, HasPartiesBelow(code));
    return *it;
}

bool CYueFaDoc::DrillDown(int row)
{
    // Asks the book directly and not the remembered answers, since the catalogue may have changed
    // after the command was enabled.
    if (!HasPartiesBelow(RowCode(row)))
        return false;
    // The code has to be taken before BuildRows, which empties the rows it is read from.
    m_sPartyCode = RowCode(row);
    BuildRows();
    return true;
}

bool CYueFaDoc::CanGoBack(int row) const
{
    // Besides a chosen group, the row's code must contain a "-", so a blank row, as shown for an
    // empty group, gives false.
    return !m_sPartyCode.isEmpty() && RowCode(row).contains(QLatin1Char('-'));
}

int CYueFaDoc::GoBack(int row)
{
    if (!CanGoBack(row))
        return -1;
    // Always the group above the one shown, whatever the depth of the row
    // (in all-levels mode a row may lie several levels below the group).
    const QString left = m_sPartyCode;
    // Cuts off the last part of the group's code: "01-02-03" becomes "01-02". The old code is kept
    // in left to find its row in the new list.
    m_sPartyCode = TextBeforeLast(left, QLatin1Char('-'));
    BuildRows();
    for (int r = 0; r < Rows().size(); ++r)
        if (RowCode(r) == left)
            return r;
    // The group just left may be missing from the new list, and the first row is returned then. -1
    // is kept for the case where nothing was changed.
    return 0;
}

bool CYueFaDoc::FormatNoteField(const QString& note, QString& words) const
{
    // A true result means that words has been filled, possibly with an empty text when no group is
    // chosen. For any other note it stays untouched and the result is false.
    if (note == QStringLiteral("账户代码")) {
        words = m_sPartyCode;
        return true;
    }
    if (note == QStringLiteral("账户名称")) {
        words = m_sPartyName;
        return true;
    }
    if (note == QStringLiteral("日期")) {
        const QString& a = m_sStart;
        const QString& b = m_sEnd;
        // The cuts at positions 4 and 6 presume dates of eight digits without separators.
        words = a.left(4) + QStringLiteral("年") + a.mid(4, 2) + QStringLiteral("月") + a.mid(6, 2)
                + QStringLiteral("日至") + b.left(4) + QStringLiteral("年") + b.mid(4, 2) + QStringLiteral("月")
                + b.mid(6, 2) + QStringLiteral("日");
        return true;
    }
    return false;
}

QStringList CYueFaDoc::ComputeTotals(int first, int end) const
{
    QStringList out(Columns().ShownCount());
    // Limits the range to existing rows, so a caller may pass bounds beyond them; an empty range
    // gives totals of zero.
    first = std::max(first, 0);
    end = std::min(end, int(Rows().size()));
    double opening = 0, closing = 0;
    QHash<int, double> sums;
    // Opening and Closing are left out because their cells may be absolute. Balances of 300 and
    // -100 must total 200, whereas adding the visible amounts would give 400.
    const int summed[] = {OpeningDebit, OpeningCredit, Debit, Credit, ClosingDebit, ClosingCredit};
    int at[std::size(summed)];
    for (size_t k = 0; k < std::size(summed); ++k)
        at[k] = GetShownColumnIndex(summed[k]);
    // Only the cells summed are read of each row.
    for (int r = first; r < end; ++r) {
        opening += TextToDouble(Rows().cell(r, Columns().ShownCount() + ExtraOpening));
        closing += TextToDouble(Rows().cell(r, Columns().ShownCount() + ExtraClosing));
        for (size_t k = 0; k < std::size(summed); ++k)
            if (at[k] >= 0)
                sums[summed[k]] += TextToDouble(Rows().cell(r, at[k]));
    }
    auto put = [&](int id, const QString& text) {
        if (const int p = GetShownColumnIndex(id); p >= 0)
            out[p] = text;
    };
    const bool openingSide = GetShownColumnIndex(OpeningSide) >= 0;
    const bool closingSide = GetShownColumnIndex(ClosingSide) >= 0;
    // The direction is taken from the net sum of the range, not from the single rows, and the
    // amount loses its sign only when that direction is shown.
    put(OpeningSide, BalanceDirection(opening));
    put(Opening, Total2(openingSide ? std::fabs(opening) : opening));
    put(ClosingSide, BalanceDirection(closing));
    put(Closing, Total2(closingSide ? std::fabs(closing) : closing));
    // The debit and credit totals are plain sums and are not offset: for balances of 300 and -100
    // they show 300 and 100, whose difference is the net total of 200.
    for (int id : summed)
        put(id, Total2(sums.value(id)));
    return out;
}

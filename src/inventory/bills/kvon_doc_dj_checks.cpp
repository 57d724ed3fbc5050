// The read-only rule, the checks and the modified test of the goods bill
// document.
#include "inventory/bills/kvon_doc_dj.h"

#include "accounts/frd.h"
#include "core/calendar/business_months.h"
#include "core/db/kv_dbset.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "inventory/bills/cost_sheet.h"
#include "inventory/bills/goods_row_verdict.h"
#include "inventory/catalogue/ch_subt.h"
#include "inventory/catalogue/warehouse.h"

#include <QHash>

#include <array>
#include <cmath>
#include <optional>

namespace {
// Decides whether a goods bill may be edited, checks its header and rows, and makes the lines a
// save will store. CheckHeader takes the note fields into m_Header, and CollectLines has
// CheckLines fill m_savingLines; StoredLinesDiffer compares both with the file, so it needs them
// to be current. The last costed month drives both the read-only rule and the month check. That
// month and the party's facts are kept in members under the number LockedChecks gives, so that
// checks sharing a non-zero number also share one reading.
constexpr double kZero = 0.0000001;
constexpr double kDefaultTaxRate = 17;
const QString kMonthCosted = QStringLiteral("本月已计算存成本，不能再做开单业务！");
} // namespace

const CKvonDocDj::PartyFacts& CKvonDocDj::ReadParty(int type, const QString& code)
{
    const quint64 checks = LockedChecks();
    const bool same = type == m_party.type && code == m_party.code;
    // Within one numbered round of checks the facts are taken as first found, without asking for
    // the change stamp. Zero stands for no such round, and then the stamp has to vouch for them.
    if (same && checks != 0 && m_party.checks == checks)
        return m_party;
    // The stamp is taken before the reading. A write that comes in between leaves an older stamp
    // with the facts, so they are read again next time; the other order could hide that write.
    const DaoChangeStamp stamp = Database()->ChangeStamp();
    if (same && stamp.IsValid() && stamp == m_party.stamp) {
        // Enters the facts under the current round, so its next request returns at the first test.
        m_party.checks = checks;
        return m_party;
    }
    PartyFacts facts;
    facts.type = type;
    facts.code = code;
    facts.stamp = stamp;
    facts.checks = checks;
    // An empty code is not looked up and counts as not found; that answer is kept like any other.
    facts.found = !code.isEmpty() && CFrd::ReadFacts(type, code, &facts.isParty, &facts.name, Database());
    m_party = facts;
    // The reference leads to the one kept record, which a request for another party overwrites.
    // Callers must copy what they need beyond that.
    return m_party;
}

int CKvonDocDj::LastCostedMonth()
{
    const quint64 checks = LockedChecks();
    // Outside a numbered round the month is read afresh at each call, because nothing ties the
    // kept value to the present state of the file.
    if (checks == 0 || checks != m_lastCostedChecks) {
        m_lastCosted = GetLastCostedMonth(Database());
        m_lastCostedChecks = checks;
    }
    return m_lastCosted;
}

bool CKvonDocDj::IsOfCostedMonth()
{
    const int last = LastCostedMonth();
    // Once month 12 is costed the whole year is closed, which holds for a new bill as well and so
    // comes before the test for an opened one.
    if (last >= 12)
        return true;
    if (!IsOpened())
        return false;
    // Uses the stored date, not the edited one, so typing a later date does not lift the rule.
    // With month 5 costed last, a stored March bill is closed and a June bill is not.
    const int month = GetBusinessMonth(Database(), m_StoredHeader.m_sPt);
    return month >= 1 && month <= last;
}

bool CKvonDocDj::IsReadOnly()
{
    if (m_nKind == BILL_SALE_COST || m_nKind == BILL_TRANSFER_COST)
        return true;
    CDaoDatabase* db = Database();
    if (IsOfCostedMonth())
        return true;
    if (IsOpened()) {
        const int month = GetBusinessMonth(db, m_StoredHeader.m_sPt);
        // The stored date lies in no business month. IsOfCostedMonth does not count that as
        // costed, so it is caught here.
        if (month < 1 || month > 12)
            return true;
        CGoodsBillHeader stored;
        // The header is read again because the bill may have been changed or removed in the file
        // since it was opened.
        if (!stored.Load(StoredType(), m_StoredHeader.m_sGNo, db))
            return false; // no longer stored: saved anew
        // Asking for the read-only state also refreshes the comparison copy, so HeaderChanged
        // afterwards measures against what the file holds now.
        m_StoredHeader = stored;
        // Only the clerk who made a bill changes it, and only before the
        // warehouse keeper or an accounting step took it up.
        if (stored.m_sOp0 != Session().OperatorNo())
            return true;
        if (!stored.m_sOp1.isEmpty() || !stored.m_sOp2.isEmpty() || !stored.m_sTt.isEmpty()
            || !stored.m_sStt.isEmpty())
            return true;
    }
    return m_nKind == BILL_MOVE && WarehouseCount() == 1;
}

double CKvonDocDj::GetTaxRate(const QString& item)
{
    KV_Dbset rs(0, 1, 0, Database());
    rs.SetNames({}, {QStringLiteral("TaxRate")}, {});
    rs.Open(QStringLiteral("Select TaxRate From CH Where KNO = ?"), {item});
    // The default applies just when no row is found; an item stored with a rate of 0 keeps 0.
    return rs.IsEOF() ? kDefaultTaxRate : rs.m_dValues[0];
}

void CKvonDocDj::SetBusinessMonth(int month)
{
    m_Header.m_sPtt = QString::asprintf("%02d", month);
}

QString CKvonDocDj::CheckMonth(int month)
{
    // Costing is taken to run from the first month on without gaps: with month 5 costed last, 1 to
    // 5 are refused and 6 passes.
    if (month <= LastCostedMonth())
        return kMonthCosted;
    return QString();
}

QString CKvonDocDj::ReadOnlyReason()
{
    // A bill that is read-only for another reason, such as belonging to another clerk, gets an
    // empty text here.
    if (m_nKind == BILL_SALE_COST || m_nKind == BILL_TRANSFER_COST || !IsOfCostedMonth())
        return QString();
    return kMonthCosted;
}

QString CKvonDocDj::CheckHeader()
{
    // Has to come first, as the number, date and party tested below are read from m_Header.
    ExchangeNoteFields(kToDocument);
    // Lines without a serial number would count as opening balances.
    if (TextToInt(m_Header.m_sGNo) < 1)
        return QStringLiteral("流水号不能为空！");
    const QString date = CheckDate();
    if (!date.isEmpty())
        return date;
    const int type = StoredType();
    // A missing party code is accepted; a code that is given must exist.
    if (m_Header.m_sFNo.isEmpty() || !GoodsBill::HasParty(type))
        return QString();
    const PartyFacts& party = ReadParty(type, m_Header.m_sFNo);
    if (party.found && party.isParty != QLatin1String("0"))
        return QString();
    return m_nKind == BILL_PURCHASE ? QStringLiteral("供货方客户代码不对！") : QStringLiteral("收货方客户代码不对！");
}

QString CKvonDocDj::DefaultSummary()
{
    const int type = StoredType();
    // Indexed by the stored type, so the words must keep the order of the kind numbers, and
    // HasParty must let through no type beyond these four.
    static const char* const kPlain[] = {"购进", "销售", "调拨", "领出"};
    if (!GoodsBill::HasParty(type))
        return QString();
    // The variable goes in as the name of the note field and is then used as the party code.
    QString code = m_nKind == BILL_PURCHASE ? QStringLiteral("供货方名称") : QStringLiteral("收货方名称");
    GetNoteFieldText(code);
    const PartyFacts& party = ReadParty(type, code);
    if (!party.found)
        return QString::fromUtf8(kPlain[type]);
    const QString name = party.name;
    switch (type) {
    case BILL_PURCHASE:
        return QStringLiteral("从") + name + QStringLiteral("购进");
    case BILL_SALE:
        return QStringLiteral("销往") + name;
    case BILL_TRANSFER:
        return QStringLiteral("调往") + name;
    default:
        return name + QStringLiteral("领出");
    }
}

int CKvonDocDj::CheckLines(CGoodsBillLineArray& lines, QStringList* atZero)
{
    // Cleared ahead of the early returns, so a refusal does not leave lines from an earlier call
    // behind.
    lines.clear();
    if (atZero)
        atZero->clear();
    CDaoDatabase* db = Database();
    IInfoBox& box = InfoBox();
    box.AddLine(QStringLiteral("文档存盘信息："));
    const int type = StoredType();
    const int rows = GetRowCount();
    const QString defaultWarehouse = CWarehouse::GetDefaultCode(db);
    if (type == BILL_MOVE && !defaultWarehouse.isEmpty()) {
        box.AddLine(QStringLiteral("仅有一个仓库，不能处理移库业务"));
        // Returning the row count marks the whole document as faulty without looking at single
        // rows.
        return rows;
    }
    // The item code is later read without a null test, which relies on this return when its column
    // is hidden.
    if (GetShownColumnIndex(kQuantity) < 0 || GetShownColumnIndex(kItemCode) < 0)
        return rows;
    const QString partySummary = DefaultSummary();
    // The shown place of each column the rows are read by, found once: the
    // cell of a row as Cell gives it.
    // The line columns' ids lie below the notes'.
    std::array<int, kFirstItemNote> places;
    // The marker must differ from the value GetShownColumnIndex gives for a hidden column, or
    // hidden columns would be looked up again for each row.
    places.fill(-2); // not looked up yet
    const auto cellOf = [&](const QStringList& row, int id) -> const QString* {
        Q_ASSERT(id >= 0 && id < kFirstItemNote);
        int& place = places[size_t(id)];
        if (place == -2)
            place = GetShownColumnIndex(id);
        return place >= 0 && place < row.size() ? &row[place] : nullptr;
    };

    int faulty = 0;
    const auto fault = [&](int row, const QString& reason) {
        box.AddLine(QStringLiteral("第%1行：").arg(row + 1) + reason);
        ++faulty;
    };
    // The first number cell of a row that cannot be stored, or empty.
    const auto numberFault = [&](const QStringList& row) {
        for (const int id : {kQuantity, kGross, kDiscount, kAmount, kTax})
            if (const QString* cell = cellOf(row, id))
                if (QString why = NumberCellFault(*cell, id, id != kDiscount); !why.isEmpty())
                    return why;
        return QString();
    };
    // A shown warehouse cell as a stored code and its name; false when no
    // warehouse has it. Each code is looked up once.
    QHash<QString, std::optional<QString>> names;
    const auto warehouse = [&](const QStringList& row, int id, QString* code, QString* name) {
        const QString* cell = cellOf(row, id);
        // A hidden column means the default warehouse. If there is no default, the code is empty
        // and the row is refused below.
        if (!cell) {
            *code = defaultWarehouse;
        } else {
            *code = *cell;
            if (!PadNumberText(code, 2, false))
                code->clear(); // zero, negative or too long: no warehouse
        }
        if (code->isEmpty())
            return false;
        auto known = names.find(*code);
        if (known == names.end()) {
            QString found;
            // An unknown code is remembered as well, as an empty optional, so a wrong code
            // repeated over many rows costs one lookup.
            known = names.insert(*code, CWarehouse::ReadName(*code, &found, db) ? std::optional(found)
                                                                                 : std::nullopt);
        }
        *name = known->value_or(QString());
        return known->has_value();
    };
    // The goods flags of the rows' items, read together; an item not among
    // them (unknown, or found more than once) is looked up on its own.
    QList<QStringList> cells;
    cells.reserve(rows);
    QStringList items;
    for (int r = 0; r < rows; ++r) {
        // The loop below works on these copies, and the cell pointers lead into them, so the list
        // must not change while rows are being judged.
        cells << Rows().row(r);
        if (const QString* item = cellOf(cells.back(), kItemCode); item && !item->isEmpty())
            items << *item;
    }
    const QHash<QString, QStringList> goodsFlags = CChSubt().SelectTextsOfCodes(db, items, {CChSubt::kIsGoods});
    const auto isGoods = [&](const QString& item) {
        if (const auto known = goodsFlags.constFind(item); known != goodsFlags.cend())
            return known->first() == QLatin1String("1");
        CChSubt node(item);
        return node.Select(db, kvWhereSelf, false) > 0 && node.IsGoods();
    };
    const auto number = [&](const QStringList& row, int id) {
        const QString* cell = cellOf(row, id);
        // A column that is not shown reads as 0.
        return cell ? TextToDouble(*cell) : 0.0;
    };
    // Whether the row shows anything in its shown cells.
    const auto showsText = [&](const QStringList& row) {
        for (int p = 0; p < Columns().ShownCount() && p < row.size(); ++p)
            if (!row[p].trimmed().isEmpty())
                return true;
        return false;
    };
    // A requisition's lines are priced by the month's costing only.
    const bool takesPrices =
        type != BILL_ISSUE
        && (GetShownColumnIndex(kPrice) >= 0 || GetShownColumnIndex(kAmount) >= 0 || GetShownColumnIndex(kGross) >= 0);

    for (int r = 0; r < rows; ++r) {
        const QStringList& row = cells[r];
        // Comes before the cells are converted, so the figures worked with below are from cells
        // that passed.
        if (const QString why = numberFault(row); !why.isEmpty()) {
            fault(r, why);
            continue;
        }
        double q = number(row, kQuantity);
        double g = number(row, kGross);
        const double d = number(row, kDiscount);
        if (d < 0) {
            fault(r, QStringLiteral("扣率不能为负数！"));
            continue;
        }
        double c = 0.0, s = 0.0;
        // A discount of 10 gives 0.9, so a gross of 200 becomes a net of 180 when the amount
        // column is hidden.
        const double kept = 1 - d * 0.01; // what a discount leaves
        if (!cellOf(row, kAmount))
            s = kept * g;
        else if (type == BILL_SALE || type == BILL_TRANSFER)
            s = number(row, kAmount);
        else
            c = number(row, kAmount);
        // Without a gross column the gross amount follows from the net one;
        // a discount of 100 leaves nothing to divide by.
        if (!cellOf(row, kGross) && std::fabs(kept) > kZero)
            g = s / kept;
        double t = number(row, kTax);
        // Each row fills either the cost c or the selling amount s and leaves the other at 0, so
        // the sum of their absolute values is the size of the amount, whatever its sign.
        const GoodsRowVerdict verdict =
            JudgeGoodsRow({showsText(row), takesPrices, q, number(row, kPrice), std::fabs(c) + std::fabs(s), g});
        // A blank row is passed over without being stored or counted as faulty, but it still takes
        // up a number, so the messages match the grid.
        if (verdict == GoodsRowVerdict::Blank)
            continue;
        if (verdict == GoodsRowVerdict::NoFigures) {
            fault(r, QStringLiteral("没有数量和金额！"));
            continue;
        }
        // A negative product means opposite signs: quantity -2 with amount -30 gives 60 and
        // passes, 2 with -30 gives -60 and is refused. Zero figures pass. Loss and gain rows are
        // exempt, their sign being turned into the flag below.
        if (type != BILL_LOSSGAIN && (c * q < 0 || s * q < 0 || g * q < 0 || t * q < 0)) {
            fault(r, QStringLiteral("数量、单价、金额等数值的符号不匹配！"));
            continue;
        }
        QString source, sourceName, target, targetName;
        if (!warehouse(row, kWarehouse, &source, &sourceName)) {
            fault(r, QStringLiteral("仓库不存在！"));
            continue;
        }
        // On a move this becomes the summary of the receipt line; on other kinds it is the
        // fallback for an empty summary.
        QString p = type == BILL_MOVE ? sourceName : partySummary;
        if (type == BILL_MOVE && !warehouse(row, kTargetWarehouse, &target, &targetName)) {
            fault(r, QStringLiteral("目标仓库不存在"));
            continue;
        }
        const QString item = *cellOf(row, kItemCode);
        if (item.isEmpty() || !isGoods(item)) {
            fault(r, QStringLiteral("存货代码不恰当"));
            continue;
        }

        // The flag is the direction of stock: -1 for sales, transfers, requisitions and the issue
        // half of a move, 1 for purchases and gains.
        int f = -1;
        if (type == BILL_PURCHASE) {
            f = 1;
        } else if (type == BILL_LOSSGAIN) {
            f = 1;
            // Quantity -5 with amount -60 is stored as 5 and 60 with flag -1; AppendLoadedRow
            // multiplies by the flag to show the signs again.
            if (q < 0) { // a loss is stored with positive quantity and amount
                f = -1;
                q = -q;
                c = -c;
            }
        }
        if (!cellOf(row, kTax)) {
            const double rate = GetTaxRate(item);
            const double base = type == BILL_PURCHASE ? c : s;
            const bool withTax = m_Options.IsOn(type == BILL_PURCHASE ? CAccountingMethod::CostIncludesTax
                                                                      : CAccountingMethod::SalesIncludeTax);
            // At a rate of 17, an amount of 117 that includes tax holds 117 * 17 / 117 = 17, and
            // an amount of 100 without tax adds 100 * 0.17 = 17.
            t = withTax ? base * rate / (rate + 100) : base * rate * 0.01;
        }

        const QString* summaryCell = cellOf(row, kSummary);
        QString summary = summaryCell ? *summaryCell : QString();
        if (summary.isEmpty()) {
            if (type == BILL_MOVE) {
                // A warehouse can exist with an empty name; both lines then get the plain word for
                // a move.
                if (!targetName.isEmpty()) {
                    summary = QStringLiteral("移至") + targetName;
                    p = QStringLiteral("从") + sourceName + QStringLiteral("移入");
                } else {
                    summary = p = QStringLiteral("移库");
                }
            } else if (type != BILL_LOSSGAIN) {
                summary = p;
            }
        } else if (type == BILL_MOVE) {
            // A typed summary goes to both halves: with p empty, the receipt keeps what the issue
            // line carries.
            p.clear();
        }

        CGoodsBillLine line;
        line.m_sCNo = source;
        line.m_sKNo = item;
        line.m_sMry = summary;
        line.m_dNu = q;
        line.m_nF = f;
        line.m_dMy = c;
        line.m_dMym = g;
        line.m_dMyPercent = d;
        line.m_dMys = s;
        line.m_dTax = t;
        lines.append(line);
        if (verdict == GoodsRowVerdict::LineAtZero && atZero)
            atZero->append(QStringLiteral("第%1行：没有单价和金额，按0存盘").arg(r + 1));
        // The receipt is the same line with the target warehouse, flag 1 and its own summary. It
        // must follow its issue directly, because LoadBillRows pairs lines by position.
        if (type == BILL_MOVE) {
            line.m_sCNo = target;
            line.m_nF = 1;
            if (!p.isEmpty())
                line.m_sMry = p;
            lines.append(line);
        }
    }
    return faulty;
}

CKvBillDoc::LineCount CKvonDocDj::CollectLines()
{
    LineCount count;
    // The lines of the valid rows are kept even when others are faulty, so the faulty count has to
    // be looked at before they are used.
    count.faulty = CheckLines(m_savingLines, &count.atZero);
    // Counts lines, not rows: two valid rows of a move give 4.
    count.valid = int(m_savingLines.size());
    return count;
}

bool CKvonDocDj::HeaderChanged()
{
    return !m_Header.IsEqual(m_StoredHeader);
}

bool CKvonDocDj::StoredLinesDiffer(const QString& number)
{
    CGoodsBillLineArray storedLines;
    CGoodsBillLine::LoadLines(StoredType(), number, storedLines, Database());
    if (storedLines.size() != m_savingLines.size())
        return true;
    // Compared as they would be stored: rounded, with the bill's party.
    for (int i = 0; i < m_savingLines.size(); ++i) {
        // Works on a copy, leaving the collected lines unrounded. Without rounding, a figure with
        // more decimals than the file keeps would look changed each time.
        CGoodsBillLine line = m_savingLines[i].Stored();
        // CheckLines does not fill in the party, so it is added before comparing; a new party
        // alone therefore makes the lines differ.
        line.m_sFNo = m_Header.m_sFNo;
        // Lines are matched by position, so the same lines in another order count as a change.
        if (!line.IsEqual(storedLines[i]))
            return true;
    }
    return false;
}

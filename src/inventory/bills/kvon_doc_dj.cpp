// Set-up, layout, note fields and loading of the goods bill document.
#include "inventory/bills/inventory_ui_services.h"
#include "inventory/bills/kvon_doc_dj.h"

#include "accounts/frd.h"
#include "core/calendar/business_months.h"
#include "core/calendar/local_date.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/session/operator.h"
#include "core/text/number_format.h"
#include "forms/kv_doc_template.h"
#include "inventory/catalogue/ch_subt.h"
#include "inventory/catalogue/price_limit.h"
#include "inventory/catalogue/warehouse.h"

#include <algorithm>
#include <cmath>

namespace {
// Sets up a goods bill's form for the kind named by the form entry and turns stored bills into
// grid rows. OnInitDocument has to run before the layout methods, because they and the row loader
// build on the kind and caption lists it reads. A chosen, loaded or new header goes into m_Header,
// and m_StoredHeader keeps a copy to compare edits against. LoadBillRows finds the lines by the
// number in m_Header, so the header must be in place first. Cells are addressed by column id,
// which lets one loader serve each layout.
struct FormName
{
    int kind;
    const char* name;
};
constexpr FormName kFormNames[] = {
    {BILL_PURCHASE, "购货清单"}, {BILL_SALE, "销货清单"},         {BILL_TRANSFER, "内部调拨单"},
    {BILL_ISSUE, "存货领用清单"}, {BILL_MOVE, "存货移库单"},      {BILL_LOSSGAIN, "存货损溢单"},
    {BILL_SALE_COST, "销货成本单"}, {BILL_TRANSFER_COST, "内部调拨成本单"},
};

// Quantities no larger than this count as zero, so that no price is worked out by dividing by
// them.
constexpr double kZero = 0.0000001;

// The operator's name and number, or empty when no such operator exists.
QString OperatorText(const QString& number, CDaoDatabase* db)
{
    COperator op;
    if (number.isEmpty() || !COperator::LoadByNumber(number, &op, db))
        return QString();
    return COperator::DisplayName(op.m_sName, number);
}

// The number as a grid cell: at most maxDecimals decimals, no separators,
// empty for zero.
QString CellNumber(double value, int maxDecimals, int minDecimals = 0)
{
    // FormatPlainNumber takes the minimum before the maximum, the reverse of this function's own
    // order.
    return FormatPlainNumber(value, minDecimals, maxDecimals);
}

} // namespace

CKvonDocDj::CKvonDocDj() : CKvBillDoc(QStringLiteral("货方名称"), QStringLiteral("开单")) {}

void CKvonDocDj::OnInitDocument()
{
    CKvBillDoc::OnInitDocument();
    // The kind is set before the lists are read, since the header and party captions below are
    // looked up by it.
    m_nKind = FormEntry().nForm;
    m_sFormNumber = QString::number(m_nKind);
    CDaoDatabase* db = Database();
    m_Options.Load(db);
    CGoodsBillHeader::GetNoteCaptions(m_nKind, m_aHeaderNoteCaptions, db);
    const CSysCsTab lists(db);
    // Party captions are one list per kind, found by adding the kind's number to the first group.
    // Renumbering the kinds would make each of them pick up another kind's captions.
    lists.GetList(SysCsGroup::PartyCaptionsFirst + m_nKind, m_aPartyNoteCaptions);
    lists.GetList(SysCsGroup::WarehouseCaptions, m_aWarehouseNoteCaptions);
    lists.GetList(SysCsGroup::ItemCaptions, m_aItemNoteCaptions);
    lists.GetList(SysCsGroup::SalePriceKinds, m_aPriceKindNames);
    // The item name when its column is hidden.
    MutableColumns().SetExtraCells(1);

    QStringList& strings = QueryStrings();
    // Defaults go in just when the list does not have its full length, so choices already held
    // there outlast another initialisation.
    if (strings.size() != kQueryStrings) {
        const QDate today = KvToday();
        const int year = Session().DataYear();
        // The month and day of today are placed in the data year as yyyymmdd: 5 March with data
        // year 2023 gives 20230305. The business month thus belongs to the year being worked on,
        // whatever the calendar year is.
        const int month = GetBusinessMonth(db, QString::number(year * 10000 + today.month() * 100 + today.day()));
        strings = QStringList(kQueryStrings);
        // A result outside 1 to 12 falls back to "01"; month 3 becomes "03".
        strings[1] = QString::asprintf("%02d", month >= 1 && month <= 12 ? month : 1);
        strings[5] = QStringLiteral("0");
        strings[6] = QStringLiteral("0");
    }
}

void CKvonDocDj::SetDefaultFormName(CFormTemplate& t)
{
    // A kind missing from the table leaves sFna as it was.
    for (const FormName& f : kFormNames)
        if (f.kind == m_nKind)
            t.sFna = QString::fromUtf8(f.name);
    t.nOpen = 0;
    t.nTopNum = 1;
}

void CKvonDocDj::SetDefaultColumns(CFormTemplate& t)
{
    // With shown set, the id is passed with 100 added, so kItemName goes in as 104 instead of 4.
    // The ids used here stay below 100, the highest being 79 for the tenth price kind, so the two
    // forms cannot collide.
    const auto add = [&t](int id, int width, int less, int more, const QString& spec, bool shown = false) {
        CFormColumn c;
        c.Set(shown ? id + 100 : id, width, less, more, spec);
        t.m_aColumns.append(c);
    };
    const bool move = m_nKind == BILL_MOVE;
    add(kWarehouse, 402, 0, 0, move ? QStringLiteral("源库/STRING DIGIT/MID") : QStringLiteral("仓库/STRING DIGIT/MID"));
    if (move)
        add(kTargetWarehouse, 602, 0, 1, QStringLiteral("目标库/STRING DIGIT/MID"));
    add(kItemCode, 1206, 0, 0, QStringLiteral("存货代码/CLASSNOSTRING/LEFT"));
    add(kItemName, 3050, 0, 0, QStringLiteral("存货名称/MDBSTRING/LEFT"), true);
    // Loss and gain bills mark the summary as shown because CheckLines makes up no summary for
    // them; other kinds get one when the cell is empty or hidden.
    add(kSummary, 3050, 0, 0, QStringLiteral("摘  要/MDBSTRING/LEFT"), m_nKind == BILL_LOSSGAIN);
    // The cap of ten keeps the note ids within 50 to 59, clear of the price kinds that start at
    // 70.
    for (int i = 0; i < m_aItemNoteCaptions.size() && i < 10; ++i)
        add(kFirstItemNote + i, 2050, 0, 0, m_aItemNoteCaptions[i] + QStringLiteral("/MDBSTRING/LEFT"));
    if (m_nKind == BILL_SALE || m_nKind == BILL_TRANSFER)
        for (int i = 0; i < m_aPriceKindNames.size() && i < 10; ++i)
            add(kFirstPriceKind + i, 1014, 2, 4, m_aPriceKindNames[i] + QStringLiteral("/NUMBER/RIGHT"));
    add(kQuantity, 814, 0, 4, QStringLiteral("数量/NUMBER/RIGHT"));
    add(kPrice, 1014, 2, 4, QStringLiteral("单价/NUMBER/RIGHT"));
    // With discounts the grid holds gross, discount and net, and kAmount is the net one: gross 200
    // at a discount of 10 leaves 180. Without them the same id carries the plain amount.
    if (HasDiscountColumns()) {
        add(kGross, 1214, 2, 2, QStringLiteral("金额/NUMBER/RIGHT"));
        add(kDiscount, 403, 0, 2, QStringLiteral("扣率/NUMBER 1 100/RIGHT"));
        add(kAmount, 1214, 2, 2, QStringLiteral("净价/NUMBER/RIGHT"), true);
    } else {
        add(kAmount, 1214, 2, 2, QStringLiteral("金额/NUMBER/RIGHT"));
    }
    if (m_nKind == BILL_PURCHASE || m_nKind == BILL_SALE)
        add(kTax, 1014, 2, 2, QStringLiteral("税款/NUMBER/RIGHT"));
    CKvDoc::SetDefaultColumns(t);
}

int CKvonDocDj::GetColumnShowMode(CFormTemplate& t, int column)
{
    switch (t.m_aColumns[column].Id()) {
    case kWarehouse:
    case kTargetWarehouse:
        // With a single warehouse the answer is 0; for a warehouse column that is not shown,
        // CheckLines falls back on the default warehouse code.
        return WarehouseCount() > 1 ? 1 : 0;
    case kItemCode:
    case kQuantity:
    case kPrice:
    case kAmount:
        return 1;
    case kDiscount:
        return HasDiscountColumns() ? 1 : 0;
    case kGross:
        return HasDiscountColumns() ? 2 : 0;
    case kTax:
        // Purchases and sales each follow their own option. Where the tax column is not shown,
        // CheckLines works the tax out from the item's rate.
        if (m_nKind == BILL_PURCHASE)
            return m_Options.IsOn(CAccountingMethod::InputTaxPerBill) ? 1 : 0;
        if (m_nKind == BILL_SALE)
            return m_Options.IsOn(CAccountingMethod::OutputTaxPerBill) ? 1 : 0;
        return 0;
    default:
        return 2;
    }
}

void CKvonDocDj::SetDefaultHeadNotes(CFormTemplate& t)
{
    const auto add = [&t](int tail, int row, int position, int entered, const QString& name, const QString& words) {
        CFormHeadNote n;
        n.Set(tail, row, position, 1, entered, name, words);
        t.m_aHeadNotes.append(n);
    };
    const QString typed = QStringLiteral("用户录入");
    const QString system = QStringLiteral("系统生成");
    const int type = StoredType();
    const bool party = GoodsBill::HasParty(type);
    if (party) {
        const QString side = m_nKind == BILL_PURCHASE ? QStringLiteral("供货方") : QStringLiteral("收货方");
        add(0, 0, 0, 0, side + QStringLiteral("前导"), side + QStringLiteral("："));
        add(0, 0, 2209, 1, side + QStringLiteral("名称"), typed);
    }
    add(0, 0, 440, 1, QStringLiteral("开单年"), typed);
    add(0, 0, 46, 0, QStringLiteral("开单年后缀"), QStringLiteral("年"));
    add(0, 0, 249, 1, QStringLiteral("开单月"), typed);
    add(0, 0, 52, 0, QStringLiteral("开单月后缀"), QStringLiteral("月"));
    add(0, 0, 255, 1, QStringLiteral("开单日"), typed);
    add(0, 0, 58, 0, QStringLiteral("开单日后缀"), QStringLiteral("日"));
    add(0, 0, 82, 0, QStringLiteral("流水号前导"), QStringLiteral("流水号："));
    add(0, 0, 692, 1, QStringLiteral("流水号"), typed);
    // Two header notes per row, left and right half, from the second row on.
    for (int i = 0; i < m_aHeaderNoteCaptions.size(); ++i) {
        const QString& caption = m_aHeaderNoteCaptions[i];
        // With a party the first note gets v = 3, which is row 1, right half, and the second v =
        // 4, row 2, left half. Without a party the first note gets v = 2, row 1, left half.
        const int v = i + (party ? 3 : 2);
        add(0, v / 2, 50 * (v % 2), 0, caption + QStringLiteral("前导"), caption + QStringLiteral("："));
        // The field's name is the bare caption, which is how ExchangeOwnNoteField finds the note
        // again; the label before it carries a suffix to keep the two names apart.
        add(0, v / 2, 50 * (v % 2) + 2012, 1, caption, typed);
    }
    add(1, 0, 0, 0, QStringLiteral("主体名"), system);
    add(1, 0, 40, 0, QStringLiteral("主管前导"), QStringLiteral("主管："));
    add(1, 0, 47, 0, QStringLiteral("主管名"), system);
    add(1, 0, 60, 0, QStringLiteral("仓管员前导"), QStringLiteral("仓库："));
    add(1, 0, 67, 0, QStringLiteral("仓管员"), system);
    add(1, 0, 80, 0, QStringLiteral("开单员前导"), QStringLiteral("开单："));
    add(1, 0, 87, 0, QStringLiteral("开单员"), system);
}

CKvBillDoc::HeaderFields CKvonDocDj::Fields(Header which)
{
    CGoodsBillHeader& h = which == Header::Edited   ? m_Header
                          : which == Header::Stored ? m_StoredHeader
                                                    : m_savingHeader;
    // The order counts: party code, serial number, date.
    return {h.m_sFNo, h.m_sGNo, h.m_sPt};
}

void CKvonDocDj::ExchangeOwnNoteField(const QString& name, QString& text, bool toFields)
{
    CGoodsBillHeader& h = m_Header;
    // A name that is not a header note's caption leaves both the text and the header untouched.
    const qsizetype i = m_aHeaderNoteCaptions.indexOf(name);
    if (i < 0)
        return;
    // The header may hold fewer notes than there are captions. Writing the third note into an
    // empty list first grows it to three, the new ones empty.
    if (h.m_aNotes.size() <= i)
        h.m_aNotes.resize(i + 1);
    if (toFields)
        text = h.m_aNotes[i];
    else
        h.m_aNotes[i] = text;
}

bool CKvonDocDj::LoadHeader(const QString& number)
{
    return m_Header.Load(StoredType(), number, Database());
}

bool CKvonDocDj::QueryCondition(int open)
{
    // A non-empty default code is read here, as in CheckLines, as the sign that there is just one
    // warehouse.
    if (m_nKind == BILL_MOVE && !CWarehouse::GetDefaultCode(Database()).isEmpty())
        return false; // a move needs two warehouses
    if (!open)
        return true;
    // The bill directory of the document's kind.
    CGoodsBillHeader chosen;
    if (!InventoryUi().ChooseBill(*this, QueryStrings(), chosen))
        return false;
    // The choice is made in a separate header, so a cancelled directory leaves the current bill as
    // it was.
    m_Header = chosen;
    return true;
}

void CKvonDocDj::MakeNewHeader()
{
    m_Header.InitNew(StoredType(), Session().DataYear(), Session().OperatorNo(), KvToday(), Database());
    // Equal copies make HeaderChanged report no change until a field is edited.
    m_StoredHeader = m_Header;
    m_sBillerText = COperator::DisplayName(Session().OperatorName(), m_Header.m_sOp0);
    // Clears the keeper of a bill shown before, since a new bill would otherwise carry that name.
    m_sKeeperText.clear();
}

int CKvonDocDj::WarehouseCount() const
{
    QList<CWarehouse> all;
    return CWarehouse::ReadAll(all, Database());
}

const QString* CKvonDocDj::Cell(const QStringList& row, int id) const
{
    // A row shorter than the column's position also gives null. The pointer leads into the row's
    // own string and must not outlive or survive a change of that row.
    const int position = GetShownColumnIndex(id);
    return position >= 0 && position < row.size() ? &row[position] : nullptr;
}

void CKvonDocDj::SetCell(QStringList& row, int id, const QString& text) const
{
    const int position = GetShownColumnIndex(id);
    if (position >= 0 && position < row.size())
        row[position] = text;
}

void CKvonDocDj::TakeLoadedHeader()
{
    // This copy is what HeaderChanged compares with and what the read-only rule takes its date and
    // number from.
    m_StoredHeader = m_Header;
    m_sBillerText = OperatorText(m_Header.m_sOp0, Database());
    m_sKeeperText = OperatorText(m_Header.m_sOp1, Database());
}

QString CKvonDocDj::PartyName(const QString& code)
{
    const int type = StoredType();
    if (!GoodsBill::HasParty(type))
        return QString();
    CFrd party(type, code);
    // An unknown code gives the same empty name as a kind without a party, so the caller cannot
    // tell the two apart.
    return party.Select(Database(), kvWhereSelf, false) > 0 ? party.Name() : QString();
}

void CKvonDocDj::LoadBillRows()
{
    CGoodsBillLineArray lines;
    CGoodsBillLine::LoadLines(StoredType(), m_Header.m_sGNo, lines, Database());
    // A move stores each row as its issue and its receipt.
    const int step = m_nKind == BILL_MOVE ? 2 : 1;
    for (int i = 0; i < lines.size(); i += step)
        AppendLoadedRow(lines[i], lines[std::min<int>(i + step - 1, int(lines.size()) - 1)]);
}

void CKvonDocDj::AppendLoadedRow(const CGoodsBillLine& first, const CGoodsBillLine& line)
{
    CDaoDatabase* db = Database();
    QStringList row;
    QString mark;
    MakeBlankRow(row, mark);
    // The first line gives just the source warehouse; the rest of the row comes from the second.
    // For kinds other than a move both are the same line.
    SetCell(row, kWarehouse, first.m_sCNo);
    if (m_nKind == BILL_MOVE)
        SetCell(row, kTargetWarehouse, line.m_sCNo);

    SetCell(row, kItemCode, line.m_sKNo);
    CChSubt item(line.m_sKNo);
    const bool found = !line.m_sKNo.isEmpty() && item.Select(db, kvWhereSelf, false) > 0;
    // An empty, unknown or non-goods code gets its cell marked but the row is still loaded, so the
    // line stays visible. CheckLines refuses such a row.
    if (!found || !item.IsGoods()) {
        const int position = GetShownColumnIndex(kItemCode);
        if (position >= 0)
            mark[position] = u'1';
    }
    const QString name = found ? item.Name() : QString();
    // A hidden name goes into the extra cell behind the shown ones, which SetExtraCells(1)
    // reserved in OnInitDocument. Without that cell the index would lie past the row's end.
    if (GetShownColumnIndex(kItemName) >= 0)
        SetCell(row, kItemName, name);
    else
        row[Columns().ShownCount()] = name;
    for (int i = 0; i < m_aItemNoteCaptions.size() && i < CChSubt::kNotes; ++i)
        SetCell(row, kFirstItemNote + i, found ? item.Text(CChSubt::kFirstNote + i) : QString());
    if ((m_nKind == BILL_SALE || m_nKind == BILL_TRANSFER) && found && item.IsGoods()) {
        QList<CPriceLimit> prices;
        CPriceLimit::ReadPrices(line.m_sKNo, true, false, &prices, db);
        // Just the first price record is shown, cut to the shorter of its values and the price
        // kind names.
        if (!prices.isEmpty())
            for (int i = 0; i < m_aPriceKindNames.size() && i < prices.first().m_dValues.size(); ++i)
                SetCell(row, kFirstPriceKind + i, CellNumber(prices.first().m_dValues[i], 4, 2));
    }

    SetCell(row, kSummary, line.m_sMry);
    // A loss shows negative quantity and amount.
    const double s = StoredType() == BILL_LOSSGAIN ? line.m_nF : 1;
    // CheckLines stores a loss as positive figures with m_nF = -1, so a stored quantity of 5 shows
    // as -5.
    const double quantity = s * line.m_dNu;
    SetCell(row, kQuantity, CellNumber(quantity, 6));
    // Sales and transfers show the selling amount. The cost views read lines of the same stored
    // type but fall to the other branch and show the cost.
    const double amount = s * (m_nKind == BILL_SALE || m_nKind == BILL_TRANSFER ? line.m_dMys : line.m_dMy);
    SetCell(row, kAmount, CellNumber(amount, 2));
    SetCell(row, kDiscount, CellNumber(line.m_dMyPercent, 1));
    double priced = amount;
    if (GetShownColumnIndex(kGross) >= 0 || HasDiscountColumns()) {
        priced = s * line.m_dMym;
        SetCell(row, kGross, CellNumber(priced, 2));
    }
    // The price is derived from the amount, or from the gross where there is one: gross 200 for 10
    // pieces shows 20, even if a discount leaves 180. With no quantity the amount itself stands as
    // the price.
    SetCell(row, kPrice, CellNumber(std::fabs(quantity) > kZero ? priced / quantity : priced, 6));
    SetCell(row, kTax, CellNumber(line.m_dTax, 2));
    MutableRows().append(row, mark);
}

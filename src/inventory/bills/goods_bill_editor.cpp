/*
 * Turns text left in a body cell or note field of a goods bill into look-ups, error marks and
 * dependent cells, and builds the hint and stock texts for the same codes. OnBodyCellChanged
 * routes by column id and OnNoteChanged by field name; the handlers then write through SetCell,
 * MarkCell and the note setters. The editor holds nothing but a reference to the document, which
 * must outlive it. Columns are addressed by id and translated to their shown position, so a hidden
 * column reads as empty and drops what is written to it.
 */
#include "inventory/bills/goods_bill_editor.h"

#include "accounts/frd.h"
#include "core/coded/code_condition.h"
#include "core/db/kv_dbset.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "inventory/bills/bill_line_recalc.h"
#include "inventory/bills/inventory_ui_services.h"
#include "inventory/bills/kvon_doc_dj.h"
#include "inventory/catalogue/bill_price_kind.h"
#include "inventory/catalogue/ch_subt.h"
#include "inventory/catalogue/price_limit.h"
#include "inventory/catalogue/warehouse.h"

namespace {
using Col = CKvonDocDj::Column;

QString CellNumber(double value, int minDecimals, int maxDecimals)
{
    return FormatPlainNumber(value, minDecimals, maxDecimals);
}

// The catalogue node of exactly that code; false when none.
bool SelectItem(const QString& code, CChSubt& item, CDaoDatabase* db)
{
    // The item is replaced before the look-up, so after a false return nothing of an earlier item
    // remains in it; callers blank their fields by testing the result.
    item = CChSubt(code);
    return !code.isEmpty() && item.Select(db, kvWhereSelf, false) > 0;
}

// Like SelectItem, but a party is sought under the bill's type as well as its code. An empty code
// fails without a query.
bool SelectParty(int type, const QString& code, CFrd& party, CDaoDatabase* db)
{
    party = CFrd(type, code);
    return !code.isEmpty() && party.Select(db, kvWhereSelf, false) > 0;
}
} // namespace

void CGoodsBillEditor::QuestionBeep() const
{
    InventoryUi().Beep();
}

int CGoodsBillEditor::Type() const
{
    return m_doc.StoredType();
}

// ---- Cells -------------------------------------------------------------------------

bool CGoodsBillEditor::IsShown(int id) const
{
    return m_doc.GetShownColumnIndex(id) >= 0;
}

// Empty text stands for an empty cell, a hidden column and a row out of range alike; a caller that
// must tell them apart asks IsShown first.
QString CGoodsBillEditor::Cell(int row, int id) const
{
    const int position = m_doc.GetShownColumnIndex(id);
    if (position < 0 || row < 0 || row >= m_doc.GetRowCount())
        return QString();
    return m_doc.Rows().cell(row, position);
}

void CGoodsBillEditor::SetCell(int row, int id, const QString& text)
{
    const int position = m_doc.GetShownColumnIndex(id);
    if (position < 0 || row < 0 || row >= m_doc.GetRowCount())
        return;
    m_doc.SetCellText(row, position, text);
    // The totals were summed from the old text, so each write that reaches a cell makes them
    // stale.
    m_doc.InvalidateTotals();
}

void CGoodsBillEditor::MarkCell(int row, int id, bool wrong)
{
    const int position = m_doc.GetShownColumnIndex(id);
    if (position < 0 || row < 0 || row >= m_doc.GetRowCount())
        return;
    // The mark holds one character per shown position, not per column id, and may be shorter than
    // the row. It is filled with '0' up to the position before the indexed write: marking position
    // 3 in "1" gives "1000" and then "1001".
    QString mark = m_doc.Rows().mark(row);
    if (mark.size() <= position)
        mark = mark.leftJustified(position + 1, u'0');
    mark[position] = wrong ? u'1' : u'0';
    m_doc.SetRowMark(row, mark);
}

bool CGoodsBillEditor::IsCellMarked(int row, int id) const
{
    const int position = m_doc.GetShownColumnIndex(id);
    if (position < 0 || row < 0 || row >= m_doc.GetRowCount())
        return false;
    const QString mark = m_doc.Rows().mark(row);
    // A mark that ends before the position counts as unmarked, matching the '0' that MarkCell
    // fills in.
    return position < mark.size() && mark[position] != u'0';
}

QString CGoodsBillEditor::NoteName(int noteRow, int position, bool tail) const
{
    // Head and foot rows both resolve to an index in the one list m_aHeadNotes. A position without
    // a field gives an empty name, which OnNoteChanged then matches to neither of its cases.
    const int k = m_doc.NoteRows(tail).Position(noteRow, position);
    return k >= 0 && k < m_doc.FormTemplate().m_aHeadNotes.size() ? m_doc.FormTemplate().m_aHeadNotes[k].sNote
                                                                  : QString();
}

QString CGoodsBillEditor::PartyFieldName() const
{
    return m_doc.Kind() == BILL_PURCHASE ? QStringLiteral("供货方名称") : QStringLiteral("收货方名称");
}

bool CGoodsBillEditor::IsPartyField(const QString& name)
{
    // Dropping the first character lets one comparison cover both "供货方名称" and "收货方名称", whatever
    // the bill's kind.
    return name.mid(1) == QStringLiteral("货方名称");
}

bool CGoodsBillEditor::IsHeaderNoteCaption(const QString& name) const
{
    return m_doc.HeaderNoteCaptions().contains(name);
}

bool CGoodsBillEditor::IsBodyCellEditable(int id) const
{
    // Ids above 49 are filled by the editor from look-ups, not typed; the same bound closes the
    // range that OnBodyCellChanged recalculates.
    if (id == Col::kItemName || id > 49)
        return false;
    if (m_doc.Kind() == BILL_ISSUE)
        return id < Col::kPrice;
    // A move takes price and amount in both costing modes: costing per
    // warehouse prices the receipt from the stored value and never reprices
    // moves, so without it every move would carry 0.
    return true;
}

// ---- Changes -----------------------------------------------------------------------

void CGoodsBillEditor::OnBodyCellChanged(int row, int id, const QString& text)
{
    // The code columns are tested first because they need a look-up rather than arithmetic. A
    // column that fits no branch has no follow-up.
    if (id == Col::kWarehouse || id == Col::kTargetWarehouse)
        OnWarehouseChanged(row, id, text);
    else if (id == Col::kItemCode)
        OnItemCodeChanged(row, text);
    else if (id >= 10 && id <= 49)
        RecalculateLine(row, id, text);
}

void CGoodsBillEditor::OnWarehouseChanged(int row, int id, const QString& text)
{
    QString code = text;
    // The code is padded before the look-up, and the padded form is what goes back into the cell
    // and is compared with the other warehouse.
    PadNumberText(&code, CWarehouse::kCodeWidth, false);
    CWarehouse warehouse;
    // An unknown code is marked and the cell keeps the text as typed, so the clerk can correct it.
    // An empty code skips the look-up and clears the mark.
    if (!code.isEmpty() && !CWarehouse::Read(code, warehouse, m_doc.Database())) {
        QuestionBeep();
        MarkCell(row, id, true);
        return;
    }
    MarkCell(row, id, false);
    SetCell(row, id, code);
    if (m_doc.Kind() != BILL_MOVE)
        return;
    const int other = id == Col::kWarehouse ? Col::kTargetWarehouse : Col::kWarehouse;
    // A move needs two different warehouses. The cell just changed is the one emptied: with target
    // "01" in place, typing "01" as the source blanks the source and keeps the target.
    if (IsShown(other) && Cell(row, other) == code) {
        QuestionBeep();
        SetCell(row, id, QString());
    }
}

void CGoodsBillEditor::OnItemCodeChanged(int row, const QString& text)
{
    CDaoDatabase* db = m_doc.Database();
    CChSubt item;
    const bool found = SelectItem(text, item, db);
    // Wrong is a code that names nothing, or one that names an item which is not goods. Empty text
    // is not wrong; it simply blanks the dependent cells below. An item that is not goods still
    // shows its name beside the mark.
    const bool wrong = (!found && !text.isEmpty()) || (found && !item.IsGoods());
    if (wrong)
        QuestionBeep();
    MarkCell(row, Col::kItemCode, wrong);
    const QString name = found ? item.Name() : QString();
    // With the name column hidden, the name goes into the cell behind the shown ones, if the row
    // has such a cell. SetExtraCells does not pass through SetCell, so the row is checked here.
    if (IsShown(Col::kItemName))
        SetCell(row, Col::kItemName, name);
    else if (row >= 0 && row < m_doc.GetRowCount() && m_doc.Rows().cellCount(row) > m_doc.Columns().ShownCount())
        m_doc.SetExtraCells(row, {name});
    for (int n = 0; n < m_doc.ItemNoteCaptions().size() && n < CChSubt::kNotes; ++n)
        if (IsShown(Col::kFirstItemNote + n))
            SetCell(row, Col::kFirstItemNote + n, found ? item.Text(CChSubt::kFirstNote + n) : QString());
    if (m_doc.Kind() != BILL_SALE && m_doc.Kind() != BILL_TRANSFER)
        return;
    QList<CPriceLimit> prices;
    // For an unknown code the list stays empty, and the loop below then blanks the prices of the
    // previous item instead of leaving them beside the new code.
    if (found)
        CPriceLimit::ReadPrices(text, true, false, &prices, db);
    for (int n = 0; n < m_doc.PriceKindNames().size(); ++n) {
        if (!IsShown(Col::kFirstPriceKind + n))
            continue;
        // An item may hold fewer prices than there are price kinds; the kinds beyond its list get
        // empty cells.
        const bool has = !prices.isEmpty() && n < prices.first().m_dValues.size();
        SetCell(row, Col::kFirstPriceKind + n, has ? CellNumber(prices.first().m_dValues[n], 2, 4) : QString());
    }
}

void CGoodsBillEditor::RecalculateLine(int row, int id, const QString& text)
{
    CBillLineRecalc in;
    in.kind = m_doc.Kind();
    in.changed = id;
    // The calculation is told which of these columns are shown, since a result for a hidden one
    // would be dropped by SetCell.
    for (int c : {int(Col::kItemCode), int(Col::kQuantity), int(Col::kPrice), int(Col::kAmount), int(Col::kDiscount),
                  int(Col::kGross), int(Col::kTax)})
        if (IsShown(c))
            in.shown.insert(c);
    // The changed column is read from the text passed in, the others from their cells.
    const auto value = [&](int c) { return TextToDouble(c == id ? text : Cell(row, c)); };
    in.quantity = value(Col::kQuantity);
    in.price = value(Col::kPrice);
    in.amount = value(Col::kAmount);
    in.discount = value(Col::kDiscount);
    in.gross = value(Col::kGross);
    const CAccountingMethod& o = m_doc.Options();
    // The tax options are read from the input side for a purchase and the output side for a sale;
    // other kinds keep the defaults of CBillLineRecalc.
    if (m_doc.Kind() == BILL_PURCHASE) {
        in.taxPerBill = o.IsOn(CAccountingMethod::InputTaxPerBill);
        in.priceIncludesTax = o.IsOn(CAccountingMethod::CostIncludesTax);
    } else if (m_doc.Kind() == BILL_SALE) {
        in.taxPerBill = o.IsOn(CAccountingMethod::OutputTaxPerBill);
        in.priceIncludesTax = o.IsOn(CAccountingMethod::SalesIncludeTax);
    }
    // No rate is fetched when the tax itself was typed, nor when the tax or item code column is
    // hidden, as the rate is looked up by the code in the row.
    if (in.taxPerBill && id != Col::kTax && IsShown(Col::kTax) && IsShown(Col::kItemCode))
        in.taxRate = m_doc.GetTaxRate(Cell(row, Col::kItemCode));
    // The leading :: is needed: inside the class the plain name finds this method and hides the
    // free function. The results go in through SetCell, which does not call OnBodyCellChanged, so
    // they start no further round.
    for (const auto& [column, cell] : ::RecalculateLine(in))
        SetCell(row, column, cell);
}

void CGoodsBillEditor::OnNoteChanged(int noteRow, int position, bool tail, const QString& text)
{
    const QString name = NoteName(noteRow, position, tail);
    if (IsPartyField(name)) {
        OnPartyChanged(noteRow, position, tail, text);
    } else if (name == QStringLiteral("流水号")) {
        QString number = text;
        // Six is the width FormatSerialNo gives, and bills are found by comparing the number as
        // text.
        PadNumberText(&number, 6, false);
        m_doc.SetNoteText(tail, noteRow, position, number);
    }
}

void CGoodsBillEditor::OnPartyChanged(int noteRow, int position, bool tail, const QString& text)
{
    CFrd party;
    const bool found = SelectParty(Type(), text, party, m_doc.Database());
    const auto mark = [&](bool wrong) { m_doc.SetNoteFieldMark(tail, noteRow, position, wrong); };
    // An unknown code clears the shown name, so PartyFieldText falls back to the typed code in the
    // field.
    if (!text.isEmpty() && !found) {
        QuestionBeep();
        m_doc.SetShownPartyName(QString());
        mark(true);
        return;
    }
    m_doc.SetShownPartyName(found ? party.Name() : QString());
    // An empty field and a record that is not a party are marked as well, but without a beep; in
    // the second case the name is still shown.
    mark(!(found && party.IsParty()));
    m_doc.SetNoteText(tail, noteRow, position, text);
}

QString CGoodsBillEditor::PartyFieldText(int noteRow, int position, bool tail) const
{
    if (!m_doc.ShownPartyName().isEmpty())
        return m_doc.ShownPartyName();
    return m_doc.NoteRows(tail).Text(noteRow, position);
}

// ---- Hints -------------------------------------------------------------------------

QStringList CGoodsBillEditor::WarehouseInfo(const QString& code) const
{
    CWarehouse w;
    // Read is tried even for an empty code; only the beep depends on there being a code.
    if (!CWarehouse::Read(code, w, m_doc.Database()) && !code.isEmpty())
        QuestionBeep();
    QStringList lines{QStringLiteral("代码：") + code, QStringLiteral("名称：") + w.m_sName};
    for (int i = 0; i < m_doc.WarehouseNoteCaptions().size(); ++i)
        lines << m_doc.WarehouseNoteCaptions()[i] + QStringLiteral("：") + w.m_aNotes.value(i);
    return lines;
}

QStringList CGoodsBillEditor::ItemInfo(const QString& code) const
{
    CChSubt item;
    const bool found = SelectItem(code, item, m_doc.Database());
    if (!found && !code.isEmpty())
        QuestionBeep();
    // PriceInfo takes exactly these first four lines with mid(0, 4), so a line added or removed
    // here must be matched there.
    QStringList lines{QStringLiteral("代码：") + code, QStringLiteral("名称：") + (found ? item.Name() : QString()),
                      QStringLiteral("是存货吗：") + (found && item.IsGoods() ? QStringLiteral("是") : QStringLiteral("否")),
                      QStringLiteral("参考成本：") +
                          FormatNumber(found ? item.Double(CChSubt::kReferenceCost) : 0, 12, 2, 4)};
    for (int i = 0; i < m_doc.ItemNoteCaptions().size() && i < CChSubt::kNotes; ++i)
        lines << m_doc.ItemNoteCaptions()[i] + QStringLiteral("：")
                     + (found ? item.Text(CChSubt::kFirstNote + i) : QString());
    return lines;
}

QStringList CGoodsBillEditor::PartyInfo(const QString& code) const
{
    CFrd party;
    const bool found = SelectParty(Type(), code, party, m_doc.Database());
    if (!found && !code.isEmpty())
        QuestionBeep();
    QStringList lines{QStringLiteral("代码：") + code, QStringLiteral("名称：") + (found ? party.Name() : QString()),
                      QStringLiteral("会计科目：") + (found ? party.Text(CFrd::kSpare) : QString())};
    for (int i = 0; i < m_doc.PartyNoteCaptions().size(); ++i)
        lines << m_doc.PartyNoteCaptions()[i] + QStringLiteral("：") + (found ? party.Note(i) : QString());
    return lines;
}

bool CGoodsBillEditor::PriceInfo(int row, QStringList& lines)
{
    if (m_doc.IsReadOnlyNow() || (m_doc.Kind() != BILL_SALE && m_doc.Kind() != BILL_TRANSFER)
        || !IsShown(Col::kItemCode))
        return false;
    CDaoDatabase* db = m_doc.Database();
    const int billing = BillPriceKind::Current(db);
    // Every false return comes before lines is assigned, so the caller's list is untouched when
    // there is no hint.
    if (billing < 0)
        return false;
    const QString code = Cell(row, Col::kItemCode);
    CChSubt item;
    if (!SelectItem(code, item, db))
        return false;
    lines = ItemInfo(code).mid(0, 4);
    if (!item.IsGoods())
        return true;
    QList<CPriceLimit> settings;
    CPriceLimit::ReadPrices(code, true, false, &settings, db);
    // Guards prices[billing] below. Without a price for the billing kind the hint still stands,
    // with the item's lines alone.
    if (settings.isEmpty() || billing >= settings.first().m_dValues.size())
        return true;
    const QList<double>& prices = settings.first().m_dValues;
    // Only an empty cell is filled; a price already entered is kept.
    if (Cell(row, Col::kPrice).isEmpty())
        SetCell(row, Col::kPrice, CellNumber(prices[billing], 2, 4));
    for (int n = 0; n < m_doc.PriceKindNames().size() && n < prices.size(); ++n)
        lines << (n == billing ? QStringLiteral("●") : QStringLiteral("○")) + m_doc.PriceKindNames()[n]
                     + QStringLiteral("：") + FormatNumber(prices[n], 0, 2, 4);
    return true;
}

// ---- Commands ----------------------------------------------------------------------

QString CGoodsBillEditor::FillSerialNumber(int mode)
{
    if (m_doc.IsReadOnlyNow())
        return QString();
    // The note fields are taken into the document first so that CheckDate judges the date as
    // typed. The check must pass before ProposeNumber, or a bill with a wrong date would already
    // have changed its number.
    m_doc.ExchangeNoteFields(CKvonDocDj::kToDocument);
    const QString problem = m_doc.CheckDate();
    if (!problem.isEmpty())
        return problem;
    m_doc.ProposeNumber(mode == 0);
    return QString();
}

QString CGoodsBillEditor::StockLine(const QString& item, const QString& warehouse) const
{
    QVariantList params;
    // KvSubtreeCondition adds its parameters first and the warehouse follows, in the order of the
    // question marks. The item condition covers the code's subtree, so a group code gives the sum
    // over its items.
    QString sql = QStringLiteral("Select Sum(F * NU) From P3 Where ") +
                  KvSubtreeCondition(QStringLiteral("KNO"), item, QStringLiteral("-"), &params);
    QString prefix;
    if (!warehouse.isEmpty()) {
        sql += QStringLiteral(" And CNO = ?");
        params << warehouse;
        prefix = warehouse + QStringLiteral("库");
    }
    const double sum = DaoSelectDouble(m_doc.Database(), sql, params);
    QString number = FormatNumber(sum, 0, 0, 4);
    // A sum whose formatted text is blank is shown as "0", so the line does not end after its
    // caption.
    if (number.trimmed().isEmpty())
        number = QStringLiteral("0");
    return prefix + QStringLiteral("库存数量：") + number;
}

QString CGoodsBillEditor::StockQuantityMessage(int row) const
{
    if (!IsShown(Col::kItemCode))
        return QString();
    const QString item = Cell(row, Col::kItemCode);
    if (item.isEmpty())
        return QString();
    // A hidden warehouse column passes an empty warehouse, and the line then gives the stock over
    // all warehouses.
    const auto line = [&](int id) { return StockLine(item, IsShown(id) ? Cell(row, id) : QString()); };
    QString message = item + QStringLiteral("\n\t") + line(Col::kWarehouse) + QStringLiteral("\t\t");
    if (m_doc.Kind() == BILL_MOVE)
        message += QStringLiteral("\n\t") + line(Col::kTargetWarehouse);
    return message;
}

// Counts over the code's subtree, unlike the exact look-up of SelectParty: a code with several
// codes below it counts more than 1 and does not let the grid move on.
bool CGoodsBillEditor::IsSinglePartyCode(const QString& code) const
{
    if (code.isEmpty())
        return false;
    CFrd party(Type(), code);
    return party.Select(m_doc.Database(), kvWhereSubtree, false) == 1;
}

bool CGoodsBillEditor::IsSingleGoodsCode(const QString& code) const
{
    if (code.isEmpty())
        return false;
    CChSubt item(code);
    // Select must run first, since IsGoods judges the record it has read.
    return item.Select(m_doc.Database(), kvWhereSubtree, false) == 1 && item.IsGoods();
}

bool CGoodsBillEditor::IsWarehouse(const QString& code) const
{
    CWarehouse w;
    return !code.isEmpty() && CWarehouse::Read(code, w, m_doc.Database());
}

// What the settlement bill's view asks of its document while the user types:
// look-ups of goods bills, money accounts and parties, serial numbers and
// the automatic generation of rows.
#include "accounts/kvon_doc_money.h"

#include "accounts/frd.h"
#include "accounts/money_account.h"
#include "core/mask/input_mask.h"
#include "core/text/number_format.h"

#include <algorithm>

namespace {
const QString kBillMissing = QStringLiteral("输入的货单号不存在!");
} // namespace

// Works only with both the year and the number column shown. The party comes from m_Header, so
// CheckHeader must have refreshed that from the note fields first. A failed look-up sets beep and
// marks the number but writes no message; that is left to the caller, so a run over many rows need
// not repeat it.
void CKvonDocMoney::LookUpRow(int row, EntryResult& result)
{
    const std::optional<QString> numberCell = Cell(row, kGoodsNo);
    const std::optional<QString> yearCell = Cell(row, kGoodsYear);
    if (!numberCell || !yearCell)
        return;
    QString number = *numberCell;
    PadNumberText(&number, 6, false);
    double due = 0, settled = 0;
    // An emptied number is no error: due and settled stay 0, and AmountText turns them into empty
    // cells.
    if (number.isEmpty()) {
        SetMark(row, kGoodsNo, false);
    } else if (CSettlementLine::GetPaidOfGoodsBill(m_nKind, yearCell->trimmed(), number, m_Header.m_sJt, due, settled,
                                                   m_Header.m_sFNo, Database())
               > 0) {
        SetMark(row, kGoodsNo, false);
    } else {
        result.beep = true;
        SetMark(row, kGoodsNo, true);
    }
    SetCell(row, kGoodsNo, number);
    SetCell(row, kDue, AmountText(due));
    SetCell(row, kSettledBefore, AmountText(settled));
    // An amount already typed is kept. For an empty cell the rest is proposed: due 1000 and
    // settled 300 give 700.
    if (const std::optional<QString> now = Cell(row, kPaidNow); now && now->isEmpty())
        SetCell(row, kPaidNow, AmountText(due - settled));
    InvalidateTotals();
}

CKvonDocMoney::EntryResult CKvonDocMoney::OnGoodsBillChanged(int row)
{
    EntryResult result;
    // Besides checking, this takes the typed date and party into m_Header, from which LookUpRow
    // reads.
    const QString problem = CheckHeader();
    if (!problem.isEmpty()) {
        InfoBox().AddLine(problem + QStringLiteral("不能读出该单！"));
        SetMark(row, kGoodsNo, true);
        return result;
    }
    LookUpRow(row, result);
    if (result.beep)
        InfoBox().AddLine(kBillMissing);
    return result;
}

CKvonDocMoney::EntryResult CKvonDocMoney::OnAccountCodeChanged(int row)
{
    EntryResult result;
    const std::optional<QString> cell = Cell(row, kAccountCode);
    if (!cell)
        return result;
    const QString code = CMoneyAccount::PadCode(*cell);
    SetCell(row, kAccountCode, code);
    CMoneyAccount account;
    const bool found = !code.isEmpty() && CMoneyAccount::Read(code, account, Database()) > 0;
    // An empty code is neither marked nor beeped at; it just clears the name.
    result.beep = !found && !code.isEmpty();
    SetMark(row, kAccountCode, result.beep);
    const QString name = found ? account.m_sName : QString();
    // With the name column hidden, the name goes into the cell just past the shown ones, provided
    // the row has such a cell.
    if (GetShownColumnIndex(kAccountName) >= 0)
        SetCell(row, kAccountName, name);
    else if (row < Rows().size() && Columns().ShownCount() < Rows().cellCount(row))
        MutableRows().setCell(row, Columns().ShownCount(), name);
    return result;
}

CKvonDocMoney::EntryResult CKvonDocMoney::OnPartyChanged(const QString& text)
{
    EntryResult result;
    CFrd party(m_nKind, text);
    const bool found = !text.isEmpty() && party.Select(Database(), kvWhereSelf, false) > 0;
    if (!text.isEmpty() && !found) {
        result.beep = true;
        m_sPartyName.clear();
        SetNoteMark(PartyFieldName(), true);
    } else {
        m_sPartyName = found ? party.Name() : QString();
        // An empty field is marked without a beep, and so is a code that is found but fails
        // IsParty.
        SetNoteMark(PartyFieldName(), !(found && party.IsParty()));
    }
    int noteRow = 0, position = 0;
    bool tail = false;
    // The text must be in the note field before the rows are recomputed, because CheckHeader takes
    // the party code from there.
    if (FindNoteField(PartyFieldName(), noteRow, position, tail))
        SetNoteText(tail, noteRow, position, text);
    const EntryResult rows = RecomputeAllRows();
    result.beep = result.beep || rows.beep;
    return result;
}

CKvonDocMoney::EntryResult CKvonDocMoney::RecomputeAllRows()
{
    EntryResult result;
    if (GetShownColumnIndex(kGoodsYear) < 0 || GetShownColumnIndex(kGoodsNo) < 0)
        return result;
    // Without a valid date and party no bill can be looked up, so every number is marked and the
    // amounts stay as they are.
    if (!CheckHeader().isEmpty()) {
        for (int r = 0; r < Rows().size(); ++r)
            SetMark(r, kGoodsNo, true);
        return result;
    }
    // The rows share one result, so beep stays set once a row has failed.
    for (int r = 0; r < Rows().size(); ++r)
        LookUpRow(r, result);
    return result;
}

void CKvonDocMoney::OnSerialNoChanged()
{
    int noteRow = 0, position = 0;
    bool tail = false;
    if (!FindNoteField(QStringLiteral("流水号"), noteRow, position, tail))
        return;
    QString text = NoteRows(tail).Text(noteRow, position);
    PadNumberText(&text, 6, false);
    SetNoteText(tail, noteRow, position, text);
}

// The note fields are taken over first so that CheckDate sees the date just typed. Unlike
// CheckHeader this does not check the party, so a number can be drawn before one is chosen.
bool CKvonDocMoney::FillSerialNumber(bool firstFree, EntryResult& result)
{
    ExchangeNoteFields(kToDocument);
    const QString problem = CheckDate();
    if (!problem.isEmpty()) {
        InfoBox().AddLine(problem);
        InfoBox().AddLine(QStringLiteral("无法产生流水号！"));
        result.message = problem + QStringLiteral("\n无法产生流水号！");
        return false;
    }
    ProposeNumber(firstFree);
    return true;
}

int CKvonDocMoney::AutoGenerate(EntryResult& result)
{
    const QString problem = CheckHeader();
    if (!problem.isEmpty()) {
        result.message = problem;
        return 0;
    }
    QList<CSettlementLine::UnsettledBill> bills;
    CSettlementLine::ListUnsettledGoodsBills(m_nKind, bills, m_Header.m_sJt, m_Header.m_sFNo, Database());
    if (bills.isEmpty()) {
        result.message = QStringLiteral("无此客户的待结算货单！");
        return 0;
    }
    // Blank rows at the end (a new bill's first row, with only its default
    // year) take the first bills; the others get rows appended.
    QStringList blank;
    QString blankMark;
    MakeBlankRow(blank, blankMark);
    // Counts back over rows that equal a fresh blank row in every cell; one changed cell ends the
    // run. With 5 rows of which the last 2 are blank, first becomes 3.
    int first = GetRowCount();
    while (first > 0 && Rows().row(first - 1) == blank)
        --first;
    // In that case 4 bills need 3 + 4 - 5 = 2 new rows; for 1 bill the sum is -1 and max makes it
    // 0.
    AppendRows(std::max(0, first + int(bills.size()) - GetRowCount()));
    // A text the cell's mask refuses is left out, as when it is typed.
    const auto put = [this](int row, int id, const QString& text) {
        const int position = GetShownColumnIndex(id);
        if (position < 0)
            return false;
        QString current, mask;
        int limit = 0, limit2 = 0;
        GetCellData(row, position, FormArea::kText, current, mask, limit, limit2, true);
        if (!IsValidValue(text, mask, limit, limit2))
            return false;
        SetCellData(row, position, FormArea::kText, text);
        return true;
    };
    for (int i = 0; i < bills.size(); ++i) {
        const CSettlementLine::UnsettledBill& bill = bills[i];
        const int row = first + i;
        // The year goes in first because LookUpRow reads it from the cell together with the
        // number.
        put(row, kGoodsYear, bill.year);
        if (put(row, kGoodsNo, bill.number))
            LookUpRow(row, result);
        // Written after the look-up, so the figures of the list replace those it filled in, now
        // with two decimals such as 700.00.
        put(row, kDue, AmountText(bill.due, 2));
        put(row, kSettledBefore, AmountText(bill.settled, 2));
        put(row, kPaidNow, AmountText(bill.due - bill.settled, 2));
    }
    // One line in the box, however many of the rows failed.
    if (result.beep)
        InfoBox().AddLine(kBillMissing);
    InvalidateTotals();
    return int(bills.size());
}

// The labels are returned even when found is false, with empty values behind them. An empty code
// counts as not found without a search.
QStringList CKvonDocMoney::PartyInfo(const QString& code, bool& found)
{
    CFrd party(m_nKind, code);
    found = !code.isEmpty() && party.Select(Database(), kvWhereSelf, false) > 0;
    QStringList lines;
    lines << QStringLiteral("代码：") + code;
    lines << QStringLiteral("名称：") + (found ? party.Name() : QString());
    lines << QStringLiteral("会计科目：") + (found ? party.Text(CFrd::kSpare) : QString());
    for (int i = 0; i < m_aPartyNoteCaptions.size() && i < CFrd::kNoteCount; ++i)
        lines << m_aPartyNoteCaptions[i] + QStringLiteral("：") + (found ? party.Note(i) : QString());
    return lines;
}

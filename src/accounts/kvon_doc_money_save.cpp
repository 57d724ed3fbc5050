// The checks of the settlement bill document and what it gives the save
// and the modified test.
#include "accounts/kvon_doc_money.h"

#include "accounts/ch_m_data_type.h"
#include "accounts/frd.h"
#include "accounts/money_account.h"
#include "core/app/kv_app.h"
#include "core/session/operator.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"

#include <cmath>

namespace {
constexpr double kZero = 0.0000001;
} // namespace

void CKvonDocMoney::SetBusinessMonth(int month)
{
    // A date outside the year leaves the month as it was.
    if (month >= 1 && month <= 12)
        m_Header.m_sJtt = QString::asprintf("%02d", month);
}

// Returns an empty text when all is right, otherwise the first problem. The note fields are taken
// over before the checks, so m_Header holds the typed values even when one fails.
QString CKvonDocMoney::CheckHeader()
{
    ExchangeNoteFields(kToDocument);
    const QString date = CheckDate();
    if (!date.isEmpty())
        return date;
    CFrd party(m_nKind, m_Header.m_sFNo);
    // The party is searched for under the type equal to the bill's kind, and its kIsParty text
    // must not be "0".
    if (!m_Header.m_sFNo.isEmpty() && party.Select(Database(), kvWhereSelf, false) > 0
        && party.Text(CFrd::kIsParty) != QLatin1String("0"))
        return QString();
    return m_nKind == 0 ? QStringLiteral("收款方客户代码不对！") : QStringLiteral("付款方客户代码不对！");
}

// Compares the party of each goods bill with m_Header, so CheckHeader has to run first. Each fault
// ends the checks of its row, so a row is reported and counted once, with the first reason found.
int CKvonDocMoney::CheckLines(CSettlementLineArray& lines)
{
    CDaoDatabase* db = Database();
    IInfoBox& box = InfoBox();
    box.AddLine(QStringLiteral("文档存盘信息："));
    int faulty = 0;
    // A cell the clerk filled in: the goods bill's number, the account or
    // the amount. The year alone, which a new row starts with, is none.
    const auto filled = [this](int row, int id) {
        const std::optional<QString> cell = Cell(row, id);
        return cell && !cell->trimmed().isEmpty();
    };
    for (int r = 0; r < Rows().size(); ++r) {
        const QString prefix = QStringLiteral("第%1行：").arg(r + 1);
        const auto fault = [&](const QString& reason) {
            box.AddLine(prefix + reason);
            ++faulty;
        };
        CSettlementLine line;
        // The sign later decides the side in the ledgers: 1 for money paid out, -1 for money
        // received.
        line.m_nF = m_nKind == 0 ? 1 : -1;
        if (const std::optional<QString> amount = Cell(r, kPaidNow)) {
            if (const QString why = NumberCellFault(*amount, kPaidNow, true); !why.isEmpty()) {
                fault(why);
                continue;
            }
            line.m_dMy = TextToDouble(*amount);
        }
        // A typed "0" counts as filled in, so such a row is a fault and not an empty row.
        if (std::fabs(line.m_dMy) < kZero) {
            // Only a row without anything the clerk filled in is passed over.
            if (filled(r, kGoodsNo) || filled(r, kAccountCode) || filled(r, kPaidNow))
                fault(QStringLiteral("没有本次金额！"));
            continue;
        }
        if (const std::optional<QString> year = Cell(r, kGoodsYear))
            line.m_sPy = year->trimmed();
        if (const std::optional<QString> number = Cell(r, kGoodsNo)) {
            QString gno = *number;
            PadNumberText(&gno, 6, false);
            line.m_sGNo = gno;
            CSettlementHeader billHeader;
            CSettlementLine bill;
            // A goods bill that exists but belongs to another party is refused just like a missing
            // one.
            if (CSettlementLine::ReadOfGoodsBill(m_nKind, line.m_sPy, gno, billHeader, bill, db) > 0
                && billHeader.m_sFNo == m_Header.m_sFNo) {
                line.m_sPtt = bill.m_sPtt;
                line.m_sPt = bill.m_sPt;
            } else {
                fault(gno.isEmpty() ? QStringLiteral("没有存货单号！") : QStringLiteral("货单不存在！"));
                continue;
            }
        }
        if (const std::optional<QString> code = Cell(r, kAccountCode)) {
            line.m_sKNo = *code;
            CMoneyAccount account;
            if (line.m_sKNo.isEmpty() || CMoneyAccount::Read(line.m_sKNo, account, db) <= 0) {
                fault(line.m_sKNo.isEmpty() ? QStringLiteral("没有账户代码！") : QStringLiteral("账户不存在！"));
                continue;
            }
        }
        lines.append(line);
    }
    return faulty;
}

CKvBillDoc::LineCount CKvonDocMoney::CollectLines()
{
    // CheckLines only appends, so the lines of an earlier check must go first. StoredLinesDiffer
    // and InsertSaving use this list, so it has to be collected before them.
    m_savingLines.clear();
    const int faulty = CheckLines(m_savingLines);
    return {faulty, int(m_savingLines.size()), {}};
}

bool CKvonDocMoney::HeaderChanged()
{
    return m_Header != m_StoredHeader;
}

bool CKvonDocMoney::StoredLinesDiffer(const QString& number)
{
    CSettlementLineArray storedLines;
    CSettlementLine::LoadOfBill(m_nKind, number, storedLines, Database());
    if (storedLines.size() != m_savingLines.size())
        return true;
    // Compared position by position, so the same lines in another order count as a difference.
    for (int i = 0; i < m_savingLines.size(); ++i) {
        CSettlementLine line = m_savingLines[i];
        // Read back, a line carries the bill's party.
        line.m_sFNo = m_Header.m_sFNo;
        if (line != storedLines[i])
            return true;
    }
    return false;
}

CKvBillDoc::HeaderFields CKvonDocMoney::Fields(Header which)
{
    CSettlementHeader& h = which == Header::Edited   ? m_Header
                           : which == Header::Stored ? m_StoredHeader
                                                     : m_savingHeader;
    return {h.m_sFNo, h.m_sJNo, h.m_sJt};
}

bool CKvonDocMoney::IsStored(const QString& number)
{
    // Loaded into a local header, so the document's own headers are not touched.
    CSettlementHeader stored;
    return stored.Load(m_nKind, number, Database()) > 0;
}

QString CKvonDocMoney::FreeNumber(bool firstFree)
{
    return firstFree ? CSettlementHeader::NextNumberFree(m_nKind, Database())
                     : CSettlementHeader::NextNumberMax(m_nKind, Database());
}

QByteArray CKvonDocMoney::StoredMark(const QString& number)
{
    return CSettlementHeader::ChangeMark(m_nKind, number, Database());
}

void CKvonDocMoney::TakeHeaderToSave(bool saveAs)
{
    // A copy, so the edited header stays as it is until OnSaved. Save as enters the current
    // operator; an ordinary save keeps the one already there.
    m_savingHeader = m_Header;
    if (saveAs)
        m_savingHeader.m_sOp2 = Session().OperatorNo();
}

void CKvonDocMoney::DeleteStored()
{
    // The number comes from the stored header: if the clerk changed it in the edited one, the bill
    // must still be removed under its old number.
    CSettlementHeader::Delete(m_nKind, m_StoredHeader.m_sJNo, Database());
    CSettlementLine::DeleteOfBill(m_nKind, m_StoredHeader.m_sJNo, Database());
}

bool CKvonDocMoney::InsertSaving()
{
    // The header goes in first; if that fails, no line is written.
    if (!m_savingHeader.Insert(Database()))
        return false;
    CSettlementLine::InsertLines(m_savingHeader, m_savingLines, Database());
    return true;
}

void CKvonDocMoney::OnSaved(bool saveAs)
{
    // Both headers now equal what was saved, so HeaderChanged returns false until the next edit.
    m_Header = m_savingHeader;
    m_StoredHeader = m_savingHeader;
    if (saveAs)
        m_sOperatorText = COperator::DisplayName(Session().OperatorName(), m_savingHeader.m_sOp2);
}

CKvBillDoc::LogKind CKvonDocMoney::SaveLog() const
{
    // Gives 4 for a payable bill and 5 for a receivable one.
    return {CChMDataType::kModuleId, 4 + m_nKind};
}

// The checks, the save and the modified test of the settlement bill
// document.
#include "accounts/kvon_doc_money.h"

#include "accounts/ch_m_data_type.h"
#include "accounts/frd.h"
#include "accounts/money_account.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/session/operator.h"
#include "core/text/date_text.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "forms/form_services.h"

#include <cmath>

namespace {
constexpr double kZero = 0.0000001;
const QString kSaveFailed = QStringLiteral("存盘失败！");
const QString kNumberTaken = QStringLiteral("该流水号已存在，不能存盘！");

QString OperatorNo()
{
    return KvApp() ? KvApp()->GetEnv().GetOperatorNo() : QString();
}
QString OperatorName()
{
    return KvApp() ? KvApp()->GetEnv().GetOperatorName() : QString();
}
} // namespace

QString CKvonDocMoney::CheckDate()
{
    switch (CheckDateText(m_Header.m_sJt)) {
    case -1:
        return QStringLiteral("时间位数不足");
    case -2:
        return QStringLiteral("年份太小");
    case -3:
        return QStringLiteral("月份超界");
    case -4:
        return QStringLiteral("日期超界");
    default:
        break;
    }
    const int month = GetBusinessMonth(m_Header.m_sJt);
    if (month < 1 || month > 12)
        return QStringLiteral("时间不在本年度内");
    m_Header.m_sJtt = QString::asprintf("%02d", month);
    return QString();
}

QString CKvonDocMoney::CheckHeader()
{
    ExchangeNoteFields(kToDocument);
    const QString date = CheckDate();
    if (!date.isEmpty())
        return date;
    CFrd party(m_nKind, m_Header.m_sFNo);
    if (!m_Header.m_sFNo.isEmpty() && party.Select(m_pDatabase, kvWhereSelf, false) > 0
        && party.Text(CFrd::kIsParty) != QLatin1String("0"))
        return QString();
    return m_nKind == 0 ? QStringLiteral("收款方客户代码不对！") : QStringLiteral("付款方客户代码不对！");
}

int CKvonDocMoney::CollectLines(CSettlementLineArray& lines)
{
    CDaoDatabase* db = m_pDatabase;
    IInfoBox& box = InfoBox();
    box.AddLine(QStringLiteral("文档存盘信息："));
    int faulty = 0;
    for (int r = 0; r < m_aRows.size(); ++r) {
        const QString prefix = QStringLiteral("第%1行：").arg(r + 1);
        CSettlementLine line;
        line.m_nF = m_nKind == 0 ? 1 : -1;
        if (const std::optional<QString> amount = Cell(r, kPaidNow))
            line.m_dMy = TextToDouble(*amount);
        if (std::fabs(line.m_dMy) < kZero)
            continue;
        if (const std::optional<QString> year = Cell(r, kGoodsYear))
            line.m_sPy = year->trimmed();
        if (const std::optional<QString> number = Cell(r, kGoodsNo)) {
            QString gno = *number;
            PadNumberText(&gno, 6, false);
            line.m_sGNo = gno;
            CSettlementHeader billHeader;
            CSettlementLine bill;
            if (CSettlementLine::ReadOfGoodsBill(m_nKind, line.m_sPy, gno, billHeader, bill, db) > 0
                && billHeader.m_sFNo == m_Header.m_sFNo) {
                line.m_sPtt = bill.m_sPtt;
                line.m_sPt = bill.m_sPt;
            } else {
                if (!gno.isEmpty()) {
                    box.AddLine(prefix + QStringLiteral("货单不存在！"));
                    ++faulty;
                }
                continue;
            }
        }
        if (const std::optional<QString> code = Cell(r, kAccountCode)) {
            line.m_sKNo = *code;
            CMoneyAccount account;
            if (line.m_sKNo.isEmpty() || CMoneyAccount::Read(line.m_sKNo, account, db) <= 0) {
                if (!line.m_sKNo.isEmpty()) {
                    box.AddLine(prefix + QStringLiteral("账户不存在！"));
                    ++faulty;
                }
                continue;
            }
        }
        lines.append(line);
    }
    return faulty;
}

void CKvonDocMoney::RefuseSave(const QString& reason, bool showBox)
{
    if (!reason.isEmpty())
        InfoBox().AddLine(reason);
    InfoBox().AddLine(kSaveFailed);
    if (showBox && !reason.isEmpty())
        KvMessageBox(reason, MsgIcon::Warning);
}

bool CKvonDocMoney::StoreBill(const CSettlementHeader& header, const CSettlementLineArray& lines,
                              bool replaceStored)
{
    CDaoDatabase* db = m_pDatabase;
    CDaoTransaction tr(db, true);
    if (replaceStored) {
        CSettlementHeader::Delete(m_nKind, m_StoredHeader.m_sJNo, db);
        CSettlementLine::DeleteOfBill(m_nKind, m_StoredHeader.m_sJNo, db);
    }
    if (!header.Insert(db))
        return false;
    CSettlementLine::InsertLines(header, lines, db);
    tr.Commit();
    return true;
}

bool CKvonDocMoney::SaveDocument(bool saveAs)
{
    IInfoBox& box = InfoBox();
    // Save as stores the bill as a new one of this operator, so the stored
    // bill's author and voucher do not make it read-only.
    const bool asNew = saveAs || !m_bOpen;
    if (!asNew && UpdateReadOnly()) {
        RefuseSave(QStringLiteral("该文档是只读的，不能存盘！"), true);
        return false;
    }
    CSettlementHeader header = m_Header;
    box.Clear();
    const QString problem = CheckHeader();
    header = m_Header;
    if (saveAs)
        header.m_sOp2 = OperatorNo();
    if (!problem.isEmpty()) {
        RefuseSave(problem + QStringLiteral("\n\n不能存盘！"), true);
        return false;
    }
    // An empty number would name every generated line of the type.
    if (header.m_sJNo.isEmpty()) {
        RefuseSave(QStringLiteral("流水号不能为空！\n\n不能存盘！"), true);
        return false;
    }
    CSettlementHeader existing;
    if (existing.Load(m_nKind, header.m_sJNo, m_pDatabase) > 0
        && (asNew || header.m_sJNo != m_StoredHeader.m_sJNo)) {
        RefuseSave(kNumberTaken, true);
        return false;
    }

    CSettlementLineArray lines;
    const int faulty = CollectLines(lines);
    box.AddLine(faulty == 0 ? QStringLiteral("全部记录行正确！")
                            : QStringLiteral("一共有 %1 行记录有问题").arg(faulty));
    if (lines.isEmpty()) {
        RefuseSave(QStringLiteral("无有效记录！"), false);
        return false;
    }

    try {
        if (!StoreBill(header, lines, !asNew)) {
            RefuseSave(kNumberTaken, true);
            return false;
        }
    } catch (const CDaoException& e) {
        RefuseSave(e.message(), true);
        return false;
    }

    m_Header = header;
    m_StoredHeader = header;
    m_bOpen = 1;
    m_bReadOnly = 0;
    if (saveAs)
        m_sOperatorText = COperator::DisplayName(OperatorName(), header.m_sOp2);
    box.AddLine(QStringLiteral("有效记录：%1行").arg(lines.size()));
    QStringList& strings = QueryStrings();
    if (strings.isEmpty())
        strings.append(QString());
    strings[0] = header.m_sJNo;
    box.AddLine(QStringLiteral("存盘成功！"));
    FormServices::WriteLog(CChMDataType::kModuleId, 4 + m_nKind, QStringLiteral("操作 ") + header.m_sJNo);
    return true;
}

bool CKvonDocMoney::IsDocModified(QString& prompt)
{
    prompt.clear();
    UpdateReadOnly();
    if (!IsViewModified())
        return false;
    InfoBox().Clear();
    CSettlementLineArray valid;
    if (CollectLines(valid) > 0)
        return true;
    if (!m_bOpen && valid.isEmpty())
        return false;
    if (!CheckHeader().isEmpty() || !m_bOpen)
        return true;
    CSettlementHeader stored;
    if (stored.Load(m_nKind, m_Header.m_sJNo, m_pDatabase) > 0 && m_Header != m_StoredHeader)
        return true;
    CSettlementLineArray storedLines;
    CSettlementLine::LoadOfBill(m_nKind, m_Header.m_sJNo, storedLines, m_pDatabase);
    if (storedLines.size() != valid.size())
        return true;
    for (int i = 0; i < valid.size(); ++i) {
        CSettlementLine line = valid[i];
        // Read back, a line carries the bill's party.
        line.m_sFNo = m_Header.m_sFNo;
        if (line != storedLines[i])
            return true;
    }
    return false;
}

/*
 * Holds the filter and the selection behind a list of settlements of one type, and performs the
 * actions on its rows. The constructor unpacks five query strings into the state, the setters and
 * switches change it, Fill turns it into a CSettlementFilter and loads the headers, and WriteBack
 * packs it into the same five positions. The setters that return a bool answer true when the
 * filter changed. Changing a setting does not reload anything; the list follows at the next Fill.
 */
#include "accounts/settlement_directory.h"

#include "accounts/ch_m_data_type.h"
#include "accounts/frd.h"
#include "accounts/settlement_line.h"
#include "core/app/app_services.h"
#include "core/db/dao_database.h"
#include "core/text/number_text.h"

CSettlementDirectory::CSettlementDirectory(int type, const QStringList& strings, const CKvSession& session)
    : m_nType(type), m_pDb(session.Database()), m_session(session)
{
    // value() gives an empty text for a missing position, so a short list is accepted.
    m_sSelect = strings.value(0);
    m_sMonth = strings.value(1);
    // An empty month is every month.
    m_nMonth = m_sMonth.isEmpty() ? 0 : TextToInt(m_sMonth);
    if (m_nMonth < 0 || m_nMonth > 12)
        m_nMonth = 1;
    if (!m_sMonth.isEmpty() && m_nMonth == 0)
        m_nMonth = 1;
    m_sOperator = strings.value(2);
    m_sParty = strings.value(3);
    // The fifth string is "1" for with voucher and "2" for without; anything else leaves both
    // flags off, so they start out never both set.
    m_bWithVoucher = strings.value(4) == QLatin1String("1");
    m_bWithoutVoucher = strings.value(4) == QLatin1String("2");
    NameParty();
}

void CSettlementDirectory::NameParty()
{
    m_sPartyText.clear();
    if (m_sParty.isEmpty())
        return;
    CFrd party(m_nType, m_sParty);
    // A code that names no party is dropped, so Fill does not filter by a party whose name cannot
    // be shown.
    if (party.Select(m_pDb, kvWhereSelf, false) > 0)
        m_sPartyText = m_sParty + QLatin1Char(' ') + party.Name();
    else
        m_sParty.clear();
}

CSettlementHeaderArray CSettlementDirectory::Fill()
{
    CSettlementFilter f;
    f.month = m_sMonth;
    f.operatorNo = m_sOperator;
    f.party = m_sParty;
    f.voucher = m_bWithVoucher      ? CSettlementFilter::WithVoucher
                : m_bWithoutVoucher ? CSettlementFilter::WithoutVoucher
                                    : CSettlementFilter::AnyVoucher;
    f.sameVoucher = m_bSameVoucher;
    f.voucherMonth = m_sVoucherMonth;
    f.voucherNumber = m_sVoucherNumber;
    // The same-voucher restriction holds for one Fill only. It is already copied into f here, and
    // the next Fill goes back to the ordinary filter.
    m_bSameVoucher = false;
    CSettlementHeaderArray headers;
    CSettlementHeader::LoadList(m_nType, f, headers, m_pDb);
    return headers;
}

QStringList CSettlementDirectory::RowTexts(const CSettlementHeader& h)
{
    // The month decides whether there is a voucher: month "03" and number "12" show as "03_12",
    // and an empty month shows nothing.
    const QString voucher = h.m_sTt.isEmpty() ? QString() : h.m_sTt + QLatin1Char('_') + h.m_sCer;
    return {h.m_sJNo, h.m_sJt, h.m_sFNo, h.m_sOp2, h.m_sOp3, voucher};
}

bool CSettlementDirectory::SetMonthItem(int item)
{
    if (item < 0 || item > 12 || item == m_nMonth)
        return false;
    m_nMonth = item;
    // Item 0 is every month and is kept as an empty text; the others get two digits, so 3 becomes
    // "03".
    m_sMonth = item == 0 ? QString() : QString::asprintf("%02d", item);
    return true;
}

bool CSettlementDirectory::SetOperatorItem(const QString& text)
{
    // The first three characters of the item are the operator number; whatever follows does not
    // count.
    const QString number = text.left(3);
    if (number == m_sOperator)
        return false;
    m_sOperator = number;
    return true;
}

bool CSettlementDirectory::SetParty(const QString& code)
{
    if (code == m_sParty)
        return false;
    m_sParty = code;
    NameParty();
    return true;
}

void CSettlementDirectory::SwitchWithVoucher()
{
    m_bWithVoucher = !m_bWithVoucher;
    // Switching one flag on switches the other off. Switching it off leaves the other alone, so
    // both can be off, which Fill takes as any voucher.
    if (m_bWithVoucher)
        m_bWithoutVoucher = false;
}

void CSettlementDirectory::SwitchWithoutVoucher()
{
    m_bWithoutVoucher = !m_bWithoutVoucher;
    if (m_bWithoutVoucher)
        m_bWithVoucher = false;
}

bool CSettlementDirectory::ShowSameVoucher(const QString& number)
{
    CSettlementHeader h;
    if (h.Load(m_nType, number, m_pDb) <= 0)
        return false;
    // This only arms the restriction with the voucher of the given settlement; Fill has to run
    // afterwards to show the result.
    m_bSameVoucher = true;
    m_sVoucherMonth = h.m_sTt;
    m_sVoucherNumber = h.m_sCer;
    m_sSelect = number;
    return true;
}

bool CSettlementDirectory::CanChange(const QString& number) const
{
    // Settlements of type 7 and above cannot be changed from here, whoever entered them.
    if (m_nType >= 7)
        return false;
    CSettlementHeader h;
    // The header is read afresh, so the answer rests on the stored state: the settlement must
    // exist, carry the session's operator in m_sOp2 and have no voucher month yet.
    return h.Load(m_nType, number, m_pDb) > 0 && h.m_sOp2 == m_session.OperatorNo() && h.m_sTt.isEmpty();
}

bool CSettlementDirectory::Choose(const QString& number)
{
    CSettlementHeader h;
    if (h.Load(m_nType, number, m_pDb) <= 0)
        return false;
    // Assigned only after a successful load, so a failed choice keeps the earlier one.
    m_Chosen = h;
    m_sSelect = number;
    return true;
}

CSettlementDirectory::DeleteResult CSettlementDirectory::Delete(const QList<QPair<int, QString>>& selected)
{
    DeleteResult r;
    r.refused = QStringLiteral("下列单据不能删除：\n");
    r.log = QStringLiteral("删除：");
    for (const auto& [position, number] : selected) {
        if (CanChange(number) && !number.trimmed().isEmpty()) {
            // Header and lines go in one transaction per settlement, so no lines are left without
            // their header, and settlements already deleted stay deleted.
            CDaoTransaction tr(m_pDb, true);
            CSettlementHeader::Delete(m_nType, number, m_pDb);
            CSettlementLine::DeleteOfBill(m_nType, number, m_pDb);
            tr.Commit();
            ++r.deleted;
            r.log += number + QLatin1Char(' ');
        } else {
            // With positions counting up from 0, position minus deletions is the number refused so
            // far, and a new line starts before every seventh. If position 0 was deleted, position
            // 1 gives 1 - 1 = 0 and opens the first line.
            if ((position - r.deleted) % 7 == 0)
                r.refused += QStringLiteral("\n\t");
            r.refused += QStringLiteral("  ") + number;
        }
    }
    // Nothing was refused, so the heading goes as well; an empty text tells the caller there is
    // nothing to report.
    if (r.deleted == selected.size())
        r.refused.clear();
    // Each settlement type has its own log operation, starting at 4 for type 0.
    if (r.deleted > 0)
        AppServices::WriteLog(CChMDataType::kModuleId, 4 + m_nType, r.log);
    return r;
}

void CSettlementDirectory::WriteBack(QStringList& strings) const
{
    // The list may come in shorter than the five positions written below.
    while (strings.size() < 5)
        strings.append(QString());
    // A settlement taken with Choose goes before the mere selection. The order of the five must
    // match what the constructor reads.
    strings[0] = m_Chosen.m_sJNo.isEmpty() ? m_sSelect : m_Chosen.m_sJNo;
    strings[1] = m_sMonth;
    strings[2] = m_sOperator;
    strings[3] = m_sParty;
    strings[4] = m_bWithVoucher ? QStringLiteral("1") : m_bWithoutVoucher ? QStringLiteral("2") : QStringLiteral("0");
}

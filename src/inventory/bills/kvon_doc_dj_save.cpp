// What the goods bill document gives the save: the stored bill, the header
// to store and the store calls.
#include "inventory/bills/kvon_doc_dj.h"

#include "core/app/kv_session.h"
#include "core/session/operator.h"

bool CKvonDocDj::IsStored(const QString& number)
{
    return CGoodsBillHeader::IsStored(StoredType(), number, m_pDatabase);
}

QString CKvonDocDj::FreeNumber(bool firstFree)
{
    return firstFree ? CGoodsBillHeader::GetFreeSerialNo(StoredType(), m_pDatabase)
                     : CGoodsBillHeader::GetNewSerialNo(StoredType(), m_pDatabase);
}

QByteArray CKvonDocDj::StoredMark(const QString& number)
{
    return CGoodsBillHeader::ChangeMark(StoredType(), number, m_pDatabase);
}

void CKvonDocDj::TakeHeaderToSave(bool saveAs)
{
    // Save as stores the bill as a new one, made by this operator and not
    // yet confirmed; the document takes that on only when it is stored.
    m_savingHeader = m_Header;
    if (saveAs) {
        m_savingHeader.m_sOp0 = KvSession::OperatorNo();
        m_savingHeader.m_sOp1.clear();
    }
}

void CKvonDocDj::DeleteStored()
{
    CDaoDatabase* db = m_pDatabase;
    const int type = StoredType();
    const CGoodsBillHeader& old = m_StoredHeader;
    CGoodsBillHeader::Delete(type, old.m_sGNo, db);
    CGoodsBillLine::DeleteLines(type, old.m_sGNo, db);
    old.DeleteSettlementLine(KvSession::DataYear(), db);
}

bool CKvonDocDj::InsertSaving()
{
    CDaoDatabase* db = m_pDatabase;
    if (!m_savingHeader.Insert(db))
        return false;
    CGoodsBillLine::InsertLines(m_savingHeader, m_savingLines, db);
    m_savingHeader.CreateSettlementLine(KvSession::DataYear(), db);
    return true;
}

void CKvonDocDj::OnSaved(bool saveAs)
{
    m_Header = m_savingHeader;
    m_StoredHeader = m_savingHeader;
    if (saveAs) {
        m_sBillerText = COperator::DisplayName(KvSession::OperatorName(), m_savingHeader.m_sOp0);
        m_sKeeperText.clear();
    }
}

CKvBillDoc::LogKind CKvonDocDj::SaveLog() const
{
    return {GoodsBill::kModuleId, GoodsBill::LogOperation(m_nKind)};
}

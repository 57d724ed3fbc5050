// What the goods bill document gives the save: the stored bill, the header
// to store and the store calls.
#include "inventory/bills/kvon_doc_dj.h"

#include "core/session/operator.h"

bool CKvonDocDj::IsStored(const QString& number)
{
    return CGoodsBillHeader::IsStored(StoredType(), number, Database());
}

QString CKvonDocDj::FreeNumber(bool firstFree)
{
    return firstFree ? CGoodsBillHeader::GetFreeSerialNo(StoredType(), Database())
                     : CGoodsBillHeader::GetNewSerialNo(StoredType(), Database());
}

QByteArray CKvonDocDj::StoredMark(const QString& number)
{
    return CGoodsBillHeader::ChangeMark(StoredType(), number, Database());
}

void CKvonDocDj::TakeHeaderToSave(bool saveAs)
{
    // Save as stores the bill as a new one, made by this operator and not
    // yet confirmed; the document takes that on only when it is stored.
    m_savingHeader = m_Header;
    if (saveAs) {
        m_savingHeader.m_sOp0 = Session().OperatorNo();
        m_savingHeader.m_sOp1.clear();
    }
}

void CKvonDocDj::DeleteStored()
{
    CDaoDatabase* db = Database();
    const int type = StoredType();
    const CGoodsBillHeader& old = m_StoredHeader;
    CGoodsBillHeader::Delete(type, old.m_sGNo, db);
    CGoodsBillLine::DeleteLines(type, old.m_sGNo, db);
    old.DeleteSettlementLine(Session().DataYear(), db);
}

bool CKvonDocDj::InsertSaving()
{
    CDaoDatabase* db = Database();
    if (!m_savingHeader.Insert(db))
        return false;
    CGoodsBillLine::InsertLines(m_savingHeader, m_savingLines, db);
    m_savingHeader.CreateSettlementLine(Session().DataYear(), db);
    return true;
}

void CKvonDocDj::OnSaved(bool saveAs)
{
    m_Header = m_savingHeader;
    m_StoredHeader = m_savingHeader;
    if (saveAs) {
        m_sBillerText = COperator::DisplayName(Session().OperatorName(), m_savingHeader.m_sOp0);
        m_sKeeperText.clear();
    }
}

CKvBillDoc::LogKind CKvonDocDj::SaveLog() const
{
    return {GoodsBill::kModuleId, GoodsBill::LogOperation(m_nKind)};
}

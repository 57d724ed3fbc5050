/*
 * Holds the save dialog's fields and checks them against the tables bbInfo7 and bbInfo. Init fills
 * the fields according to the mode, the dialog edits them and Check validates them. The change
 * modes then go on to ApplyChange, while for the other modes MotherEntry and SubEntry give the
 * rows to be saved. Init must run before Check, because it records the proposed number that
 * CheckNumberFree lets through.
 */
#include "report/engine/bb_save_form.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/text/number_text.h"
#include "report/engine/bb_catalog_entry.h"

#include <QStringList>

namespace {

// The direct children of parent among a report's sub-numbers: their last
// level's value and name.
struct Child
{
    // Kept as a number so that 10 ranks above 9, which text order would reverse.
    qint64 value;
    QString name;
};

QList<Child> Children(CDaoDatabase* db, int nNo, const QString& parent)
{
    QList<Child> out;
    CDaoStatement st(db, QStringLiteral("SELECT sSubNo, sNa FROM bbInfo7 WHERE nNo = ? AND sSubNo <> ''"));
    st.Bind({nNo});
    // The separator belongs to the prefix, so parent "1" doesn't match "10\2". With prefix "1\",
    // "1\3" leaves "3" and is kept, while "1\3\2" leaves "3\2" and is dropped as a deeper level.
    const QString prefix = parent.isEmpty() ? QString() : parent + u'\\';
    while (st.Step()) {
        const QString sub = st.ColumnText(0).trimmed();
        if (!sub.startsWith(prefix))
            continue;
        const QString last = sub.mid(prefix.size());
        if (last.isEmpty() || last.contains(u'\\'))
            continue;
        out.append({last.toLongLong(), st.ColumnText(1).trimmed()});
    }
    return out;
}

} // namespace

CBbSaveForm::CBbSaveForm(int mode, int nNo, const QString& sSubNo, CDaoDatabase* db)
    : m_mode(mode), m_nNo(nNo), m_sSubNo(QString(sSubNo).replace(u'/', u'\\')), m_db(db)
{
}

QString CBbSaveForm::Caption() const
{
    // The order follows enum Mode, whose value is the index; a mode outside the list gives an
    // empty caption.
    static const QStringList captions{QStringLiteral("保存母表"), QStringLiteral("新增母、子表"),
                                      QStringLiteral("新增子表"), QStringLiteral("修改母表"),
                                      QStringLiteral("修改子表")};
    return captions.value(m_mode);
}

QString CBbSaveForm::NextSubNo(CDaoDatabase* db, int nNo, const QString& parent, QString* greatestName)
{
    // Starting from 0 makes the first child 1. Gaps are not refilled: children 1, 2 and 5 give 6.
    // The name is chosen on its own by text order and may belong to another child than the
    // greatest number.
    qint64 greatest = 0;
    QString name;
    for (const Child& child : Children(db, nNo, parent)) {
        greatest = qMax(greatest, child.value);
        if (child.name > name)
            name = child.name;
    }
    if (greatestName)
        *greatestName = name;
    const QString level = QString::number(greatest + 1);
    return parent.isEmpty() ? level : parent + u'\\' + level;
}

bool CBbSaveForm::IsSubNoText(const QString& subNo)
{
    return !subNo.isEmpty() && IsClassCodeText(subNo, -1, u'\\');
}

bool CBbSaveForm::LoadRow(int nNo, const QString& sSubNo, CBbCatalogRow* row) const
{
    CDaoStatement st(m_db, QStringLiteral("SELECT sNa, srptNo FROM bbInfo7 WHERE nNo = ? AND sSubNo = ?"));
    st.Bind({nNo, sSubNo});
    // Without a matching row, *row keeps its former content.
    if (!st.Step())
        return false;
    *row = {nNo, sSubNo, st.ColumnText(0).trimmed(), st.ColumnText(1).trimmed()};
    return true;
}

void CBbSaveForm::Init()
{
    motherNo = QString::number(m_nNo);
    // An empty catalogue gives 1, as IFNULL turns the missing maximum into 0.
    if (m_mode == SaveMother || m_mode == NewWithSubTable) {
        m_proposedNo = int(DaoSelectLong(m_db, QStringLiteral("SELECT 1 + IFNULL(MAX(nNo), 0) FROM bbInfo7")));
        motherNo = QString::number(m_proposedNo);
    }
    if (m_mode == NewWithSubTable || m_mode == NewSubTable) {
        subName = QStringLiteral("月");
        QString greatestName;
        subNo = NextSubNo(m_db, m_nNo, m_sSubNo, &greatestName);
        // The default name gives way to the greatest sibling name only when a sub-table is added
        // to an existing report.
        if (m_mode == NewSubTable && !greatestName.isEmpty())
            subName = greatestName;
    }
    CBbCatalogRow row;
    if (LoadRow(m_nNo, QString(), &row)) {
        motherName = row.sNa;
        motherReportNo = row.srptNo;
    }
    if (m_mode == ChangeSubTable && LoadRow(m_nNo, m_sSubNo, &row)) {
        subNo = row.sSubNo;
        subName = row.sNa;
        subReportNo = row.srptNo;
    }
}

// Returns false in every case, so Check can show the message, set the focus and leave in one
// statement.
bool CBbSaveForm::Refuse(const QString& message, int control, int* focus) const
{
    KvMessageBox(message, MsgIcon::Error);
    if (focus)
        *focus = control;
    return false;
}

bool CBbSaveForm::IsNumberTaken(int number) const
{
    return DaoSelectLong(m_db, QStringLiteral("SELECT COUNT(*) FROM bbInfo WHERE nNo = ?"), {number}) > 0;
}

bool CBbSaveForm::IsProposed(int number) const
{
    // The first test keeps 0, which stands for no proposal, from matching a number of 0.
    return m_proposedNo > 0 && number == m_proposedNo;
}

int CBbSaveForm::NextFreeNumber() const
{
    // The outer MAX compares two values. Each IFNULL keeps an empty table from turning the result
    // into NULL: greatest numbers 7 and 9 give 10.
    return int(DaoSelectLong(m_db, QStringLiteral("SELECT 1 + MAX(IFNULL((SELECT MAX(nNo) FROM bbInfo7), 0), "
                                                  "IFNULL((SELECT MAX(nNo) FROM bbInfo), 0))")));
}

bool CBbSaveForm::CheckNumberFree() const
{
    if (m_mode != SaveMother && m_mode != NewWithSubTable)
        return true;
    const int number = MotherEntry().nNo;
    // The proposed number passes even if a report has taken it since Init.
    if (IsProposed(number) || !IsNumberTaken(number))
        return true;
    KvMessageBox(NumberTakenMessage(), MsgIcon::Error);
    return false;
}

bool CBbSaveForm::Check(int* focus)
{
    const int number = motherNo.trimmed().toInt();
    if (MotherEnabled()) {
        if (motherNo.trimmed().isEmpty())
            return Refuse(QStringLiteral("母表号不能为空！"), MotherNo, focus);
        // toInt gives 0 for text that is no number or is too large, so such input is refused here
        // too.
        if (number <= 0)
            return Refuse(QStringLiteral("母表号应为大于 0 的数！"), MotherNo, focus);
        if (motherName.trimmed().isEmpty())
            return Refuse(QStringLiteral("母表名不能为空！"), MotherName, focus);
    }
    if (SubEnabled()) {
        if (subNo.isEmpty())
            return Refuse(QStringLiteral("子表号不能为空！"), SubNo, focus);
        if (!IsSubNoText(subNo))
            return Refuse(QStringLiteral("子表号不正确！"), SubNo, focus);
        // "3\2\1" needs a stored "3\2"; a first-level number such as "3" has no separator, giving
        // -1, and skips the parent check.
        const qsizetype cut = subNo.lastIndexOf(u'\\');
        CBbCatalogRow parent;
        if (cut > 0 && !LoadRow(number, subNo.left(cut), &parent))
            return Refuse(QStringLiteral("该子表无父级！"), SubNo, focus);
        // A new sub-table never takes over a stored one, as a rename never
        // does.
        CBbCatalogRow taken;
        if (m_mode == NewSubTable && LoadRow(number, subNo, &taken))
            return Refuse(QStringLiteral("该子表已存在！"), SubNo, focus);
    }
    if (!CheckNumberFree()) {
        if (focus)
            *focus = MotherNo;
        return false;
    }
    // Writing comes last, after every check has passed.
    if (m_mode == ChangeMother || m_mode == ChangeSubTable)
        return ApplyChange(focus);
    return true;
}

bool CBbSaveForm::ApplyChange(int* focus) const
{
    const bool mother = m_mode == ChangeMother;
    const QString oldSub = mother ? QString() : m_sSubNo;
    // The old entry is keyed by the constructor's numbers and the new one by the edited fields, so
    // a changed number is a move from one key to the other.
    CBbCatalogEntry old(m_nNo, oldSub, QString(), QString());
    old.Load(m_nNo, oldSub, m_db);
    const CBbCatalogRow row = mother ? MotherEntry() : SubEntry();
    CBbCatalogEntry changed(row.nNo, row.sSubNo, row.sNa, row.srptNo);
    if (changed.ApplyChange(old, m_db))
        return true;
    if (focus)
        *focus = mother ? MotherNo : SubNo;
    return false;
}

CBbCatalogRow CBbSaveForm::MotherEntry() const
{
    return {motherNo.trimmed().toInt(), QString(), motherName, motherReportNo};
}

CBbCatalogRow CBbSaveForm::SubEntry() const
{
    // A sub-table takes its report number from the mother's field, even in the modes where that
    // field can't be edited.
    return {motherNo.trimmed().toInt(), subNo, subName, subReportNo};
}

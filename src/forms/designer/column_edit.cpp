/*
 * Turns a form column into the texts, selections and ranges of a properties dialog, and turns the
 * edited values back into a column. Init must run first, because it records the column's place and
 * the limits that Check tests against; SetNumber, LeaveLess and LeaveMore adjust that state while
 * the dialog is open. Check works on a copy of the column and changes the layout only after the
 * last test has passed, then keeps the heading cells in step with the column's place.
 */
#include "forms/designer/column_edit.h"

#include "core/text/gbk.h"
#include "forms/designer/column_texts.h"
#include "forms/designer/heading_cells.h"
#include "forms/form_template.h"
#include "forms/kv_doc.h"

namespace {
// The whole trimmed text must be an integer; empty or malformed text fails. *value is written even
// on failure, so callers use it only after true.
bool ReadInRange(const QString& text, int low, int high, int* value)
{
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok && *value >= low && *value <= high;
}

// Leading white space is kept.
QString RightTrimmed(const QString& s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// The default layout's column for one with an id: the one at the same place
// when it has that id, else the first with the id.
const CFormColumn* DefaultColumn(const CFormTemplate& defaults, int position, int id)
{
    if (position < defaults.m_aColumns.size() && defaults.m_aColumns[position].Id() == id)
        return &defaults.m_aColumns[position];
    for (const CFormColumn& c : defaults.m_aColumns)
        if (c.Id() == id)
            return &c;
    return nullptr;
}
} // namespace

void CColumnEdit::Init(CKvDoc* doc, const CFormTemplate& t, bool isNew, int position)
{
    m_bNew = isNew;
    m_nPosition = position;
    const int count = int(t.m_aColumns.size());
    m_posMin = 1;
    m_posMax = isNew ? count + 1 : count;
    // The inner qMax keeps the bounds in order for an existing column in an empty layout, where
    // m_posMax is 0. A new column at place 2 among five gets the range 1 to 6 and shows 3.
    m_sPosition = QString::number(qBound(m_posMin, position + 1, qMax(m_posMin, m_posMax)));

    const bool has = position >= 0 && position < count;
    CFormColumn column = has ? t.m_aColumns[position] : CFormColumn();

    m_displayMax = m_editMax = 60;
    if (!isNew && has && column.Id() != 0 && doc) {
        CFormTemplate defaults = t;
        // Without clearing, DefaultColumn could find the layout's own columns and take their
        // present widths as the limits.
        defaults.m_aColumns.clear();
        doc->SetDefaultColumns(defaults);
        if (const CFormColumn* d = DefaultColumn(defaults, position, column.Id())) {
            // At least 1, since Check accepts widths from 1 upward and a lower maximum would
            // refuse them all.
            m_displayMax = qMax(1, d->DisplayWidth());
            m_editMax = qMax(1, d->EditWidth());
        }
    }
    m_lessMin = m_moreMin = 0;
    m_lessMax = m_moreMax = 4;

    QString type, align;
    int kind = 0, scale = 0, total = 0;
    column.ParseSpec(&m_sName, &type, &align, &kind, &m_sFormula, &scale, &total);
    if (isNew) {
        type = QStringLiteral("NUMBER");
        align = QStringLiteral("RIGHT");
        kind = 1;
    }
    m_bFixed = !isNew && kind == CFormColumn::KindFixed;
    if (m_bFixed) {
        m_kindItems = {CColumnTexts::KindName(0)};
        m_nKind = 0;
    } else {
        m_kindItems = {CColumnTexts::KindName(1), CColumnTexts::KindName(2)};
        // The list starts at kind 1, so the selection is kind - 1; Check adds the 1 back.
        m_nKind = qBound(0, kind - 1, 1);
    }
    // Scales -6 to 6 map to selections 0 to 12, and anything outside falls back to 6, which is
    // scale 0. A scale of -2 is selection 4, and Check turns it back with 4 - 6.
    m_nScale = scale + 6 >= 0 && scale + 6 < 13 ? scale + 6 : 6;
    m_nTotal = qBound(0, total, 2);
    m_bNumber = type.startsWith(QLatin1String("NUMBER"));
    m_nAlign = align == QLatin1String("RIGHT") ? AlignRight : align == QLatin1String("MID") ? AlignMid : AlignLeft;

    if (isNew) {
        m_sDisplay = m_sEdit = QStringLiteral("10");
        m_sLess = m_sMore = QStringLiteral("2");
    } else {
        m_sDisplay = QString::number(column.DisplayWidth());
        m_sEdit = QString::number(column.EditWidth());
        m_sLess = QString::number(column.nLess);
        m_sMore = QString::number(column.nMore);
    }
}

void CColumnEdit::SetNumber(bool number)
{
    if (number && !m_bNumber)
        m_nTotal = 0;
    m_bNumber = number;
}

// Raises the most decimals when they fall below the least: with 3 and 2 entered, m_moreMin becomes
// 3 and the most becomes "3". Text that is not a number counts as 0.
void CColumnEdit::LeaveLess()
{
    const int less = m_sLess.trimmed().toInt();
    m_moreMin = qBound(0, less, 4);
    if (m_sMore.trimmed().toInt() < less)
        m_sMore = QString::number(less);
}

// Only the limit moves here. A least value above it stays in the edit, and Check refuses it.
void CColumnEdit::LeaveMore()
{
    m_lessMax = qBound(0, m_sMore.trimmed().toInt(), 4);
}

// The first failed test ends the check and names the control concerned. The layout is then
// unchanged, though m_sName has already lost its trailing white space.
CDesignerCheck CColumnEdit::Check(CFormTemplate& t)
{
    m_sName = RightTrimmed(m_sName);
    if (m_sName.isEmpty())
        return CDesignerCheck::Fail(QStringLiteral("栏名不能为空，重输！"), IdName);
    // "/" separates the parts of the stored column description.
    if (m_sName.contains(QLatin1Char('/')))
        return CDesignerCheck::Fail(QStringLiteral("栏名称中不能含有“/”，重输！"), IdName);

    int position = 0, display = 0, edit = 0, less = 0, more = 0;
    if (!ReadInRange(m_sPosition, m_posMin, m_posMax, &position))
        return CDesignerCheck::Fail(QStringLiteral("栏顺序号超界！"), IdPosition);
    if (!ReadInRange(m_sDisplay, 1, m_displayMax, &display))
        return CDesignerCheck::Fail(QStringLiteral("显示宽度超界！"), IdDisplay);
    if (!ReadInRange(m_sEdit, 1, m_editMax, &edit))
        return CDesignerCheck::Fail(QStringLiteral("编辑宽度超界！"), IdEdit);
    if (!ReadInRange(m_sLess, m_lessMin, m_lessMax, &less))
        return CDesignerCheck::Fail(QStringLiteral("至少保留小数位数不合适！"), IdLess);
    // The direct comparison is needed because m_moreMin follows the least decimals only when
    // LeaveLess has run.
    if (!ReadInRange(m_sMore, m_moreMin, m_moreMax, &more) || more < less)
        return CDesignerCheck::Fail(QStringLiteral("最多保留小数位数不合适！"), IdMore);
    if (m_nKind < 0 || m_nKind >= m_kindItems.size())
        return CDesignerCheck::Fail(QStringLiteral("未选择栏类型！"), IdKind);
    if (m_nScale < 0 || m_nScale >= 13)
        return CDesignerCheck::Fail(QStringLiteral("未选择放缩因子！"), IdScale);

    const bool has = m_nPosition >= 0 && m_nPosition < t.m_aColumns.size();
    // Starting from the stored column keeps the fields that the dialog does not set.
    CFormColumn column = has ? t.m_aColumns[m_nPosition] : CFormColumn();
    // Both widths share one number: display 12 and edit 8 give 1208.
    column.nFact = display * 100 + edit;
    column.nLess = less;
    column.nMore = more;

    QString oldName, type, oldAlign, oldFormula;
    int kind = 0, oldScale = 0, oldTotal = 0;
    column.ParseSpec(&oldName, &type, &oldAlign, &kind, &oldFormula, &oldScale, &oldTotal);
    int total = m_nTotal < 0 ? 0 : m_nTotal;
    // An existing column of another kind keeps the kind and value type just parsed from it,
    // whatever the dialog's selections say.
    if (m_bNew || kind == CFormColumn::KindFormula || kind == CFormColumn::KindComputed) {
        kind = m_nKind + 1;
        type = m_bNumber ? QStringLiteral("NUMBER") : QStringLiteral("MDBSTRING");
        if (!m_bNumber)
            total = 0;
    }
    // A formula total needs a computed column; lower kinds get a plain sum instead.
    if (total == CFormColumn::TotalFormula && kind < CFormColumn::KindComputed)
        total = CFormColumn::TotalSum;
    static const char* const aligns[] = {"LEFT", "MID", "RIGHT"};
    const QString align = QLatin1String(aligns[qBound(0, m_nAlign, 2)]);

    // The copy may come from the selected column, so its nType is replaced to keep that column's
    // id out of the new one.
    if (m_bNew)
        column.nType = 100;
    column.SetSpec(m_sName, type, align, kind, m_sFormula, m_nScale - 6, total);
    // Measured after SetSpec so that the limit applies to the text being stored. This is the last
    // test before the layout changes.
    if (Gbk::Width(column.sFormula) > CFormTemplate::kSpecWidth)
        return CDesignerCheck::Fail(QStringLiteral("公式长度超界！"), IdFormula);

    int place = qBound(0, m_nPosition, int(t.m_aColumns.size()));
    if (m_bNew) {
        t.m_aColumns.insert(place, column);
        // The column is already in the list here, so ShownIndex is asked about its actual place.
        CHeadingCells::InsertColumn(t, CHeadingCells::ShownIndex(t, place), column.Name());
    } else if (has) {
        t.m_aColumns[place] = column;
    } else {
        t.m_aColumns.append(column), place = int(t.m_aColumns.size()) - 1;
    }

    // The entered position counts from 1. A new column goes in at the selected place first and is
    // then moved: entered as 6 with place 2 among five, it lands at 2 and moves to 5.
    const int target = qBound(0, position - 1, int(t.m_aColumns.size()) - 1);
    if (target != place) {
        // A shown column takes its heading words along.
        const bool shown = column.IsShown();
        // The words must be taken out before the move, while ShownIndex still gives the old place,
        // and put back after it, when the index for target is right.
        const QList<CFormTopWord> own =
            shown ? CHeadingCells::RemoveColumn(t, CHeadingCells::ShownIndex(t, place)) : QList<CFormTopWord>();
        t.m_aColumns.move(place, target);
        if (shown)
            CHeadingCells::InsertColumn(t, CHeadingCells::ShownIndex(t, target), column.Name(), own);
    }
    m_nFinal = target + 1;
    return {};
}

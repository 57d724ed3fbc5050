/*
 * Backs the heading word dialog by turning one heading word of a layout into editable texts and
 * back again. Init fills the texts and the column and row limits, and Check reads the texts
 * against those limits, so Init must have succeeded first. The layout is changed only at the end
 * of Check, after the last test has passed.
 */
#include "forms/designer/top_word_edit.h"

#include "core/app/message_sink.h"
#include "forms/designer/heading_cells.h"
#include "forms/form_template.h"

namespace {
// Spaces around the number are ignored. With high 5, " 3 " passes while "0", "6" and "2a" fail;
// value is overwritten even on failure.
bool ReadInRange(const QString& text, int high, int* value)
{
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok && *value >= 1 && *value <= high;
}
} // namespace

bool CTopWordEdit::Init(const CFormTemplate& t, bool isNew, int index)
{
    m_bNew = isNew;
    m_nIndex = index;
    // At least one column and one row are allowed, so a layout without heading rows still accepts
    // row 1.
    m_colMax = qMax(1, CHeadingCells::ShownColumnCount(t));
    m_rowMax = qMax(1, t.nTopNum);
    if (isNew) {
        int col = 0, row = 0;
        if (!CHeadingCells::FirstUncovered(t, &col, &row)) {
            KvMessageBox(QStringLiteral("栏头单元块已被定义完毕！"));
            return false;
        }
        m_sWords.clear();
        // A new word starts as a one-cell block, with both corners on the first uncovered cell.
        m_sCol1 = m_sCol2 = QString::number(col);
        m_sRow1 = m_sRow2 = QString::number(row);
        return true;
    }
    const CFormTopWord& w = t.m_aTopWords.at(index);
    m_sWords = w.sWords;
    m_sCol1 = QString::number(w.nCol1);
    m_sRow1 = QString::number(w.nRow1);
    m_sCol2 = QString::number(w.nCol2);
    m_sRow2 = QString::number(w.nRow2);
    return true;
}

CDesignerCheck CTopWordEdit::Check(CFormTemplate& t)
{
    CFormTopWord w;
    if (!ReadInRange(m_sCol1, m_colMax, &w.nCol1))
        return CDesignerCheck::Fail(QStringLiteral("左上角栏坐标超界！"), IdCol1);
    if (!ReadInRange(m_sRow1, m_rowMax, &w.nRow1))
        return CDesignerCheck::Fail(QStringLiteral("左上角行坐标超界！"), IdRow1);
    if (!ReadInRange(m_sCol2, m_colMax, &w.nCol2))
        return CDesignerCheck::Fail(QStringLiteral("右下角栏坐标超界！"), IdCol2);
    if (!ReadInRange(m_sRow2, m_rowMax, &w.nRow2))
        return CDesignerCheck::Fail(QStringLiteral("右下角行坐标超界！"), IdRow2);

    // Only trailing white space goes, so leading spaces stay part of the word. The member itself
    // is shortened, even when a later test fails.
    int n = m_sWords.size();
    while (n > 0 && m_sWords.at(n - 1).isSpace())
        --n;
    m_sWords.truncate(n);
    w.sWords = m_sWords;
    // An unchanged word is accepted before the block tests, so pressing OK on it succeeds whatever
    // those would say.
    if (!m_bNew && t.m_aTopWords.at(m_nIndex) == w)
        return {};

    if (w.nCol2 < w.nCol1 || w.nRow2 < w.nRow1)
        return CDesignerCheck::Fail(QStringLiteral("单元块定义不合适！"));
    if (w.sWords.isEmpty())
        return CDesignerCheck::Fail(QStringLiteral("栏名不能为空！"));
    // An edited word passes its own index because its old block is still in the layout; a new word
    // has no index and passes -1.
    if (CHeadingCells::Overlaps(t, w, m_bNew ? -1 : m_nIndex))
        return CDesignerCheck::Fail(QStringLiteral("当前定义的单元块与已定义的重叠！"));

    if (m_bNew)
        t.m_aTopWords.append(w);
    else
        t.m_aTopWords[m_nIndex] = w;
    return {};
}

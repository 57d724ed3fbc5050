#pragma once

#include "forms/designer/designer_check.h"

#include <QString>

class CFormTemplate;

// The values and rules of the heading word dialog ("修改栏名、栏头单元块坐标").
class CTopWordEdit
{
public:
    enum Control { IdWords = 1028, IdCol1 = 1029, IdRow1 = 1031, IdCol2 = 1033, IdRow2 = 1035 };

    // False, after "栏头单元块已被定义完毕！", when a new word has no free
    // cell left: the dialog closes as cancelled.
    bool Init(const CFormTemplate& t, bool isNew, int index);
    // The input check of OK; on success the layout holds the word.
    CDesignerCheck Check(CFormTemplate& t);

    bool RowsEnabled() const { return m_rowMax > 1; }

    QString m_sWords, m_sCol1, m_sRow1, m_sCol2, m_sRow2;
    int m_colMax = 1, m_rowMax = 1;

private:
    bool m_bNew = true;
    int m_nIndex = -1;
};

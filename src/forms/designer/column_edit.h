#pragma once

#include "forms/designer/designer_check.h"

#include <QString>
#include <QStringList>

class CFormTemplate;
class CKvDoc;

// The values and rules of the column properties dialog ("栏属性修改"). The
// dialog copies its controls into the public members and back; Init sets
// them up for a new or an existing column, Check validates them and, when
// they pass, writes the column into the layout.
class CColumnEdit
{
public:
    enum Control {
        IdPosition = 1010,
        IdName = 1014,
        IdFormula = 1018,
        IdKind = 1019,
        IdDisplay = 1020,
        IdEdit = 1022,
        IdLess = 1024,
        IdMore = 1026,
        IdScale = 1028,
        IdTotal = 1030,
    };
    enum Align { AlignLeft = 0, AlignMid = 1, AlignRight = 2 };

    // position: the selected column's place (0 when none is selected, for
    // a new column).
    void Init(CKvDoc* doc, const CFormTemplate& t, bool isNew, int position);
    // Choosing "数值" or "文字"; choosing "数值" anew resets the total box.
    void SetNumber(bool number);
    // Leaving the least or the most decimals edit adjusts the other's range.
    void LeaveLess();
    void LeaveMore();
    // The input check of OK; on success the layout holds the column at its
    // final place and FinalPosition() is that place + 1.
    CDesignerCheck Check(CFormTemplate& t);
    int FinalPosition() const { return m_nFinal; }

    bool IsNew() const { return m_bNew; }
    // A fixed column keeps its kind and value type.
    bool IsFixed() const { return m_bFixed; }
    // The value-dependent controls are off for a text column.
    bool DecimalsEnabled() const { return m_bNumber; }

    // Control values.
    QString m_sPosition, m_sName, m_sFormula, m_sDisplay, m_sEdit, m_sLess, m_sMore;
    QStringList m_kindItems;
    int m_nKind = -1;  // selection in m_kindItems
    int m_nScale = -1; // selection in the scale names
    int m_nTotal = -1; // selection in the total names
    bool m_bNumber = true;
    int m_nAlign = AlignLeft;

    // Spin ranges.
    int m_posMin = 1, m_posMax = 1;
    int m_displayMax = 60, m_editMax = 60;
    int m_lessMin = 0, m_lessMax = 4, m_moreMin = 0, m_moreMax = 4;

private:
    bool m_bNew = false;
    bool m_bFixed = false;
    int m_nPosition = 0;
    int m_nFinal = 0;
};

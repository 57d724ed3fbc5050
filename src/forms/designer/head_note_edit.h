#pragma once

#include "forms/designer/designer_check.h"

#include <QString>

class CFormTemplate;
class CKvDoc;

// The values and rules of the note field dialog ("表头表尾属性修改").
class CHeadNoteEdit
{
public:
    enum Control {
        IdRow = 1039,
        IdPosition = 1041,
        IdPositionSpin = 1042,
        IdLength = 1045,
        IdNote = 1047,
        IdWords = 1048,
    };
    static constexpr int kRowMax = 15;
    static constexpr int kPositionMax = 100;

    void Init(CKvDoc* doc, const CFormTemplate& t, bool isNew, int index);
    // The input check of OK; on success the layout holds the field.
    CDesignerCheck Check(CFormTemplate& t);

    // A system field keeps its prompt and content.
    bool TextsEnabled() const { return !m_bSystem; }
    // Only a system field's edit length can be changed.
    bool LengthEnabled() const { return m_bSystem; }

    QString m_sNote, m_sWords, m_sRow, m_sPosition, m_sLength;
    bool m_bTail = false;
    bool m_bUse = true;
    int m_lengthMin = 0, m_lengthMax = 10;

private:
    bool m_bNew = true;
    bool m_bSystem = false;
    int m_nIndex = -1;
};

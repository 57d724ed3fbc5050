#pragma once

#include "forms/form_column_model.h"
#include "forms/kv_doc.h"

#include <QString>
#include <QStringList>

// The plain form document, with its columns laid out by the test: one shown
// column per value type, every other attribute empty.
class HandLaidDoc : public CKvDoc
{
public:
    using CKvDoc::MutableColumns;

    void ShowColumns(const QStringList& valueTypes)
    {
        for (const QString& type : valueTypes) {
            CFormColumnModel::Column c;
            c.valueType = type;
            MutableColumns().AppendShown(c, 0);
        }
    }
};

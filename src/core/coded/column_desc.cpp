/*
 * Stores the caption, mask and limits; name, text and width keep their values.
 */
#include "core/coded/column_desc.h"

void CColumnDesc::Set(const QString& caption_, const QString& mask_, int limit_, int limit2_, int allowEmpty_)
{
    caption = caption_;
    mask = mask_;
    limit = limit_;
    limit2 = limit2_;
    allowEmpty = allowEmpty_;
}

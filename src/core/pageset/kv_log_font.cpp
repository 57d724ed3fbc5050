/*
 * Builds the default font record; fields not set here stay zero.
 */
#include "core/pageset/kv_log_font.h"

KvLogFont KvLogFont::Default()
{
    KvLogFont f;
    f.lfHeight = 16;
    f.lfWeight = 400;
    f.lfCharSet = 134; // GB2312
    f.lfPitchAndFamily = 32;
    f.lfFaceName = QStringLiteral("宋体");
    return f;
}

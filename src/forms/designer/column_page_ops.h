#pragma once

class CFormTemplate;
class CKvDoc;

// The column page's changes to the edited layout that need no dialog.
class CColumnPageOps
{
public:
    // Applies the document's show mode to a column with an id (1 shown,
    // 0 hidden, 2 as it is) and returns the column's shown flag.
    static bool ApplyShowMode(CKvDoc* doc, CFormTemplate& t, int position);
    // The user's check box: false (nothing changed) for a column with an id
    // whose show mode is fixed (0 or 1).
    static bool SetShown(CKvDoc* doc, CFormTemplate& t, int position, bool shown);
    // Only added columns (without an id) can be deleted.
    static bool CanDelete(const CFormTemplate& t, int position);
    static bool Delete(CFormTemplate& t, int position);
    // "取默认值": the document's default columns.
    static void RestoreDefaults(CKvDoc* doc, CFormTemplate& t);
};

// The column formulas of a stored form: each input line is the spec of one
// shown column ("name/type/alignment/<total><kind>/scale/formula", within
// the spec's stored width). The form is stored, then opened as a document
// opens it (its layout built, "@nn" references expanded) and its formulas
// computed over three rows.
#include "fuzz_support.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/text/gbk.h"
#include "forms/form_list_ops.h"
#include "forms/kv_doc.h"

#include <QStringList>

namespace {
CDaoDatabase* g_db = nullptr;
constexpr int kTemplateId = 7;
constexpr int kForm = 1;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KvFuzz::StartCoreApplication();
    g_db = new CDaoDatabase;
    g_db->Create(KvFuzz::FreshFolder(QStringLiteral("column_formula")) + QStringLiteral("/forms.chd"));
    CFormListOps::CreateStructureTables(g_db);
    return 0;
}

KV_FUZZ_TARGET(data, size)
{
    CFuzzSink sink;
    QStringList specs = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(u'\n');
    if (specs.size() > 40)
        return;
    // Everything is undone after the input: the next one starts from the
    // same empty file.
    CDaoTransaction tr(g_db);
    CFormTemplate t;
    t.Attach(g_db, kTemplateId, kForm);
    t.SetStoredName(QStringLiteral("表"));
    t.nTopNum = 1;
    for (int i = 0; i < specs.size(); ++i) {
        CFormColumn c;
        c.Set(100 + i, 10 * 100 + 10, 0, 2, specs[i]);
        t.m_aColumns.append(c);
    }
    try {
        t.Save();
    } catch (const CDaoException&) {
        return; // a spec too wide for its column is never stored
    }

    CKvDoc doc;
    doc.SetSession(CKvSession(g_db));
    CFormEntry entry;
    entry.nForm = kForm;
    doc.SetIdentity(0, kTemplateId, entry, false);
    doc.BuildLayout();
    for (int r = 0; r < 3; ++r) {
        QString mark;
        QStringList row;
        doc.MakeBlankRow(row, mark);
        for (int c = 0; c < row.size(); ++c)
            row[c] = QString::number(r * 10 + c);
        doc.AppendRows(1);
        for (int c = 0; c < row.size(); ++c)
            doc.SetCellText(r, c, row[c]);
    }
    doc.ComputeFormulas();
    doc.GetTotals(0, doc.GetRowCount());
}

// Foreign clipboard text pasted into a list: the warehouse list of the
// inventory settings, which takes the warehouses named on the clipboard
// from the year file the text names. Any program can put text under the
// list's format. "%DB%" in the input stands for the open year file's path
// and "%DB2%" for another year file of the program beside it; the rest is
// the text as it stands (UTF-8). Each input's changes are rolled back.
#include "fuzz_support.h"
#include "fuzz_year_file.h"

#include "core/db/dao_database.h"
#include "core/session/command_ids.h"
#include "inventory/catalogue_ui/warehouse_list.h"
#include "inventory/catalogue_ui/warehouse_list_dlg.h"
#include "ui/sys/clipboard_text.h"

#include <QApplication>

namespace {
CFuzzYearFile* g_year = nullptr;
QString g_other;
} // namespace

KV_FUZZ_TARGET(data, size)
{
    CFuzzSink sink;
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    text.replace(QStringLiteral("%DB2%"), g_other);
    text.replace(QStringLiteral("%DB%"), g_year->Path());
    CopyTextToClipboard(text, CWarehouseList::kClipboardFormat);

    CDaoDatabase* db = g_year->Db();
    CDaoTransaction undo(db);
    {
        CWarehouseListDlg dlg(db, QString(), CWarehouseListDlg::Maintain);
        dlg.show();
        dlg.List()->RunCommand(CommandId::EditPaste);
        QApplication::processEvents();
    }
    undo.Rollback();
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KvFuzz::StartWidgetApplication();
    CFuzzSink sink;
    g_year = new CFuzzYearFile(QStringLiteral("list_paste"));
    g_other = g_year->MakeYearFile(2025);
    g_year->SetOperator(QStringLiteral("102"));
    if (!g_year->Login())
        KvFuzz::Fail(QStringLiteral("no login: ") + sink.Last());
    // The first window shown and painted reads the fonts: not part of any input.
    KvFuzzOneInput(nullptr, 0);
    return 0;
}

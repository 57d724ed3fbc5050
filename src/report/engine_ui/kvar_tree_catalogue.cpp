// The tree's commands that change the catalogue: delete, modify, paste.
#include "report/engine_ui/kvar_tree.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/session/command_ids.h"
#include "report/engine/bb_catalog_entry.h"
#include "report/engine/bb_save_form.h"
#include "report/engine/kvar_doc_template.h"
#include "report/engine/report_tree_model.h"
#include "report/engine/report_ui_services.h"

#include <QFileInfo>

namespace {

bool SourceReportExists(CDaoDatabase* db, int nNo)
{
    try {
        return DaoSelectLong(db, QStringLiteral("SELECT count(*) FROM bbInfo WHERE nNo = ?"), {nNo}) > 0;
    } catch (const CDaoException&) {
        return false;
    }
}

} // namespace

QString CKvarTree::SelectedLabel()
{
    QStringList texts;
    CKvTreeCtrl::GetItemPath(texts, SelectedItem());
    return texts.mid(1).join(u'/'); // below the root
}

void CKvarTree::OnDelete()
{
    int nNo = -1;
    QString sub;
    if (!IsCommandEnabled(CommandId::Delete) || !SelectedKey(&nNo, &sub))
        return;
    // A table whose window is open keeps its rows: the window would go on
    // showing figures that are gone, and its next save is refused.
    const QStringList open = KvarDocTemplate().OpenInYearFile(Database(), nNo, sub);
    if (!open.isEmpty()) {
        KvMessageBox(QStringLiteral("    请关闭下列已打开的报表后，\n才可以删除此表！\n\n    ")
                         + open.join(QStringLiteral("\n    ")),
                     MsgIcon::Error);
        FocusIfShown();
        return;
    }
    // A node whose report has no header row has no password to ask; its
    // catalogue rows would otherwise stay for good.
    bool hasHeader = false;
    if (!CheckModifyPassword(nNo, &hasHeader) && hasHeader)
        return;
    if (KvMessageBox(QStringLiteral("真的要删除此表吗？\n") + SelectedLabel(), MsgIcon::Question, MsgButtons::YesNo)
        != MsgAnswer::Yes) {
        FocusIfShown();
        return;
    }
    if (!CBbCatalogEntry::DeleteReport(nNo, sub, Database()))
        return;
    SetPath(nNo, sub);
    Fill();
}

void CKvarTree::OnModify()
{
    int nNo = -1;
    QString sub;
    if (!IsCommandEnabled(CommandId::Modify) || !SelectedKey(&nNo, &sub))
        return;
    if (!CheckModifyPassword(nNo))
        return;
    // The dialog writes the change when its OK is accepted.
    CBbSaveForm form(sub.isEmpty() ? CBbSaveForm::ChangeMother : CBbSaveForm::ChangeSubTable, nNo, sub, Database());
    form.Init();
    if (!ReportUi().EditCatalogEntry(form)) {
        FocusIfShown();
        return;
    }
    const CBbCatalogRow entry = sub.isEmpty() ? form.MotherEntry() : form.SubEntry();
    SetPath(entry.nNo, entry.sSubNo);
    Fill();
}

void CKvarTree::PasteFromClipboard(bool structureOnly)
{
    QStringList lines;
    bool cut = false;
    if (!GetClipboardItems(lines, cut))
        return;
    int targetNo = -1;
    QString targetSub;
    if (structureOnly ? lines.isEmpty() || !SelectedKey(&targetNo, &targetSub) : lines.size() != 1)
        return;
    if (structureOnly) {
        bool hasHeader = false;
        if (!CheckModifyPassword(targetNo, &hasHeader) && hasHeader)
            return;
    }
    int sourceNo = -1;
    QString sourceSub;
    ReportTree::PathToKey(lines, &sourceNo, &sourceSub);

    CDaoDatabase* db = Database();
    CDaoDatabase other; // the copied year file, when it is another one; closed on return
    CDaoDatabase* from = db;
    const QString source = ClipboardSource();
    if (!source.isEmpty() && QFileInfo(source).canonicalFilePath() != QFileInfo(db->GetName()).canonicalFilePath()) {
        try {
            other.Open(source, DaoOpenMode::ReadOnly);
        } catch (const CDaoException&) {
        }
        if (!other.IsOpen()) {
            KvMessageBox(QStringLiteral("打开源数据库：") + source + QStringLiteral(" 失败！"), MsgIcon::Error);
            return;
        }
        from = &other;
    }

    if (structureOnly) {
        if (!CBbCatalogEntry::CopySubTables(sourceNo, sourceSub, targetNo, targetSub, db, from))
            return;
        SetPath(targetNo, targetSub);
    } else {
        int newNo = -1;
        if (!CBbCatalogEntry::CopyReport(sourceNo, &newNo, db, from)) {
            // A database failure the copy has reported; a report that is
            // gone it leaves to the tree.
            if (!SourceReportExists(from, sourceNo))
                KvMessageBox(QStringLiteral("源报表已不存在！"), MsgIcon::Error);
            return;
        }
        SetPath(newNo, QString());
    }
    Fill();
}

/*
 * Checks, stores, deletes and pastes warehouses for the dialogs, with CWarehouse doing the
 * database work and this code adding the messages and log lines. Save and Paste settle the
 * two-digit code before they call CWarehouse; log lines are written after the change, so a refused
 * one leaves none. A refusal is shown to the user and also told to the caller, by Outcome or by a
 * code left out of the returned list. Database exceptions are caught only while Paste opens
 * another file.
 */
#include "inventory/catalogue/warehouse_edit.h"

#include "core/app/app_services.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/text/number_text.h"
#include "inventory/catalogue/ch_data_type.h"

#include <QFileInfo>

namespace WarehouseEdit {

namespace {
// Operation "存货仓库设置" of the module's log.
constexpr int kLogOperation = 0;

Outcome Refuse(Outcome outcome, Field focus, const QString& message)
{
    KvMessageBox(message, MsgIcon::Warning);
    outcome.focus = focus;
    return outcome;
}

void RefuseDelete(const QString& code)
{
    KvMessageBox(code + QStringLiteral("：该代码对应的仓库本年度内已发生业务或有余额，不能删除！"), MsgIcon::Warning);
}

// Each code followed by a blank.
QString CodeList(const QStringList& codes)
{
    QString text;
    for (const QString& code : codes)
        text += code + QLatin1Char(' ');
    return text;
}

void Log(const QString& note)
{
    AppServices::WriteLog(CChDataType::kModuleId, kLogOperation, note);
}

bool IsSameFile(const QString& a, const QString& b)
{
    return a == b || QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

Outcome Save(bool isNew, const CWarehouse& old, const CWarehouse& typed, CDaoDatabase* db)
{
    Outcome outcome;
    // The number is formatted back before the checks, so a refusal carries a code too: " 7 " is
    // trimmed, read as 7 and becomes "07"; 0 and 100 are refused.
    const QString code = typed.m_sCode.trimmed();
    const int number = TextToInt(code);
    outcome.code = CWarehouse::CodeText(number);
    if (code.isEmpty() || number < 1 || number > CWarehouse::kMaxCode)
        return Refuse(outcome, Field::Code, QStringLiteral("代码的范围应在01至99之间，请重新给定代码！"));
    CWarehouse w = typed;
    w.m_sCode = outcome.code;
    // Blanks at the end go first, so a name of blanks alone counts as empty.
    w.m_sName = KvRightTrim(typed.m_sName);
    if (w.m_sName.isEmpty())
        return Refuse(outcome, Field::Name, QStringLiteral("名称不能为空，请重新录入名称！"));
    if (!(isNew ? CWarehouse::Insert(w, db) : CWarehouse::Modify(old, w, db)))
        return Refuse(outcome, Field::Code, QStringLiteral("该代码对应的仓库已存在，请重新给定代码！"));
    outcome.stored = true;
    Log(isNew ? QStringLiteral("增加：%1").arg(w.m_sCode) : QStringLiteral("修改：%1->%2").arg(old.m_sCode, w.m_sCode));
    return outcome;
}

QStringList Delete(const QStringList& codes, CDaoDatabase* db)
{
    QStringList deleted;
    for (const QString& code : codes) {
        if (CWarehouse::Delete(code, db))
            deleted << code;
        else
            RefuseDelete(code);
    }
    if (!deleted.isEmpty())
        Log(QStringLiteral("删除：") + CodeList(deleted));
    return deleted;
}

QString SourceRefusedMessage(const QString& source)
{
    return QStringLiteral("打开源数据库：%1 失败！").arg(source);
}

QStringList Paste(const QStringList& codes, bool cut, const QString& source, CDaoDatabase* db)
{
    // Another file is only read: what is cut there is copied here.
    CDaoDatabase other;
    CDaoDatabase* from = db;
    if (!IsSameFile(source, db->GetName())) {
        // A failed open throws; the exception is dropped because the IsOpen check below turns it
        // into the refusal message.
        try {
            other.Open(source, DaoOpenMode::ReadOnly);
        } catch (const CDaoException&) {
        }
        if (!other.IsOpen() || !other.TableExists(QStringLiteral("SYSTAB"))
            || !other.TableExists(QStringLiteral("GDLIB"))) {
            KvMessageBox(SourceRefusedMessage(source), MsgIcon::Warning);
            return {};
        }
        from = &other;
        // The delete below works on db, where the same code may name a different warehouse, so a
        // cut from another file must not reach it.
        cut = false;
    }

    int next = CWarehouse::NextCode(db).toInt();
    QStringList pasted;
    QStringList leftOver;
    for (const QString& code : codes) {
        CWarehouse w;
        if (!CWarehouse::Read(code, w, from))
            continue;
        // With 98 as the largest code and three warehouses to paste, the first gets "99", next
        // becomes 100 and the other two are reported.
        if (next > CWarehouse::kMaxCode) {
            leftOver << code;
            continue;
        }
        w.m_sCode = CWarehouse::CodeText(next);
        if (!CWarehouse::Insert(w, db))
            continue;
        ++next;
        pasted << w.m_sCode;
        // The copy is stored before its source goes; when the source cannot be deleted, both
        // remain and the new code still counts as pasted.
        if (cut && !CWarehouse::Delete(code, db))
            RefuseDelete(code);
    }
    if (!leftOver.isEmpty())
        KvMessageBox(QStringLiteral("仓库代码已到99，下列仓库未能粘贴：%1！").arg(leftOver.join(u' ')), MsgIcon::Warning);
    if (!pasted.isEmpty())
        Log((cut ? QStringLiteral("移动：") : QStringLiteral("复制：")) + CodeList(pasted));
    return pasted;
}

} // namespace WarehouseEdit

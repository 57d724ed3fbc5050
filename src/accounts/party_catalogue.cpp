/*
 * Serves the party catalogue with the children of a level, display texts, clipboard contents and
 * changes to the tree of CFrd nodes. Read is the common entry for a single node; IsGroup and Paste
 * build on it. ClipItems and SplitClipItems are a pair that carries the party type along with the
 * copied codes. Delete, Store and Paste leave the work to the node and log only when it reports
 * success.
 */
#include "accounts/party_catalogue.h"

#include "accounts/ch_m_data_type.h"
#include "accounts/frd.h"
#include "core/app/app_services.h"
#include "core/db/dao_database.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/text/number_text.h"

namespace PartyCatalogue {

namespace {
constexpr int kLogParties = 0; // 800

void Log(const QString& note)
{
    AppServices::WriteLog(CChMDataType::kModuleId, kLogParties, note);
}
} // namespace

QStringList TypeNames(bool ledgerStyle)
{
    // The position of a name is its type number, 0 to 3, so the order must not change and the
    // optional name has to stay last.
    QStringList names{QStringLiteral("购货客户"), QStringLiteral("销货客户"), QStringLiteral("零售点")};
    if (!ledgerStyle)
        names << QStringLiteral("存货领用单位");
    return names;
}

QStringList NoteCaptions(int type, CDaoDatabase* db)
{
    QStringList captions;
    CSysCsTab(db).GetList(SysCsGroup::PartyCaptionsFirst + type, captions);
    // More captions than a node has notes are cut off.
    return captions.mid(0, CFrd::kNoteCount);
}

void ReadChildren(int type, const QString& level, CKvDataArray* out, CDaoDatabase* db)
{
    out->clear();
    CFrd(type, level).SelectAll(db, out, kvWhereChildren);
}

QStringList RowTexts(const CKvData& node, int noteCount)
{
    QStringList texts{node.Text(CFrd::kCode), node.Text(CFrd::kName)};
    const bool party = node.Text(CFrd::kIsParty) == QLatin1String("1");
    texts << (party ? QStringLiteral("客户") : QStringLiteral("类组"));
    // A group gets empty texts for its notes, so every row has 3 + noteCount cells.
    for (int i = 0; i < noteCount; ++i)
        texts << (party ? node.Text(CFrd::kFirstNote + i) : QString());
    return texts;
}

bool Read(int type, const QString& code, CFrd* out, CDaoDatabase* db)
{
    // A malformed code is turned away before the query and leaves out untouched. After this check
    // out is overwritten, even when no row is found.
    if (code.isEmpty() || !IsClassCodeText(code, -1))
        return false;
    *out = CFrd(type, code);
    return out->Select(db, kvWhereSelf, false) > 0;
}

bool IsLeaf(int type, const QString& code, CDaoDatabase* db)
{
    if (code.isEmpty() || !IsClassCodeText(code, -1))
        return false;
    CFrd node(type, code);
    // The subtree includes the node itself: 0 rows means the code does not exist, and more than 1
    // means it has members.
    return node.Select(db, kvWhereSubtree, false) == 1;
}

bool IsGroup(int type, const QString& code, CDaoDatabase* db)
{
    CFrd node;
    return Read(type, code, &node, db) && !node.IsParty();
}

QStringList ClipItems(const QStringList& codes, int type)
{
    // The type goes last, where SplitClipItems takes it off again: codes "01" and "02" of type 2
    // become "01", "02", "2".
    return QStringList(codes) << QString::number(type);
}

bool SplitClipItems(QStringList* items, int* type)
{
    if (items->size() < 2)
        return false;
    const QString last = items->takeLast();
    // Exactly one character from 0 to 3 is accepted. Otherwise the remaining items are cleared
    // too, so text copied from elsewhere is not taken for codes.
    if (last.size() != 1 || last[0] < u'0' || last[0] > u'3') {
        items->clear();
        return false;
    }
    *type = last[0].unicode() - '0';
    return true;
}

bool Delete(int type, const QString& code, CDaoDatabase* db)
{
    CFrd node(type, code);
    if (!node.Delete(db, true))
        return false;
    Log(QStringLiteral("删除：%1_%2").arg(type).arg(code));
    return true;
}

bool Store(CFrd& entry, const CFrd& old, bool isNew, CDaoDatabase* db)
{
    if (isNew) {
        if (!entry.Insert(db, true))
            return false;
        Log(QStringLiteral("增加：%1_%2").arg(entry.Type()).arg(entry.Code()));
        return true;
    }
    if (!entry.Modify(db, old, true))
        return false;
    // Both the old and the new type and code are logged, since an edit can change either.
    Log(QStringLiteral("修改：%1_%2->%3_%4").arg(old.Type()).arg(old.Code()).arg(entry.Type()).arg(entry.Code()));
    return true;
}

bool Paste(CDaoDatabase* source, int sourceType, const QString& code, int type, QString* target, bool move,
           CDaoDatabase* db)
{
    CFrd from;
    if (!Read(sourceType, code, &from, source))
        return false;
    CFrd to;
    to.CopyValues(from);
    // The type and code of the destination are set after the values are copied; from stays as
    // read, because Modify and Paste both need the old node.
    to.SetType(type);
    to.SetCode(*target);
    // A move under a different type takes the copy path below and leaves the source node in place.
    if (move && sourceType == type) {
        if (!to.Modify(db, from, true))
            return false;
        Log(QStringLiteral("移动：%1->%2").arg(code, *target));
        return true;
    }
    if (!to.Paste(db, source, from, true))
        return false;
    *target = to.Code();
    Log(QStringLiteral("复制：%1 %2_%3->%4 %5_%6")
            .arg(source->GetName())
            .arg(sourceType)
            .arg(code, db->GetName())
            .arg(type)
            .arg(*target));
    return true;
}

} // namespace PartyCatalogue

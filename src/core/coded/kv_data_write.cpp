// Changing coded records: validation, insert, rename, delete and paste with
// their cascades into descendants and references.

#include "core/coded/kv_data.h"

#include "core/app/message_sink.h"
#include "core/coded/code_condition.h"
#include "core/db/dao_database.h"
#include "core/db/dao_schema.h"
#include "core/db/kv_dbset.h"
#include "core/mask/input_mask.h"
#include "core/text/number_format.h"

#include <QFileInfo>

namespace {

// Paste puts this before the name of a record copied onto itself and tests for it first, so
// copying a copy does not stack the prefix.
const QString kCopyPrefix = QStringLiteral("复件：");

void Tell(bool bShowMessage, const QString& text)
{
    if (bShowMessage)
        KvMessageBox(text);
}

QString Quoted(const QString& code)
{
    return QStringLiteral("“") + code + QStringLiteral("”");
}

// Two connections also count as one database when their files resolve to the same canonical path.
// That path is empty for a file that does not exist, so two empty results must not pass as a
// match.
bool SameDatabase(CDaoDatabase* a, CDaoDatabase* b)
{
    if (a == b)
        return true;
    const QString pa = QFileInfo(a->GetName()).canonicalFilePath();
    const QString pb = QFileInfo(b->GetName()).canonicalFilePath();
    return !pa.isEmpty() && pa == pb;
}

} // namespace

// Walks the columns in schema order and stops at the first failure, so one call gives at most one
// message. Each value is turned into text first because the mask and column checks work on text.
bool CKvData::Validate(bool bShowMessage)
{
    const SchemaInfo info = GetSchemaInfo();
    QList<CColumnDesc> descs = MakeColumnDescs(info);
    for (int col = 0; col < info.ColumnCount(); ++col) {
        CColumnDesc& d = descs[col];
        // Long columns come first, then doubles, then texts. With 2 longs and 1 double, column 2
        // is the double and column 3 is text 0.
        const bool isText = col >= info.longCount + info.doubleCount;
        if (col < info.longCount)
            d.text = FormatIntNumber(m_lValues[col], 0, 2, 2).remove(QLatin1Char(','));
        else if (!isText)
            d.text = FormatNumber(m_dValues[col - info.longCount], 0, d.limit, d.limit2).remove(QLatin1Char(','));
        else
            d.text = KvRightTrim(m_sValues[col - info.longCount - info.doubleCount]);
        if (isText && d.text.isEmpty() && d.allowEmpty == 0) {
            Tell(bShowMessage, Quoted(d.caption) + QStringLiteral("不能为空！"));
            return false;
        }
        // A width of 0 or less sets no limit.
        if (isText && d.width > 0 && d.text.size() > d.width) {
            Tell(bShowMessage, Quoted(d.caption) + QStringLiteral("不能超过%1个字符！").arg(d.width));
            return false;
        }
        if (!IsValidValue(d.text, d.mask, d.limit, d.limit2) || !CheckColumn(d)) {
            Tell(bShowMessage, d.caption + QStringLiteral(" ：") + Quoted(d.text) + QStringLiteral("不合适！"));
            return false;
        }
    }
    return true;
}

// Exactly 1 means success: the row went in and is the only one with its key. 0 means it was
// refused, 2 or more that the key is taken. It opens no transaction, so the caller must roll back
// on anything but 1.
int CKvData::InsertRow(int options, CDaoDatabase* db)
{
    const SchemaInfo info = GetSchemaInfo();
    if (info.HasCode())
        KvRequireSafeCode(m_sValues[info.codeIndex], info.separator);
    // The level is derived from the code and overrides whatever the object held: "1-02-3" with
    // separator "-" gives 3.
    if (info.HasLevel())
        m_lValues[info.levelIndex] = info.HasCode() ? KvCodeDepth(m_sValues[info.codeIndex], info.separator) : 0;
    QStringList cols;
    QStringList marks;
    QVariantList params;
    // One loop fills all three lists, which keeps each bound value at the position of its column
    // name and question mark.
    for (int col = 0; col < info.ColumnCount(); ++col) {
        cols << DaoQuoteName(info.names[col]);
        marks << QStringLiteral("?");
        if (col < info.longCount)
            params << m_lValues[col];
        else if (col < info.longCount + info.doubleCount)
            params << m_dValues[col - info.longCount];
        else
            params << m_sValues[col - info.longCount - info.doubleCount];
    }
    const QString sql = QStringLiteral("Insert Into %1(%2) Values (%3)")
                            .arg(DaoQuoteName(info.table), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    const int inserted = db->Execute(sql, params, options);
    // Counting after the insert also catches a duplicate in a table whose indexes let the second
    // row in.
    const int withKey = Twin()->Select(db, kvWhereSelf, true);
    // A row refused by a unique index leaves one row with the key: the key
    // is taken, so that is a duplicate, not a success.
    if (inserted <= 0)
        return withKey > 0 ? 2 : 0;
    return withKey;
}

void CKvData::DeleteRows(int options, int whereMode, CDaoDatabase* db) const
{
    const SchemaInfo info = GetSchemaInfo();
    QVariantList params;
    const QString where = BuildWhere(info, whereMode, &params);
    db->Execute(QStringLiteral("Delete From ") + DaoQuoteName(info.table) + QLatin1Char(' ') + where, params,
                options);
}

// Called on the object with the new values, while old supplies the condition that finds the rows.
// An empty set clause means nothing differs that needs an update.
void CKvData::RenameDescendants(CDaoDatabase* db, const CKvData& old, int whereMode)
{
    const SchemaInfo info = GetSchemaInfo();
    // When Delete merges a record into its parent it has changed only the code so far, so the
    // level must be brought in line before the set clause is built.
    if (info.HasCode() && info.HasLevel())
        m_lValues[info.levelIndex] = KvCodeDepth(m_sValues[info.codeIndex], info.separator);
    QVariantList params;
    const QString set = BuildSetClause(info, old, &params);
    if (set.isEmpty())
        return;
    // Values are bound by position, and the set clause stands before the condition in the
    // statement, so its parameters must be added first.
    const QString where = old.BuildWhere(info, whereMode, &params);
    db->Execute(QStringLiteral("Update ") + DaoQuoteName(info.table) + QLatin1Char(' ') + set + QLatin1Char(' ')
                    + where,
                params, dbFailOnError);
}

// The new row and the takeover of the parent's references commit together or not at all. Paste
// calls this inside a transaction of its own.
bool CKvData::Insert(CDaoDatabase* db, bool bShowMessage)
{
    if (!Validate(bShowMessage))
        return false;
    const SchemaInfo info = GetSchemaInfo();
    const QString code = Code();
    if (info.HasCode() && !KvIsSafeCode(code, info.separator)) {
        Tell(bShowMessage, QStringLiteral("代码") + Quoted(code) + QStringLiteral("不合适！"));
        return false;
    }
    CDaoTransaction tr(db);
    const int r = InsertRow(dbDenyWrite, db);
    if (r != 1) {
        tr.Rollback();
        Tell(bShowMessage, r == 0 ? QStringLiteral("插入失败，可能是某些字段不合要求！")
                                  : QStringLiteral("产生重码，不能插入！"));
        return false;
    }
    if (info.HasCode()) {
        // The count runs after the insert and includes the new row, so 1 means there were no
        // children before. If "1-01-1" is the first child of "1-01", references to "1-01" move to
        // "1-01-1".
        const QString parentCode = KvParentCode(code, info.separator);
        // The first child of a record takes over the record's references.
        if (!parentCode.isEmpty() && CountWithCode(db, parentCode, kvWhereChildren) == 1) {
            std::unique_ptr<CKvData> parent = Twin();
            parent->SetCode(parentCode);
            parent->Select(db, kvWhereSelf, true);
            RenameReferences(db, *parent);
        }
    }
    tr.Commit();
    return true;
}

// A change is made by deleting the stored row, inserting the new one and then, if the key differs,
// moving descendants and references to the new key. A refusal after the delete rolls back, which
// restores the old row.
bool CKvData::Modify(CDaoDatabase* db, const CKvData& old, bool bShowMessage)
{
    if (!Validate(bShowMessage))
        return false;
    const SchemaInfo info = GetSchemaInfo();
    // The select further down loads the stored row into this working copy, as old itself must stay
    // unchanged.
    std::unique_ptr<CKvData> stored = Twin();
    stored->CopyValues(old);
    const QString newCode = Code();
    const QString oldCode = stored->Code();
    if (info.HasCode()) {
        for (const QString& c : {newCode, oldCode}) {
            if (!KvIsSafeCode(c, info.separator)) {
                Tell(bShowMessage, QStringLiteral("代码") + Quoted(c) + QStringLiteral("不合适！"));
                return false;
            }
        }
        // Renaming into its own subtree would rename the new row again.
        if (!oldCode.isEmpty() && newCode.startsWith(oldCode + info.separator)) {
            // "1-02" cannot become "1-02-5", but "1-025" is accepted because the tested prefix
            // includes the separator.
            Tell(bShowMessage, QStringLiteral("源对象") + Quoted(oldCode) + QStringLiteral("不能修改成它的下级代码")
                                   + Quoted(newCode) + QStringLiteral("！"));
            return false;
        }
    }
    if (stored->Select(db, kvWhereSelf, true) == 0) {
        Tell(bShowMessage, QStringLiteral("源对象") + Quoted(oldCode) + QStringLiteral("已不存在，不能修改！"));
        return false;
    }
    if (info.HasCode()) {
        const int maxLength = MakeColumnDescs(info)[info.TextColumn(info.codeIndex)].limit2;
        // Descendants grow by the same amount as the code. With a limit of 10 and a longest code
        // of 9, changing "1-2" to "1-002" gives 9 + 5 - 3 = 11 and is refused. A limit of 0 or
        // less skips the test.
        if (maxLength > 0
            && maxLength < stored->GetMaxCodeLength(db) + int(newCode.size()) - int(oldCode.size())) {
            Tell(bShowMessage, QStringLiteral("源对象") + Quoted(oldCode) + QStringLiteral("修改成") + Quoted(newCode)
                                   + QStringLiteral("后代码超长，不能修改！"));
            return false;
        }
    }
    const QString duplicate = QStringLiteral("目标代码") + Quoted(newCode) + QStringLiteral("产生重码，不能修改！");
    CDaoTransaction tr(db);
    // The old row must go first, or a change that keeps the key would find that row and be
    // reported as a duplicate.
    stored->DeleteRows(dbFailOnError, kvWhereSelf, db);
    if (Twin()->Select(db, kvWhereSelf, false) > 0) {
        tr.Rollback();
        Tell(bShowMessage, duplicate);
        return false;
    }
    const int r = InsertRow(dbDenyWrite, db);
    if (r != 1) {
        tr.Rollback();
        Tell(bShowMessage, r == 0 ? QStringLiteral("修改失败，可能是某些字段不合要求！") : duplicate);
        return false;
    }
    // With the same key, descendants and references still fit. Otherwise the old row is already
    // gone, so the subtree condition reaches only its descendants.
    if (!IsSameKey(*stored)) {
        RenameDescendants(db, *stored, kvWhereSubtree);
        RenameReferences(db, *stored);
    }
    tr.Commit();
    return true;
}

// Returns 0 to refuse, 1 to delete the record with its subtree, or 2 to merge it into its parent.
// The merge is the reverse of Insert handing a parent's references to its first child.
int CKvData::CheckDelete(CDaoDatabase* db, QString* message)
{
    if (!IsReferenced(db))
        return 1;
    const SchemaInfo info = GetSchemaInfo();
    if (!info.HasCode())
        return 0;
    const QString code = Code();
    *message = Quoted(code) + QStringLiteral("已被引用，不能删除！");
    const QString parentCode = KvParentCode(code, info.separator);
    std::unique_ptr<CKvData> sibling = Twin();
    sibling->SetCode(parentCode);
    // Selecting the parent's children counts this record among its siblings and loads a row into
    // sibling, which the next test compares when there is just one.
    const int children = sibling->Select(db, kvWhereChildren, false);
    // With one child, that child must be this record.
    if (children == 0 || (children == 1 && !sibling->IsSameKey(*this))) {
        *message = Quoted(code) + QStringLiteral("已不存在！");
        return 0;
    }
    // The parent would still have other children, so it cannot take over the references.
    if (children >= 2)
        return 0;
    // The only child merges into its parent. A top-level record has no
    // parent to take its references and descendants: refused.
    return parentCode.isEmpty() ? 0 : 2;
}

// After a successful merge this object carries the parent's code, not the deleted one.
bool CKvData::Delete(CDaoDatabase* db, bool bShowMessage)
{
    const SchemaInfo info = GetSchemaInfo();
    const QString code = Code();
    if (info.HasCode()) {
        if (!KvIsSafeCode(code, info.separator)) {
            Tell(bShowMessage, QStringLiteral("代码") + Quoted(code) + QStringLiteral("不合适！"));
            return false;
        }
        // The empty code is the root, not a record: it would select the
        // whole catalogue.
        if (code.isEmpty()) {
            Tell(bShowMessage, Quoted(code) + QStringLiteral("已不存在！"));
            return false;
        }
    }
    QString message;
    const int r = CheckDelete(db, &message);
    if (r == 0) {
        Tell(bShowMessage, message);
        return false;
    }
    CDaoTransaction tr(db);
    if (r == 1) {
        DeleteRows(dbFailOnError, kvWhereSubtree, db);
        tr.Commit();
        return true;
    }
    // Merge into the parent: the descendants and references of the removed
    // level hang on the parent afterwards.
    std::unique_ptr<CKvData> old = Twin();
    // The condition is built from this object's values, so the delete must come before SetCode.
    // Removing "1-02" as the only child of "1" leaves "1-02-3" hanging on "1".
    DeleteRows(dbFailOnError, kvWhereSelf, db);
    SetCode(KvParentCode(code, info.separator));
    try {
        RenameDescendants(db, *old, kvWhereSubtree);
        RenameReferences(db, *old);
        tr.Commit();
    } catch (...) {
        // The caller's object gets its own code back, since the merge was not committed.
        CopyValues(*old);
        throw;
    }
    return true;
}

// This object supplies the target key, and source names the record whose subtree is read from src.
// The top row must go in or the whole paste is rolled back.
bool CKvData::Paste(CDaoDatabase* dst, CDaoDatabase* src, const CKvData& source, bool bShowMessage)
{
    const SchemaInfo info = GetSchemaInfo();
    std::unique_ptr<CKvData> from = Twin();
    from->CopyValues(source);
    const QString sourceCode = from->Code();
    QString target = Code();
    if (info.HasCode()) {
        for (const QString& c : {target, sourceCode}) {
            if (!KvIsSafeCode(c, info.separator)) {
                Tell(bShowMessage, QStringLiteral("代码") + Quoted(c) + QStringLiteral("不合适！"));
                return false;
            }
        }
    }
    CKvDataArray rows;
    // All rows are read before the first write, so copies pasted into the same database cannot
    // turn up in the list being copied.
    from->SelectAll(src, &rows, kvWhereSubtree);
    if (rows.isEmpty() || (info.HasCode() && rows.front().Text(info.codeIndex) != sourceCode)) {
        Tell(bShowMessage, QStringLiteral("源对象") + Quoted(sourceCode) + QStringLiteral("已不存在，不能粘贴！"));
        return false;
    }
    const CKvData& top = rows.front();
    CDaoTransaction tr(dst);
    // A free target keeps its own key and takes only the columns flagged 0, the non-key ones.
    if (Twin()->Select(dst, kvWhereSelf, false) == 0) {
        CopyFlaggedValues(top, info.keyFlags, 0);
    } else {
        if (!SameDatabase(dst, src) || !IsSameKey(top)) {
            tr.Rollback();
            Tell(bShowMessage, QStringLiteral("目标对象") + Quoted(target) + QStringLiteral("已存在，不能覆盖！"));
            return false;
        }
        // Pasting a record onto itself makes a copy beside it.
        CopyFlaggedValues(top, info.keyFlags, 0);
        // The next free place is sought under the target's parent, and target is updated because
        // the descendants' codes are built from it below.
        std::unique_ptr<CKvData> parent = Twin();
        parent->SetCode(KvParentCode(target, info.separator));
        parent->GetNextChildCode(&target, dst);
        SetCode(target);
        if (info.nameIndex >= 0 && !m_sValues[info.nameIndex].startsWith(kCopyPrefix))
            m_sValues[info.nameIndex] = kCopyPrefix + m_sValues[info.nameIndex];
    }
    if (!Insert(dst, bShowMessage)) {
        tr.Rollback();
        return false;
    }
    // Row 0 is the top record, already inserted. The others keep the part of their code after the
    // source code: pasting "1-02" as "3-05" turns "1-02-7" into "3-05" + "-7".
    for (qsizetype i = 1; i < rows.size(); ++i) {
        std::unique_ptr<CKvData> row = Twin();
        row->CopyFlaggedValues(rows[i], info.keyFlags, 0);
        if (info.HasCode())
            row->SetCode(target + rows[i].Text(info.codeIndex).mid(sourceCode.size()));
        row->Insert(dst, bShowMessage); // a row that cannot be inserted is skipped
    }
    tr.Commit();
    SetCode(target);
    return true;
}

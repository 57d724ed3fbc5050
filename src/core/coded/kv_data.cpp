/*
 * Holds the values of one coded record and turns them into the conditions, orders and Set clauses
 * of SQL statements. Values sit in one array per kind, and a column number counts through longs,
 * then doubles, then texts, so the builders subtract the earlier counts to reach a value. The
 * schema behind those numbers comes from the virtual GetSchema and is kept per thread. The
 * condition and Set builders append their values in the order of the question marks they write, so
 * text and parameters must be changed together.
 */
#include "core/coded/kv_data.h"

#include "core/coded/code_condition.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_schema.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>

CKvData::CKvData() = default;

CKvData::CKvData(const CKvData& other)
{
    CopyValues(other);
}

CKvData& CKvData::operator=(const CKvData& other)
{
    if (this != &other)
        CopyValues(other);
    return *this;
}

CKvData::~CKvData() = default;

// Copies as a plain CKvData, so a record class that does not override this loses its class here;
// Twin detects that by comparing the types.
std::unique_ptr<CKvData> CKvData::Clone() const
{
    return std::make_unique<CKvData>(*this);
}

std::unique_ptr<CKvData> CKvData::Twin() const
{
    std::unique_ptr<CKvData> copy = Clone();
    const CKvData* made = copy.get();
    // A copy of another class would answer GetSchema and the other virtual calls differently, and
    // statements would then be built for the wrong table or for none.
    if (!made || typeid(*made) != typeid(*this))
        throw CDaoException(QStringLiteral("记录类没有提供复制操作！"));
    return copy;
}

// The receiver keeps its own class: this is how a row held as a plain CKvData gets its virtual
// operations back.
void CKvData::CopyValues(const CKvData& src)
{
    m_lValues = src.m_lValues;
    m_dValues = src.m_dValues;
    m_sValues = src.m_sValues;
    m_extra = src.m_extra;
}

void CKvData::CopyFlaggedValues(const CKvData& src, const QList<int>& keyFlags, int flag)
{
    const int nl = int(std::min(m_lValues.size(), src.m_lValues.size()));
    const int nd = int(std::min(m_dValues.size(), src.m_dValues.size()));
    const int nt = int(std::min(m_sValues.size(), src.m_sValues.size()));
    // keyFlags is indexed by column number, counted with this record's sizes. With 2 longs and 1
    // double, dBase is 2 and tBase is 3, so keyFlags[3] belongs to the first text.
    const int dBase = int(m_lValues.size());
    const int tBase = dBase + int(m_dValues.size());
    // A column beyond the end of keyFlags counts as not flagged and keeps its value, whichever
    // flag is asked for.
    auto flagged = [&](int col) { return col < keyFlags.size() && keyFlags[col] == flag; };
    for (int i = 0; i < nl; ++i)
        if (flagged(i))
            m_lValues[i] = src.m_lValues[i];
    for (int i = 0; i < nd; ++i)
        if (flagged(dBase + i))
            m_dValues[i] = src.m_dValues[i];
    for (int i = 0; i < nt; ++i)
        if (flagged(tBase + i))
            m_sValues[i] = src.m_sValues[i];
}

void CKvData::ResizeValues(int longs, int doubles, int texts, int extras)
{
    m_lValues.resize(longs);
    m_dValues.resize(doubles);
    m_sValues.resize(texts);
    m_extra.resize(extras);
}

SchemaInfo CKvData::GetSchemaInfo() const
{
    QString table;
    QStringList names;
    GetSchema(&table, &names);
    // A reading depends on nothing but these: a lookup per bill line asks for
    // the same one again and again, so the last few are kept.
    struct Reading
    {
        QStringList marked;
        int counts[3] = {};
        SchemaInfo info;
    };
    // Being per thread, the kept readings need no lock.
    thread_local std::array<Reading, 4> recent;
    thread_local size_t next = 0;
    // The counts are part of the comparison because they decide which names are longs, doubles or
    // texts.
    const int counts[3] = {LongCount(), DoubleCount(), TextCount()};
    for (const Reading& r : recent)
        if (r.info.table == table && std::equal(counts, counts + 3, r.counts) && r.marked == names)
            return r.info;
    // The slots are refilled in turn, so a fifth schema replaces the first. Parse runs before the
    // slot's marks and counts change; if it throws, the slot still holds its earlier reading
    // whole.
    Reading& r = recent[next++ % recent.size()];
    r.info = SchemaInfo::Parse(table, names, counts[0], counts[1], counts[2]);
    r.marked = names;
    std::copy(counts, counts + 3, r.counts);
    return r.info;
}

QString CKvData::Code() const
{
    const SchemaInfo info = GetSchemaInfo();
    // codeIndex is a position among the texts, not a column number, so it indexes m_sValues
    // directly.
    return info.HasCode() ? m_sValues[info.codeIndex] : QString();
}

void CKvData::SetCode(const QString& code)
{
    const SchemaInfo info = GetSchemaInfo();
    if (info.HasCode())
        m_sValues[info.codeIndex] = code;
}

QString CKvData::Name() const
{
    const SchemaInfo info = GetSchemaInfo();
    return info.nameIndex >= 0 ? m_sValues[info.nameIndex] : QString();
}

void CKvData::SetName(const QString& name)
{
    const SchemaInfo info = GetSchemaInfo();
    if (info.nameIndex >= 0)
        m_sValues[info.nameIndex] = name;
}

void CKvData::ClearValues()
{
    for (qint32& v : m_lValues)
        v = 0;
    for (double& v : m_dValues)
        v = 0.0;
    for (QString& v : m_sValues)
        v.clear();
}

void CKvData::GetSchema(QString*, QStringList*) const {}

void CKvData::InitFields() {}

// With no tables listed, IsReferenced finds nothing to count and answers false.
void CKvData::GetReferenceTables(QList<CKvReference>*) const {}

void CKvData::RenameReferences(CDaoDatabase*, const CKvData&) {}

void CKvData::GetColumnDescs(QList<CColumnDesc>*) const {}

void CKvData::AdjustBeforeSave(CDaoDatabase*, CKvData*, CKvData*) {}

bool CKvData::IsSameKey(const CKvData& other) const
{
    const SchemaInfo info = GetSchemaInfo();
    // Equal counts make the positions below valid in both records; the tables themselves are not
    // compared.
    if (other.LongCount() != LongCount() || other.DoubleCount() != DoubleCount()
        || other.TextCount() != TextCount())
        return false;
    for (int col = 0; col < info.ColumnCount(); ++col) {
        if (!info.keyFlags[col])
            continue;
        if (col < info.longCount) {
            if (m_lValues[col] != other.m_lValues[col])
                return false;
        } else if (col < info.longCount + info.doubleCount) {
            const int i = col - info.longCount;
            if (std::fabs(m_dValues[i] - other.m_dValues[i]) > 1e-7)
                return false;
        } else {
            const int i = col - info.longCount - info.doubleCount;
            if (m_sValues[i] != other.m_sValues[i])
                return false;
        }
    }
    return true;
}

bool CKvData::CheckColumn(CColumnDesc&) const
{
    return true;
}

QString CKvData::BuildWhere(const SchemaInfo& info, int whereMode, QVariantList* params) const
{
    QStringList conds;
    for (int col = 0; col < info.ColumnCount(); ++col) {
        // Keys other than the code add the same exact condition in all modes, so a subtree or a
        // list of children stays within the record's other key values.
        if (!info.keyFlags[col])
            continue;
        const QString name = DaoQuoteName(info.names[col]);
        if (col < info.longCount) {
            conds << name + QStringLiteral(" = ?");
            *params << m_lValues[col];
            continue;
        }
        if (col < info.longCount + info.doubleCount) {
            conds << name + QStringLiteral(" = ?");
            *params << m_dValues[col - info.longCount];
            continue;
        }
        const int i = col - info.longCount - info.doubleCount;
        if (i != info.codeIndex) {
            conds << name + QStringLiteral(" = ?");
            *params << m_sValues[i];
            continue;
        }
        const QString code = m_sValues[i];
        // Raises CDaoException for a code that is not safe; callers that want a quiet empty result
        // test the code before calling.
        KvRequireSafeCode(code, info.separator);
        if (whereMode == kvWhereSubtree) {
            // An empty code is the root, whose subtree is the whole table, so the code adds no
            // condition.
            if (!code.isEmpty())
                conds << KvRangedSubtreeCondition(info.names[col], code, info.separator, params);
        } else if (whereMode == kvWhereChildren) {
            // The separator belongs to the prefix: with code 01 and separator -, the prefix 01-
            // leaves out 010.
            const QString prefix = code.isEmpty() ? QString() : code + info.separator;
            if (info.HasLevel()) {
                const QString level = DaoQuoteName(info.LevelName());
                if (code.isEmpty()) {
                    conds << level + QStringLiteral(" = 1");
                } else {
                    // KvPrefixCondition appends its values first, so the level must be appended
                    // after it. For 01-02, whose depth is 2, the children are the rows at level 3.
                    conds << KvPrefixCondition(info.names[col], prefix, params) + QStringLiteral(" And ") + level
                                 + QStringLiteral(" = ?");
                    *params << KvCodeDepth(code, info.separator) + 1;
                }
            } else if (code.isEmpty()) {
                // Top-level codes: no separator at all.
                conds << QStringLiteral("length(%1) > 0 And instr(%1, ?) = 0").arg(name);
                *params << info.separator;
            } else {
                // One segment more than the code: the prefix, something after
                // it, and no further separator.
                conds << KvPrefixCondition(info.names[col], prefix, params)
                             + QStringLiteral(" And length(%1) > length(?) And instr(substr(%1, length(?) + 1), ?) = 0")
                                   .arg(name);
                *params << prefix << prefix << info.separator;
            }
        } else {
            conds << name + QStringLiteral(" = ?");
            *params << code;
        }
    }
    // Without any condition the result is empty text, and the statement then covers the whole
    // table.
    return conds.isEmpty() ? QString() : QStringLiteral("Where ") + conds.join(QStringLiteral(" And "));
}

QString CKvData::BuildOrderBy(const SchemaInfo& info, int whereMode) const
{
    if (whereMode == kvWhereSelf || !info.HasCode())
        return QString();
    const QString code = DaoQuoteName(info.CodeName());
    if (whereMode == kvWhereSubtree || info.separator.isEmpty())
        return QStringLiteral("Order By ") + code;
    // Children in the order of the number in their own segment (01-2 before
    // 01-10), then by code.
    const QString own = m_sValues[info.codeIndex];
    // Positions in substr count from 1. For 01 with separator -, start is 2 + 1 + 1 = 4, which
    // turns 01-10 into 10.
    const int start = own.isEmpty() ? 1 : int(own.size() + info.separator.size()) + 1;
    QString sep = info.separator;
    // The order clause has no parameters, so the separator is written as a literal and its quotes
    // are doubled.
    sep.replace(QLatin1Char('\''), QLatin1String("''"));
    const QString rest = QStringLiteral("substr(%1, %2)").arg(code).arg(start);
    const QString pos = QStringLiteral("instr(%1, '%2')").arg(rest, sep);
    // Without a further separator instr gives 0, and 1000 stands in for its position so that up to
    // 999 characters are kept. Using 0 itself would give substr a length of -1.
    const QString len = QStringLiteral("iif(%1 > 0, %1, 1000)").arg(pos);
    return QStringLiteral("Order By Val(rtrim(substr(%1, 1, %2 - 1))), %3").arg(rest, len, code);
}

QString CKvData::BuildSetClause(const SchemaInfo& info, const CKvData& old, QVariantList* params) const
{
    QStringList parts;
    // Only key columns are set, since a rename leaves the rest of a descendant's row alone.
    for (int col = 0; col < info.ColumnCount(); ++col) {
        if (!info.keyFlags[col])
            continue;
        const QString name = DaoQuoteName(info.names[col]);
        if (col < info.longCount) {
            parts << name + QStringLiteral(" = ?");
            *params << m_lValues[col];
        } else if (col < info.longCount + info.doubleCount) {
            parts << name + QStringLiteral(" = ?");
            *params << m_dValues[col - info.longCount];
        } else {
            const int i = col - info.longCount - info.doubleCount;
            if (i != info.codeIndex) {
                parts << name + QStringLiteral(" = ?");
                *params << m_sValues[i];
            } else if (!m_sValues[i].isEmpty()) {
                KvRequireSafeCode(m_sValues[i], info.separator);
                // The rest of the row's own code is kept behind the new one. Renaming 01 to 02-1
                // takes substr from 3, so 01-3 becomes 02-1-3, and 01 itself becomes 02-1.
                parts << QStringLiteral("%1 = ? || substr(%1, ?)").arg(name);
                *params << m_sValues[i] << int(old.m_sValues[i].size()) + 1;
            }
        }
    }
    if (info.HasCode() && info.HasLevel()) {
        const QString level = DaoQuoteName(info.LevelName());
        // The level moves by the difference in depth, the same for the whole subtree: from 01 to
        // 02-1 it is 2 - 1 = 1. Its value is appended last because this part comes last in the
        // clause.
        parts << QStringLiteral("%1 = %1 + (?)").arg(level);
        *params << KvCodeDepth(m_sValues[info.codeIndex], info.separator)
                       - KvCodeDepth(old.m_sValues[info.codeIndex], info.separator);
    }
    return parts.isEmpty() ? QString() : QStringLiteral("Set ") + parts.join(QStringLiteral(", "));
}

QList<CColumnDesc> CKvData::MakeColumnDescs(const SchemaInfo& info) const
{
    QList<CColumnDesc> descs;
    for (const QString& name : info.names) {
        CColumnDesc d;
        d.name = name;
        descs << d;
    }
    GetColumnDescs(&descs);
    // Descriptors match columns by position, so an override that adds or removes entries would
    // attach rules to the wrong columns.
    if (descs.size() != info.names.size())
        throw CDaoException(QStringLiteral("表“%1”的字段说明与字段数不符！").arg(info.table));
    return descs;
}

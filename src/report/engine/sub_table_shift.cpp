/*
 * Decides whether the stored values of a report's sub-tables can be shifted by SQL alone, and does
 * the shift. Canonical only reads: it takes the catalogue from bbInfo7, walks the values in
 * bbInfo6 and gives false at the first row that does not fit. Apply then moves the rows of bbInfo6
 * in place and checks nothing again, so it relies on Canonical having held for the same report.
 */
#include "report/engine/sub_table_shift.h"

#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "report/engine/kvar_support.h"

#include <QHash>

#include <sqlite3.h>

#include <cstring>

namespace SubTableShift {

namespace {

bool IsTrimByte(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The column holds a text that a read, right trim and write back would
// store again byte for byte; banned: the cell-part characters a load
// cleans away.
bool CleanText(sqlite3_stmt* st, int column, bool banControls)
{
    // The type is asked before the text, as sqlite3_column_text may convert the value; a NULL or a
    // number counts as not clean.
    if (sqlite3_column_type(st, column) != SQLITE_TEXT)
        return false;
    const auto* text = sqlite3_column_text(st, column);
    const int n = sqlite3_column_bytes(st, column);
    if (n == 0)
        return !banControls; // an empty value is not stored
    if (IsTrimByte(text[n - 1]))
        return false;
    bool ascii = true;
    for (int i = 0; i < n; ++i) {
        const unsigned char c = text[i];
        if (banControls && (c == 0x01 || c == 0x03 || c == '\t' || c == '\n' || c == '\r'))
            return false;
        ascii = ascii && c < 0x80;
    }
    if (ascii)
        return true;
    // Invalid UTF-8 turns into replacement characters when decoded, so its bytes come back
    // different and the text is refused.
    const QByteArray bytes(reinterpret_cast<const char*>(text), n);
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// Moves the value rows along one axis: count rows or columns inserted
// before `at` (from 0), or removed from it on.
void Move(CDaoDatabase* db, int nNo, bool rows, int at, int count, bool remove)
{
    const QString sql = rows ? QStringLiteral("ny") : QStringLiteral("nx");
    if (remove) {
        // Positions are stored from 1 while `at` counts from 0: at 2 and count 3 delete 3, 4 and
        // 5, then 6 becomes 3. The delete must come first, or the rows moved back would fall into
        // the range it clears.
        db->Execute(QStringLiteral("DELETE FROM bbInfo6 WHERE nNo = ?1 AND %1 > ?2 AND %1 <= ?2 + ?3").arg(sql),
                    {nNo, at, count});
        db->Execute(QStringLiteral("UPDATE bbInfo6 SET %1 = %1 - ?3 WHERE nNo = ?1 AND %1 > ?2 + ?3").arg(sql),
                    {nNo, at, count});
    } else {
        db->Execute(QStringLiteral("UPDATE bbInfo6 SET %1 = %1 + ?3 WHERE nNo = ?1 AND %1 > ?2").arg(sql),
                    {nNo, at, count});
    }
}

} // namespace

bool Canonical(CDaoDatabase* db, int nNo, int columns, int rows)
{
    // Sub-number -> its catalogue rows, or -1 when one of them is not clean.
    QHash<QString, int> catalogue;
    {
        CDaoStatement st(db, QStringLiteral("SELECT sSubNo, sNa, srptNo FROM bbInfo7 WHERE nNo = ?"));
        st.Bind({nNo});
        while (st.Step()) {
            int& count = catalogue[st.ColumnText(0)];
            const bool clean = CleanText(st.Handle(), 1, false) && CleanText(st.Handle(), 2, false);
            // Once -1, the count stays -1. The value rows below accept a count of 1 alone, so a
            // bad catalogue row matters only when values belong to it.
            count = count < 0 || !clean ? -1 : count + 1;
        }
    }
    // The order puts two rows for one cell next to each other, so comparing with the previous row
    // is enough.
    CDaoStatement st(db, QStringLiteral("SELECT sSubNo, nx, ny, sValue FROM bbInfo6 WHERE nNo = ? "
                                        "ORDER BY sSubNo, nx, ny"));
    st.Bind({nNo});
    sqlite3_stmt* h = st.Handle();
    QByteArray sub;
    bool first = true;
    qint64 lastX = 0, lastY = 0;
    while (st.Step()) {
        if (sqlite3_column_type(h, 0) != SQLITE_TEXT || sqlite3_column_type(h, 1) != SQLITE_INTEGER
            || sqlite3_column_type(h, 2) != SQLITE_INTEGER || !CleanText(h, 3, true))
            return false;
        const qint64 x = sqlite3_column_int64(h, 1), y = sqlite3_column_int64(h, 2);
        if (x < 1 || y < 1 || x > columns || y > rows)
            return false;
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(h, 0));
        const int length = sqlite3_column_bytes(h, 0);
        if (first || length != sub.size() || std::memcmp(name, sub.constData(), size_t(length)) != 0) {
            // Copied, since SQLite's text pointer does not outlive the next Step.
            sub = QByteArray(name, length);
            first = false;
            const QString number = QString::fromUtf8(sub);
            if (number.isEmpty() || number.toUtf8() != sub || KvarSupport::StoredSubNo(number.trimmed()) != number
                || catalogue.value(number) != 1)
                return false;
        } else if (x == lastX && y == lastY) {
            return false; // two rows for one cell
        }
        lastX = x;
        lastY = y;
    }
    return true;
}

void Apply(CDaoDatabase* db, int nNo, const QList<KvarRowColChange>& changes)
{
    // Each change works on the positions the ones before it left, so their order counts. With one
    // of the two amounts at 0 the sum has the other's sign: rows -3 and columns 0 remove 3 rows.
    for (const KvarRowColChange& change : changes) {
        const bool remove = change.nColChange + change.nRowChange < 0;
        if (change.nRowChange != 0)
            Move(db, nNo, true, change.nStartRow, qAbs(change.nRowChange), remove);
        if (change.nColChange != 0)
            Move(db, nNo, false, change.nStartCol, qAbs(change.nColChange), remove);
    }
}

} // namespace SubTableShift

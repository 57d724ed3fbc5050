/*
 * Words a failed engine call as a sentence for the user. The primary result code chooses the texts
 * about the file as a whole; for constraint and schema errors the engine's English message is
 * taken apart by patterns, and for missing columns and type mismatches the tables are found in the
 * statement's text and checked against the schema. Those lookups run on the connection that failed
 * and replace its last error, so the message is copied first. An empty text from a helper means it
 * could not tell, and the caller falls back to a more general wording or to the engine's own
 * message.
 */
#include "core/db/dao_engine_message.h"

#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

namespace {

// Empty without a connection, and also for a database in memory, which has no file; the sentence
// then shows an empty name.
QString FileOf(sqlite3* db)
{
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    return file ? QString::fromUtf8(file) : QString();
}

// An identifier as the engine's messages and our statements write it:
// bare, "quoted" or [bracketed].
QString Unquote(QString name)
{
    name = name.trimmed();
    // The size test keeps a lone quote, which both starts and ends the text, from being cut.
    // Inside quotes a doubled quote stands for one: "a""b" gives a"b.
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        return name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    if (name.size() >= 2 && name.startsWith(u'[') && name.endsWith(u']'))
        return name.mid(1, name.size() - 2);
    return name;
}

// Runs a one-row lookup with two texts bound; its first column, or an
// empty text. Failures stay quiet: the message is built without it.
QString Lookup(sqlite3* db, const char* sql, const QString& a, const QString& b = QString())
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK || !st) {
        sqlite3_finalize(st);
        return QString();
    }
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    sqlite3_bind_text(st, 1, ua.constData(), int(ua.size()), SQLITE_TRANSIENT);
    // The engine returns the highest parameter number, so a statement that uses ?1 twice has one
    // parameter and takes only the first text.
    if (sqlite3_bind_parameter_count(st) > 1)
        sqlite3_bind_text(st, 2, ub.constData(), int(ub.size()), SQLITE_TRANSIENT);
    QString out;
    // The text belongs to the statement, so it is copied into the QString before the statement is
    // finalised.
    if (sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

// The table's or view's name as the schema spells it, whatever case the statement used; empty also
// answers that there is none of that name.
QString StoredTableName(sqlite3* db, const QString& table)
{
    return Lookup(db, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE",
                  table);
}

bool TableHasColumn(sqlite3* db, const QString& table, const QString& column)
{
    return !Lookup(db, "SELECT name FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE", table, column).isEmpty();
}

// The tables a statement names after FROM (with its comma list), JOIN,
// INTO and UPDATE.
QStringList TablesOf(const QString& sql)
{
    // A bare name may hold any character from U+0080 up, so Chinese table names are found without
    // quotes.
    static const QRegularExpression name(
        QStringLiteral("\\s*(\"(?:[^\"]|\"\")+\"|\\[[^\\]]+\\]|[\\w\\x{80}-\\x{10FFFF}]+)"));
    static const QRegularExpression keyword(QStringLiteral("\\b(FROM|JOIN|INTO|UPDATE)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The \G ties the match to the place just after the table name, and the lookahead keeps a
    // following keyword, as WHERE in "FROM bill WHERE", from passing for an alias.
    static const QRegularExpression alias(
        QStringLiteral("\\G\\s*(?:AS\\s+)?(?!(?:WHERE|ON|GROUP|ORDER|LEFT|RIGHT|INNER|OUTER|CROSS|JOIN|SET|VALUES|"
                       "HAVING|LIMIT|UNION|USING|SELECT)\\b)[\\w\\x{80}-\\x{10FFFF}]+"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    auto it = keyword.globalMatch(sql);
    while (it.hasNext()) {
        const QRegularExpressionMatch k = it.next();
        qsizetype pos = k.capturedEnd();
        // For "FROM bill b, item AS i WHERE" the loop takes bill, steps over b and the comma,
        // takes item, steps over its alias and stops as no comma follows. A subquery's opening
        // bracket is no name and ends the loop at once; the FROM inside it is a keyword match of
        // its own.
        for (;;) {
            const QRegularExpressionMatch n =
                name.match(sql, pos, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (!n.hasMatch())
                break;
            tables << Unquote(n.captured(1));
            pos = n.capturedEnd();
            // Only FROM is followed by a comma list; the other keywords give one name each.
            if (k.captured(1).compare(QLatin1String("FROM"), Qt::CaseInsensitive) != 0)
                break;
            const QRegularExpressionMatch a = alias.match(sql, pos);
            if (a.hasMatch())
                pos = a.capturedEnd();
            while (pos < sql.size() && sql[pos].isSpace())
                ++pos;
            if (pos >= sql.size() || sql[pos] != u',')
                break;
            ++pos;
        }
    }
    return tables;
}

// The table of a statement that lacks the column; empty when none of them
// can be told.
QString TableLacking(sqlite3* db, const QString& sql, const QString& column)
{
    // Tables are tried in the order the statement names them. A name the schema does not know,
    // such as that of a common table expression, is passed over.
    for (const QString& t : TablesOf(sql)) {
        const QString stored = StoredTableName(db, t);
        if (!stored.isEmpty() && !TableHasColumn(db, stored, column))
            return stored;
    }
    return QString();
}

// A value that is no integer for the column a table keeps as its row
// number (its INTEGER PRIMARY KEY, the one column whose type the engine
// holds to in a table of loose types): that table and column, for the
// first table of the statement that has one.
QString MismatchMessage(sqlite3* db, const QString& sql)
{
    // In the lookup, pk is a column's place in the primary key. The count must be 1 because a
    // column of a composite key is not the row number, even when declared INTEGER.
    for (const QString& t : TablesOf(sql)) {
        const QString stored = StoredTableName(db, t);
        const QString column =
            stored.isEmpty() ? QString()
                             : Lookup(db,
                                      "SELECT name FROM pragma_table_info(?1) WHERE pk = 1 AND upper(type) = 'INTEGER' "
                                      "AND (SELECT count(*) FROM pragma_table_info(?1) WHERE pk > 0) = 1",
                                      stored);
        if (!column.isEmpty())
            return QStringLiteral("数据表“%1”的字段“%2”的类型与本程序不符！").arg(stored, column);
    }
    return QStringLiteral("数据的类型与数据表的字段不符！");
}

QString MissingColumn(sqlite3* db, const QString& sql, QString column)
{
    QString table;
    // The last dot parts the column from its qualifier: "bill.price" gives bill and price. A
    // qualifier that is an alias is not found in the schema, so for "b.price" in "FROM bill b" the
    // table stays empty and TableLacking finds bill from the statement.
    const qsizetype dot = column.lastIndexOf(u'.');
    if (dot > 0) {
        table = StoredTableName(db, Unquote(column.left(dot)));
        column = column.mid(dot + 1);
    }
    column = Unquote(column);
    if (table.isEmpty())
        table = TableLacking(db, sql, column);
    if (table.isEmpty())
        return QStringLiteral("数据表缺少字段“%1”！").arg(column);
    return QStringLiteral("数据表“%1”缺少字段“%2”！").arg(table, column);
}

// "T.C" of a constraint message as table and column.
QString TableColumn(const QString& qualified, QString* column)
{
    const qsizetype dot = qualified.indexOf(u'.');
    *column = dot < 0 ? qualified : qualified.mid(dot + 1);
    // Without a dot the whole text is the column and the table is empty, which callers of
    // TableColumnOf take as no match.
    return dot < 0 ? QString() : qualified.left(dot);
}

// The table and column of an engine message whose rule captures "T.C";
// an empty table when it does not match.
QString TableColumnOf(const QRegularExpression& rule, const QString& text, QString* column)
{
    const QRegularExpressionMatch m = rule.match(text);
    return m.hasMatch() ? TableColumn(m.captured(1), column) : QString();
}

QString SchemaMessage(sqlite3* db, const QString& text, const QString& sql)
{
    // The engine may put the schema before the name: "main.bill" is shown as bill.
    static const QRegularExpression noTable(QStringLiteral("^no such table: (?:main\\.)?(.+)$"));
    static const QRegularExpression noColumn(QStringLiteral("^no such column: (.+)$"));
    static const QRegularExpression noNamed(QStringLiteral("^table (.+) has no column named (.+)$"));
    static const QRegularExpression count(
        QStringLiteral("^table (.+) has \\d+ columns but \\d+ values were supplied$"));
    if (const QRegularExpressionMatch m = noTable.match(text); m.hasMatch())
        return QStringLiteral("数据表“%1”不存在！").arg(Unquote(m.captured(1)));
    if (const QRegularExpressionMatch m = noNamed.match(text); m.hasMatch())
        return QStringLiteral("数据表“%1”缺少字段“%2”！").arg(Unquote(m.captured(1)), Unquote(m.captured(2)));
    if (const QRegularExpressionMatch m = noColumn.match(text); m.hasMatch())
        return MissingColumn(db, sql, m.captured(1));
    if (const QRegularExpressionMatch m = count.match(text); m.hasMatch())
        return QStringLiteral("数据表“%1”的字段数目不对！").arg(Unquote(m.captured(1)));
    return QString();
}

// Expects the extended code: a plain SQLITE_CONSTRAINT matches no case and gives an empty text.
// CDaoDatabase turns extended codes on for each connection it opens.
QString ConstraintMessage(int code, const QString& text)
{
    switch (code) {
    case SQLITE_CONSTRAINT_CHECK: {
        // The width rule of a text column (see DaoColumnSql).
        static const QRegularExpression width(
            QStringLiteral("CHECK constraint failed: length\\(\"?((?:[^\"]|\"\")+)\"?\\) <= (\\d+)"));
        // From "CHECK constraint failed: length("name") <= 20" come the field name and the width
        // 20. Any other CHECK rule gets the general sentence below.
        const QRegularExpressionMatch m = width.match(text);
        if (m.hasMatch())
            return QStringLiteral("字段“%1”不能超过%2个字符！")
                .arg(m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\"")), m.captured(2));
        return QStringLiteral("数据不符合数据表的规定，不能写入！");
    }
    case SQLITE_CONSTRAINT_NOTNULL: {
        static const QRegularExpression rule(QStringLiteral("NOT NULL constraint failed: (.+)$"));
        QString column;
        const QString table = TableColumnOf(rule, text, &column);
        if (!table.isEmpty())
            return QStringLiteral("数据表“%1”的字段“%2”不能为空！").arg(table, column);
        break;
    }
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: {
        static const QRegularExpression rule(QStringLiteral("constraint failed: (.+)$"));
        const QRegularExpressionMatch m = rule.match(text);
        if (!m.hasMatch())
            break;
        QString table;
        QStringList columns;
        // A key of several columns lists each with its table: "bill.no, bill.line" gives the table
        // bill and the columns no and line. The columns of one key share their table, so keeping
        // the last one read is enough.
        for (const QString& qualified : m.captured(1).split(QStringLiteral(", "))) {
            QString column;
            table = TableColumn(qualified, &column);
            columns << column;
        }
        return QStringLiteral("数据表“%1”中已有相同“%2”的记录！").arg(table, columns.join(QStringLiteral("、")));
    }
    case SQLITE_CONSTRAINT_DATATYPE: {
        // A table whose column type was changed: "cannot store TEXT value in
        // INTEGER column T.C".
        static const QRegularExpression rule(QStringLiteral("column (.+)$"));
        QString column;
        const QString table = TableColumnOf(rule, text, &column);
        if (!table.isEmpty())
            return QStringLiteral("数据表“%1”的字段“%2”的类型与本程序不符！").arg(table, column);
        break;
    }
    default: break;
    }
    return QString();
}

} // namespace

// To be called before anything else runs on the connection, as the engine keeps only the message
// of its latest call. The statement's text is needed just for mismatches and missing columns,
// where the message alone may not name the table.
QString DaoEngineMessage(sqlite3* db, int code, const QString& sql)
{
    // Read before any lookup below replaces it.
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    const QString file = FileOf(db);
    // The low byte is the primary code, so each extended form finds its family: SQLITE_IOERR_READ,
    // 266, gives 10, SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("另一个程序正在使用数据库文件“%1”，请稍后再试！").arg(file);
    case SQLITE_READONLY:
        // The full code is compared here, since the primary one cannot tell a moved file from a
        // write-protected one.
        if (code == SQLITE_READONLY_DBMOVED)
            return QStringLiteral("数据库文件“%1”已被别的程序移走或替换，请重新登录！").arg(file);
        return QStringLiteral("数据库文件“%1”是只读的，不能写入！").arg(file);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return QStringLiteral("数据库文件“%1”已损坏！").arg(file);
    case SQLITE_FULL: return QStringLiteral("磁盘已满，不能写入数据库文件“%1”！").arg(file);
    case SQLITE_IOERR: return QStringLiteral("读写数据库文件“%1”出错！").arg(file);
    case SQLITE_CANTOPEN: return QStringLiteral("不能打开数据库文件“%1”！").arg(file);
    case SQLITE_MISMATCH: return MismatchMessage(db, sql);
    case SQLITE_CONSTRAINT:
        // The full code goes along because the kind of constraint is in its upper bits:
        // SQLITE_CONSTRAINT_UNIQUE is 2067, which is 19 + 8 * 256.
        if (const QString worded = ConstraintMessage(code, text); !worded.isEmpty())
            return worded;
        break;
    case SQLITE_ERROR:
        if (const QString worded = SchemaMessage(db, text, sql); !worded.isEmpty())
            return worded;
        break;
    default: break;
    }
    // Errors without a wording of their own keep the engine's English text; without a connection
    // it is empty.
    return text;
}

#include "core/db/kv_dbset.h"

#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"

#include <QCryptographicHash>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

inline bool IsTrimSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// The column's text, its trailing blanks left out; null for NULL.
inline QByteArrayView TrimmedText(sqlite3_stmt* st, int col)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    if (!p)
        return {};
    int n = sqlite3_column_bytes(st, col);
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t' || p[n - 1] == '\r' || p[n - 1] == '\n'
                     || p[n - 1] == '\v' || p[n - 1] == '\f'))
        --n;
    return QByteArrayView(p, n);
}

inline QString ReadText(sqlite3_stmt* st, int col)
{
    return QString::fromUtf8(TrimmedText(st, col));
}

// Decodes UTF-8 that is plainly well formed, characters of the basic plane
// other than the byte-order mark and the non-characters, into out (room for
// one unit a byte) and gives the units written; -1 at anything else, which
// the library's conversion then takes with its own rules.
qsizetype DecodePlainUtf8(QByteArrayView text, char16_t* out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    char16_t* o = out;
    while (p < end) {
        const unsigned c = *p;
        if (c < 0x80) {
            // A run of ASCII (digits, codes) four bytes at a time.
            while (end - p >= 4) {
                quint32 w;
                std::memcpy(&w, p, sizeof w);
                if (w & 0x80808080u)
                    break;
                o[0] = char16_t(p[0]);
                o[1] = char16_t(p[1]);
                o[2] = char16_t(p[2]);
                o[3] = char16_t(p[3]);
                o += 4;
                p += 4;
            }
            while (p < end && *p < 0x80)
                *o++ = char16_t(*p++);
            continue;
        }
        // Three bytes (the Chinese characters) before two.
        if (c - 0xE0 < 0x10) {
            if (end - p < 3)
                return -1;
            // Continuation bytes become 0 to 0x3F, anything else more.
            const unsigned b1 = p[1] ^ 0x80u;
            const unsigned b2 = p[2] ^ 0x80u;
            if ((b1 | b2) > 0x3F)
                return -1;
            const unsigned u = ((c & 0x0F) << 12) | (b1 << 6) | b2;
            // Below the surrogates first.
            if (!(u - 0x800 < 0xD800 - 0x800 || u - 0xE000 < 0xFDD0 - 0xE000
                  || (u - 0xFDF0 < 0xFFFE - 0xFDF0 && u != 0xFEFF)))
                return -1;
            *o++ = char16_t(u);
            p += 3;
            continue;
        }
        if (c - 0xC2 < 0xE0 - 0xC2 && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            *o++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
            continue;
        }
        return -1;
    }
    return o - out;
}

// Reads the column's text into value as ReadText does. A value no copy
// shares is decoded straight into its own buffer, grown only when a text
// is longer than any before it: a text column read row after row keeps
// one buffer instead of making and freeing one a row.
inline void ReadTextInto(sqlite3_stmt* st, int col, QString& value)
{
    const QByteArrayView text = TrimmedText(st, col);
    if (!text.isEmpty() && value.isDetached()) {
        if (value.capacity() < text.size())
            value.reserve(text.size());
        // What resize does, without its call: the length set and the
        // terminator written after the last unit (the buffer holds it).
        QString::DataPointer& d = value.data_ptr();
        const qsizetype units = DecodePlainUtf8(text, d.data());
        if (units >= 0) {
            d.size = units;
            d.data()[units] = u'\0';
            return;
        }
    }
    value = QString::fromUtf8(text);
}

inline char16_t AsciiFold(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Position of an "Expr1nnn" name, or -1.
int ExprPosition(const QString& name)
{
    if (name.size() < 8 || !name.startsWith(QLatin1String("Expr"), Qt::CaseInsensitive))
        return -1;
    bool ok = false;
    const int n = name.mid(4).toInt(&ok);
    return ok && n >= 1000 ? n - 1000 : -1;
}

// Whether a result column's name (UTF-8) is the name asked for, case
// folded. Names are nearly always plain ASCII, compared here byte by byte
// without building a string; any other character takes the full compare.
bool IsColumnName(const QString& name, const char* column)
{
    if (!column)
        return false;
    const qsizetype n = name.size();
    const char16_t* want = reinterpret_cast<const char16_t*>(name.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = want[i];
        const auto b = static_cast<unsigned char>(column[i]);
        if (a >= 0x80 || b >= 0x80) {
            const QString full = QString::fromUtf8(column);
            return full.size() == n && full.compare(name, Qt::CaseInsensitive) == 0;
        }
        if (b == 0 || AsciiFold(a) != AsciiFold(b))
            return false;
    }
    return column[n] == 0;
}

} // namespace

QString KvRightTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && IsTrimSpace(s[n - 1].unicode()))
        --n;
    return n == s.size() ? s : s.left(n);
}

KV_Dbset::KV_Dbset(int nLongs, int nDoubles, int nTexts, CDaoDatabase* db)
    : m_lValues(size_t(nLongs), 0)
    , m_dValues(size_t(nDoubles), 0.0)
    , m_sValues(size_t(nTexts))
    , m_db(db)
{
    for (int i = 0; i < nLongs; ++i)
        m_lNames << QString();
    for (int i = 0; i < nDoubles; ++i)
        m_dNames << QString();
    for (int i = 0; i < nTexts; ++i)
        m_sNames << QString();
}

KV_Dbset::~KV_Dbset() = default;

void KV_Dbset::SetNames(const QStringList& longs, const QStringList& doubles, const QStringList& texts)
{
    if (longs.size() != m_lNames.size() || doubles.size() != m_dNames.size() || texts.size() != m_sNames.size())
        throw CDaoException(QStringLiteral("记录集列数不符！"));
    m_lNames = longs;
    m_dNames = doubles;
    m_sNames = texts;
}

void KV_Dbset::BindColumns()
{
    sqlite3_stmt* st = m_stmt->Handle();
    const int n = m_stmt->ColumnCount();
    auto find = [&](const QString& name) {
        for (int i = 0; i < n; ++i)
            if (IsColumnName(name, sqlite3_column_name(st, i)))
                return i;
        const int pos = ExprPosition(name);
        if (pos >= 0 && pos < n)
            return pos;
        throw CDaoException(QStringLiteral("在此集合中找不到项目“%1”。").arg(name));
    };
    m_lCols.clear();
    m_dCols.clear();
    m_sCols.clear();
    for (const QString& s : m_lNames)
        m_lCols.push_back(find(s));
    for (const QString& s : m_dNames)
        m_dCols.push_back(find(s));
    for (const QString& s : m_sNames)
        m_sCols.push_back(find(s));
}

void KV_Dbset::Open(const QString& sql, const QVariantList& params)
{
    Close();
    if (!m_db || !m_db->IsOpen())
        throw CDaoException(QStringLiteral("数据库未打开！"));
    m_stmt = std::make_unique<CDaoStatement>(m_db, sql);
    m_stmt->Bind(params);
    BindColumns();
    m_count = 0;
    m_position = -1;
    m_atEnd = false;
    m_bof = false;
    Step();
    if (m_eof)
        m_bof = true;
}

void KV_Dbset::Close()
{
    m_stmt.reset();
    m_eof = true;
    m_bof = true;
}

void KV_Dbset::Fetch()
{
    sqlite3_stmt* st = m_stmt->Handle();
    for (size_t i = 0; i < m_lCols.size(); ++i)
        m_lValues[i] = sqlite3_column_int(st, m_lCols[i]);
    for (size_t i = 0; i < m_dCols.size(); ++i)
        m_dValues[i] = sqlite3_column_double(st, m_dCols[i]);
    for (size_t i = 0; i < m_sCols.size(); ++i)
        ReadTextInto(st, m_sCols[i], m_sValues[i]);
}

void KV_Dbset::Step()
{
    if (m_atEnd) {
        m_eof = true;
        return;
    }
    if (m_stmt->Step()) {
        ++m_position;
        if (m_position + 1 > m_count)
            m_count = m_position + 1;
        Fetch();
        m_eof = false;
    } else {
        m_eof = true;
    }
}

void KV_Dbset::MoveNext()
{
    if (!m_stmt || m_eof)
        throw CDaoException(QStringLiteral("没有当前记录。"));
    Step();
}

void KV_Dbset::MoveFirst()
{
    if (!m_stmt)
        throw CDaoException(QStringLiteral("记录集未打开！"));
    m_stmt->Reset();
    m_position = -1;
    m_atEnd = false;
    Step();
    m_bof = m_eof;
}

void KV_Dbset::MoveLast()
{
    if (!m_stmt)
        throw CDaoException(QStringLiteral("记录集未打开！"));
    if (m_eof && m_count == 0)
        throw CDaoException(QStringLiteral("没有当前记录。"));
    if (m_eof)
        MoveFirst();
    // Step to the end; the arrays keep the values of the last row, and the
    // recordset stands on it until the next move.
    while (m_stmt->Step()) {
        ++m_position;
        Fetch();
    }
    if (m_position + 1 > m_count)
        m_count = m_position + 1;
    m_eof = false;
    m_atEnd = true;
}

namespace {
// A select of one value: with one result column the recordset's lookup of
// "Expr1000" finds the first, so it is read straight from the statement;
// any other shape goes through the recordset, which names its columns.
template <typename Value, typename Read>
Value SelectOne(CDaoDatabase* db, const QString& sql, const QVariantList& params, Value none, Read read,
                Value (*named)(CDaoDatabase*, const QString&, const QVariantList&))
{
    CDaoStatement st(db, sql);
    if (st.ColumnCount() != 1)
        return named(db, sql, params);
    st.Bind(params);
    return st.Step() ? read(st.Handle()) : none;
}

long NamedLong(CDaoDatabase* db, const QString& sql, const QVariantList& params)
{
    KV_Dbset rs(1, 0, 0, db);
    rs.m_lNames[0] = QStringLiteral("Expr1000");
    rs.Open(sql, params);
    return rs.IsEOF() ? 0 : rs.m_lValues[0];
}

double NamedDouble(CDaoDatabase* db, const QString& sql, const QVariantList& params)
{
    KV_Dbset rs(0, 1, 0, db);
    rs.m_dNames[0] = QStringLiteral("Expr1000");
    rs.Open(sql, params);
    return rs.IsEOF() ? 0.0 : rs.m_dValues[0];
}

QString NamedString(CDaoDatabase* db, const QString& sql, const QVariantList& params)
{
    KV_Dbset rs(0, 0, 1, db);
    rs.m_sNames[0] = QStringLiteral("Expr1000");
    rs.Open(sql, params);
    return rs.IsEOF() ? QString() : rs.m_sValues[0];
}
} // namespace

long DaoSelectLong(CDaoDatabase* db, const QString& sql, const QVariantList& params)
{
    return SelectOne<long>(
        db, sql, params, 0, [](sqlite3_stmt* st) { return long(sqlite3_column_int(st, 0)); }, &NamedLong);
}

double DaoSelectDouble(CDaoDatabase* db, const QString& sql, const QVariantList& params)
{
    return SelectOne<double>(
        db, sql, params, 0.0, [](sqlite3_stmt* st) { return sqlite3_column_double(st, 0); }, &NamedDouble);
}

QString DaoSelectString(CDaoDatabase* db, const QString& sql, const QVariantList& params)
{
    return SelectOne<QString>(
        db, sql, params, QString(), [](sqlite3_stmt* st) { return ReadText(st, 0); }, &NamedString);
}

QByteArray DaoSelectRowBytes(CDaoDatabase* db, const QString& sql, const QVariantList& params)
{
    CDaoStatement st(db, sql);
    st.Bind(params);
    sqlite3_stmt* h = st.Handle();
    // The values are gathered into one buffer with plain copies: a bill's
    // rows are a few kilobytes, and per-value calls into a byte array cost
    // more than the copying.
    std::string bytes(4096, '\0');
    size_t used = 0;
    const auto add = [&](const void* data, size_t size) __attribute__((always_inline)) {
        if (used + size > bytes.size()) [[unlikely]]
            bytes.resize(std::max(2 * bytes.size(), used + size));
        std::memcpy(bytes.data() + used, data, size);
        used += size;
    };
    const int columns = st.ColumnCount();
    qint64 rows = 0;
    while (st.Step()) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            // The type, the length and the bytes: no two rows run together.
            // Numbers as they are stored, never turned into text.
            const qint32 type = sqlite3_column_type(h, c);
            add(&type, sizeof type);
            if (type == SQLITE_INTEGER) {
                const qint64 v = sqlite3_column_int64(h, c);
                add(&v, sizeof v);
            } else if (type == SQLITE_FLOAT) {
                const double v = sqlite3_column_double(h, c);
                add(&v, sizeof v);
            } else {
                const void* data = type == SQLITE_NULL ? nullptr : sqlite3_column_blob(h, c);
                const qint32 size = type == SQLITE_NULL ? 0 : sqlite3_column_bytes(h, c);
                add(&size, sizeof size);
                if (size > 0)
                    add(data, size_t(size));
            }
        }
    }
    add(&rows, sizeof rows);
    return QByteArray(bytes.data(), qsizetype(used));
}

QByteArray DaoSelectDigest(CDaoDatabase* db, const QString& sql, const QVariantList& params)
{
    // A 256-bit digest of the same strength as SHA-256, at less than half
    // its cost (the library's hashes run without special instructions).
    return QCryptographicHash::hash(DaoSelectRowBytes(db, sql, params), QCryptographicHash::Blake2b_256);
}

bool DaoTableExists(CDaoDatabase* db, const QString& table)
{
    return db->TableExists(table);
}

bool DaoFieldExists(CDaoDatabase* db, const QString& table, const QString& field)
{
    return db->FieldExists(table, field);
}

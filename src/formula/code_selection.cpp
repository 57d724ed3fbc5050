#include "formula/code_selection.h"

#include "core/db/dao_collation.h"
#include "core/db/dao_schema.h"

namespace {

// A code with "*" and "?" as a pattern of the engine's LIKE, with the
// engine's own wildcards and the escape character taken literally.
QString LikePattern(const QString& code)
{
    QString out;
    for (QChar c : code) {
        switch (c.unicode()) {
        case '*': out += u'%'; break;
        case '?': out += u'_'; break;
        case '%':
        case '_':
        case '\\':
            out += u'\\';
            out += c;
            break;
        default: out += c; break;
        }
    }
    return out;
}

inline unsigned char Fold(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// The bytes of the UTF-8 character at p.
inline int CharBytes(const char* p, int left)
{
    const auto c = static_cast<unsigned char>(*p);
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return n > left ? left : n;
}

// The first text after every text that begins with key (a folded key),
// under the folded order; empty when there is none.
QByteArray KeyEnd(QByteArray key)
{
    while (!key.isEmpty()) {
        auto last = static_cast<unsigned char>(key.back());
        if (last < 0xFF) {
            ++last;
            // Folded texts hold no capitals: after '@' comes '['.
            if (last >= 'A' && last <= 'Z')
                last = '[';
            key.back() = char(last);
            return key;
        }
        key.chop(1);
    }
    return key;
}

// KeyEnd for a text bound to a statement: the last character raised by one.
QString TextEnd(QString text)
{
    while (!text.isEmpty()) {
        const char16_t last = text.back().unicode();
        if (last < 0xD7FF) {
            char16_t next = char16_t(last + 1);
            if (next >= u'A' && next <= u'Z')
                next = u'[';
            text.back() = QChar(next);
            return text;
        }
        text.chop(1);
    }
    return text;
}

bool StartsNoCase(const char* data, int bytes, const QByteArray& prefix)
{
    return bytes >= prefix.size()
           && DaoNoCase::Compare(data, int(prefix.size()), prefix.constData(), int(prefix.size())) == 0;
}

} // namespace

bool CodeLikeMatch(const char* pattern, int patternBytes, const char* text, int textBytes)
{
    int p = 0, t = 0;
    // The position after the last '%' and the text position it was tried at.
    int starP = -1, starT = 0;
    while (t < textBytes) {
        if (p < patternBytes && pattern[p] == '%') {
            while (p < patternBytes && pattern[p] == '%')
                ++p;
            starP = p;
            starT = t;
            continue;
        }
        if (p < patternBytes) {
            if (pattern[p] == '_') {
                ++p;
                t += CharBytes(text + t, textBytes - t);
                continue;
            }
            int at = p;
            if (pattern[at] == '\\' && at + 1 < patternBytes)
                ++at;
            const int n = CharBytes(pattern + at, patternBytes - at);
            const int m = CharBytes(text + t, textBytes - t);
            bool same = n == m;
            for (int i = 0; same && i < n; ++i)
                same =
                    Fold(static_cast<unsigned char>(pattern[at + i])) == Fold(static_cast<unsigned char>(text[t + i]));
            if (same) {
                p = at + n;
                t += m;
                continue;
            }
        }
        if (starP < 0)
            return false;
        // The last '%' takes one more character.
        starT += CharBytes(text + starT, textBytes - starT);
        t = starT;
        p = starP;
    }
    while (p < patternBytes && pattern[p] == '%')
        ++p;
    return p == patternBytes;
}

CCodeSelection::CCodeSelection(const QStringList& codes, const QString& separator) : m_separated(!separator.isEmpty())
{
    for (const QString& code : codes) {
        Code c;
        c.text = code.toUtf8();
        c.prefix = (code + separator).toUtf8();
        c.wild = code.contains(u'*') || code.contains(u'?');
        if (c.wild) {
            c.likeSelf = LikePattern(code).toUtf8();
            c.likeDescendants = (LikePattern(code + separator) + u'%').toUtf8();
        }
        m_codes.append(c);
    }
}

QString CCodeSelection::Condition(const QString& field, QVariantList& params) const
{
    const QString f = DaoQuoteName(field);
    QStringList conditions;
    for (const Code& c : m_codes) {
        QStringList alternatives;
        if (m_separated) {
            alternatives << f + QStringLiteral(" = ?");
            params << QString::fromUtf8(c.text);
        }
        if (c.wild) {
            if (m_separated) {
                alternatives << QStringLiteral("rtrim(%1) LIKE ? ESCAPE '\\'").arg(f);
                params << QString::fromUtf8(c.likeSelf);
            }
            alternatives << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(f);
            params << QString::fromUtf8(c.likeDescendants);
        } else {
            // Every text that begins with the prefix, as the column compares.
            const QString from = QString::fromUtf8(DaoNoCase::Key(c.prefix.constData(), int(c.prefix.size())));
            const QString to = TextEnd(from);
            if (from.isEmpty()) {
                alternatives << f + QStringLiteral(" Is Not Null");
            } else if (to.isEmpty()) {
                alternatives << f + QStringLiteral(" >= ?");
                params << from;
            } else {
                alternatives << QStringLiteral("(%1 >= ? And %1 < ?)").arg(f);
                params << from << to;
            }
        }
        conditions << alternatives.join(QStringLiteral(" Or "));
    }
    return u'(' + conditions.join(QStringLiteral(" OR ")) + u')';
}

QString CCodeSelection::Bounds(const QString& field, QVariantList& params) const
{
    // The least of the texts' keys and the greatest of their ends, as
    // Condition writes them; keys compare as the column does.
    QByteArray low, high;
    bool open = false; // no end above the greatest
    const auto widen = [&](const QByteArray& text) {
        const QByteArray key = DaoNoCase::Key(text.constData(), int(text.size()));
        const QByteArray end = TextEnd(QString::fromUtf8(key)).toUtf8();
        if (low.isNull() || DaoNoCase::Compare(key, low) < 0)
            low = key;
        open = open || end.isEmpty();
        if (!open && (high.isNull() || DaoNoCase::Compare(end, high) > 0))
            high = end;
        return !key.isEmpty();
    };
    // Several codes are left to their own ranges: one range around them may
    // hold far more than they select.
    if (m_codes.size() != 1)
        return QString();
    for (const Code& c : m_codes) {
        if (c.wild || !widen(c.prefix) || (m_separated && !widen(c.text)))
            return QString();
    }
    const QString f = DaoQuoteName(field);
    params << QString::fromUtf8(low);
    if (open)
        return f + QStringLiteral(" >= ?");
    params << QString::fromUtf8(high);
    return QStringLiteral("(%1 >= ? And %1 < ?)").arg(f);
}

bool CCodeSelection::Matches(const char* data, int bytes) const
{
    if (!data)
        return false;
    for (const Code& c : m_codes) {
        if (m_separated && DaoNoCase::Compare(data, bytes, c.text.constData(), int(c.text.size())) == 0)
            return true;
        if (!c.wild) {
            if (StartsNoCase(data, bytes, c.prefix))
                return true;
            continue;
        }
        if (m_separated) {
            int trimmed = bytes;
            while (trimmed > 0 && data[trimmed - 1] == ' ')
                --trimmed;
            if (CodeLikeMatch(c.likeSelf.constData(), int(c.likeSelf.size()), data, trimmed))
                return true;
        }
        if (CodeLikeMatch(c.likeDescendants.constData(), int(c.likeDescendants.size()), data, bytes))
            return true;
    }
    return false;
}

bool CCodeSelection::KeyRanges(QList<std::pair<QByteArray, QByteArray>>* ranges) const
{
    ranges->clear();
    for (const Code& c : m_codes) {
        if (c.wild)
            return false;
        if (m_separated) {
            const QByteArray self = DaoNoCase::Key(c.text.constData(), int(c.text.size()));
            ranges->append({self, self + '\0'});
        }
        const QByteArray from = DaoNoCase::Key(c.prefix.constData(), int(c.prefix.size()));
        ranges->append({from, KeyEnd(from)});
    }
    return true;
}

#include "core/session/operator.h"

#include "core/db/dao_exception.h"

#include <QByteArray>
#include <QList>

#include <crypt.h>
#include <string.h>

#include <atomic>
#include <memory>

namespace {

// The digest scheme of passwords: yescrypt, by default at the library's
// default cost.
constexpr char kScheme[] = "$y$";
constexpr qsizetype kSchemeSize = sizeof kScheme - 1;
std::atomic<unsigned long> g_cost{0};

// Overwrites a buffer that held a password or its digest.
void Wipe(void* p, size_t n)
{
    explicit_bzero(p, n);
}

// Holds the typed password's bytes and wipes them when it goes.
class SecretBytes
{
public:
    explicit SecretBytes(const QString& text) : m_bytes(text.toUtf8()) {}
    ~SecretBytes()
    {
        if (!m_bytes.isEmpty())
            Wipe(m_bytes.data(), size_t(m_bytes.size()));
    }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    const char* data() const { return m_bytes.constData(); }
    qsizetype size() const { return m_bytes.size(); }

private:
    QByteArray m_bytes;
};

// Work area of the digest function; wiped when it goes.
struct CryptArea
{
    CryptArea() : data(std::make_unique<crypt_data>()) { memset(data.get(), 0, sizeof(crypt_data)); }
    ~CryptArea() { Wipe(data.get(), sizeof(crypt_data)); }
    std::unique_ptr<crypt_data> data;
};

// Compares two byte runs in time that depends on their lengths only.
bool EqualConstantTime(const char* a, qsizetype na, const char* b, qsizetype nb)
{
    const qsizetype n = na > nb ? na : nb;
    unsigned char diff = na == nb ? 0 : 1;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char ca = i < na ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char cb = i < nb ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned char>(ca ^ cb);
    }
    return diff == 0;
}

// A setting ("$y$<cost>$<salt>") at that cost with a fresh salt; empty when
// the library makes none.
QByteArray NewSetting(unsigned long cost)
{
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // Null random bytes: the library draws the salt from the system's source.
    if (!crypt_gensalt_rn(kScheme, cost, nullptr, 0, setting, int(sizeof setting)))
        return QByteArray();
    return QByteArray(setting);
}

// The cost field of a setting or digest ("j9T" of "$y$j9T$..."); empty when
// the text is not of the scheme.
QByteArray CostField(const QByteArray& setting)
{
    if (!setting.startsWith(kScheme))
        return QByteArray();
    const qsizetype end = setting.indexOf('$', kSchemeSize);
    return end < 0 ? QByteArray() : setting.mid(kSchemeSize, end - kSchemeSize);
}

// The cost fields digests are read at: those the library makes for the
// costs 1 to the highest accepted and for its default. The first is the
// lowest.
const QList<QByteArray>& AcceptedCosts()
{
    static const QList<QByteArray> fields = [] {
        QList<QByteArray> list;
        for (unsigned long cost = 1; cost <= COperator::kMostDigestCost; ++cost)
            list.append(CostField(NewSetting(cost)));
        list.append(CostField(NewSetting(0)));
        list.removeAll(QByteArray());
        return list;
    }();
    return fields;
}

} // namespace

unsigned long COperator::SetDigestCost(unsigned long cost)
{
    Q_ASSERT(cost <= kMostDigestCost);
    return g_cost.exchange(qMin(cost, kMostDigestCost));
}

bool COperator::IsPlainPassword(const QString& stored)
{
    return !stored.isEmpty() && !IsPasswordDigest(stored);
}

bool COperator::IsDamagedPassword(const QString& stored)
{
    if (!IsPlainPassword(stored))
        return false;
    const SecretBytes phrase(stored);
    return phrase.size() >= CRYPT_MAX_PASSPHRASE_SIZE || memchr(phrase.data(), 0, size_t(phrase.size())) != nullptr;
}

QString COperator::StoredForm(const QString& stored)
{
    return IsPlainPassword(stored) && !IsDamagedPassword(stored) ? MakePasswordText(stored) : stored;
}

bool COperator::IsPasswordDigest(const QString& stored)
{
    // A digest is a text the library reads as one: hashing anything with it
    // as the setting gives a text of its length that keeps every part but
    // the last (scheme, cost, salt). Its cost must be one the program
    // accepts; the rest reads the same at any cost, so the library reads it
    // at the lowest.
    if (!stored.startsWith(QLatin1String(kScheme)))
        return false;
    for (QChar c : stored)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return false;
    const QByteArray stored8 = stored.toLatin1();
    const QByteArray cost = CostField(stored8);
    const QList<QByteArray>& accepted = AcceptedCosts();
    if (cost.isEmpty() || !accepted.contains(cost))
        return false;
    const QByteArray setting = kScheme + accepted.first() + stored8.mid(kSchemeSize + cost.size());
    CryptArea area;
    const char* out = crypt_rn("", setting.constData(), area.data.get(), int(sizeof(crypt_data)));
    if (!out || out[0] != '$' || qsizetype(strlen(out)) != setting.size())
        return false;
    const qsizetype last = setting.lastIndexOf('$');
    return last > 0 && memcmp(out, setting.constData(), size_t(last + 1)) == 0;
}

QString COperator::MakePasswordText(const QString& typed)
{
    if (typed.isEmpty())
        return QString();
    const QByteArray setting = NewSetting(g_cost.load());
    if (setting.isEmpty())
        throw CDaoException(QStringLiteral("无法生成口令摘要！"));
    const SecretBytes phrase(typed);
    CryptArea area;
    const char* out = crypt_rn(phrase.data(), setting.constData(), area.data.get(), int(sizeof(crypt_data)));
    if (!out || out[0] != '$')
        throw CDaoException(QStringLiteral("无法生成口令摘要！"));
    return QString::fromLatin1(out);
}

bool COperator::CheckPassword(const QString& typed, const QString& stored)
{
    if (stored.isEmpty())
        return typed.isEmpty();
    if (IsDamagedPassword(stored))
        return false;
    const SecretBytes phrase(typed);
    if (IsPlainPassword(stored)) {
        const SecretBytes expected(stored);
        return EqualConstantTime(phrase.data(), phrase.size(), expected.data(), expected.size());
    }
    const QByteArray setting = stored.toLatin1();
    CryptArea area;
    const char* out = crypt_rn(phrase.data(), setting.constData(), area.data.get(), int(sizeof(crypt_data)));
    if (!out)
        return false; // an unknown scheme or a damaged digest matches nothing
    return EqualConstantTime(out, qsizetype(strlen(out)), setting.constData(), setting.size());
}

#include "core/session/operator.h"

#include "core/db/dao_exception.h"

#include <QByteArray>

#include <crypt.h>
#include <string.h>

#include <memory>

namespace {

// The digest scheme of new passwords: yescrypt with the library's default cost.
constexpr const char* kScheme = "$y$";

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

} // namespace

bool COperator::IsLegacyPassword(const QString& stored)
{
    return !stored.isEmpty() && !IsPasswordDigest(stored);
}

bool COperator::IsPasswordDigest(const QString& stored)
{
    // A digest is a text the library reads as one: hashing anything with it
    // as the setting gives a text of its length that keeps every part but
    // the last (scheme, cost, salt).
    if (!stored.startsWith(QLatin1Char('$')))
        return false;
    for (QChar c : stored)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return false;
    const QByteArray setting = stored.toLatin1();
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
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // Null random bytes: the library draws the salt from the system's source.
    if (!crypt_gensalt_rn(kScheme, 0, nullptr, 0, setting, int(sizeof setting)))
        throw CDaoException(QStringLiteral("无法生成口令摘要！"));
    const SecretBytes phrase(typed);
    CryptArea area;
    const char* out = crypt_rn(phrase.data(), setting, area.data.get(), int(sizeof(crypt_data)));
    if (!out || out[0] != '$')
        throw CDaoException(QStringLiteral("无法生成口令摘要！"));
    return QString::fromLatin1(out);
}

bool COperator::CheckPassword(const QString& typed, const QString& stored)
{
    if (stored.isEmpty())
        return typed.isEmpty();
    const SecretBytes phrase(typed);
    if (IsLegacyPassword(stored)) {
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

#include "ui/sys/chinese_font.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QRegularExpression>

namespace {

// Whether the face's ideographs read back as themselves from a PDF: a face
// that draws the radicals of the Kangxi and supplement blocks with the
// ideographs' own glyphs has its text read back as those radicals (月 as
// U+2F49), since a glyph is mapped back to the lowest character it serves.
bool ReadsBackAsTyped(const QString& family)
{
    const QRawFont raw = QRawFont::fromFont(QFont(family), QFontDatabase::SimplifiedChinese);
    if (!raw.isValid())
        return false;
    static const char16_t pairs[][2] = {{0x2F49, 0x6708}, {0x2F84, 0x81F3}, {0x2F0A, 0x5165},
                                        {0x2FA6, 0x91D1}, {0x2F47, 0x65E5}, {0x2EDA, 0x9875}};
    for (const auto& pair : pairs) {
        const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(pair[0])) + QChar(pair[1]));
        if (glyphs.size() != 2 || glyphs[1] == 0 || glyphs[0] == glyphs[1])
            return false;
    }
    return true;
}

} // namespace

QString KvChineseFamily()
{
    static const QString family = [] {
        QStringList families;
        for (const QString& f : QFontDatabase::families(QFontDatabase::SimplifiedChinese))
            if (!QFontDatabase::isPrivateFamily(f))
                families << f;
        static const QRegularExpression simplified(QStringLiteral("(\\b(SC|CN|GB|Hans)\\b|Simplified|WenQuanYi|文泉)"),
                                                   QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression other(QStringLiteral("\\b(JP|KR|TC|HK|TW)\\b|Japanese|Korean|Traditional|Mono"),
                                              QRegularExpression::CaseInsensitiveOption);
        // A Simplified Chinese face whose text reads back as typed, then any
        // face that reads back so, then the Simplified Chinese face.
        for (const QString& f : families)
            if (f.contains(simplified) && !f.contains(other) && ReadsBackAsTyped(f))
                return f;
        for (const QString& f : families)
            if (!f.contains(other) && ReadsBackAsTyped(f))
                return f;
        for (const QString& f : families)
            if (f.contains(simplified) && !f.contains(other))
                return f;
        return families.value(0);
    }();
    return family;
}

QStringList KvFontFamilies(const QString& face)
{
    // A face the machine lacks would be resolved by the system to any face,
    // whose Chinese then comes from whatever fallback it has: the Chinese
    // face goes first. An installed face keeps the Chinese one behind it.
    static const QStringList installed = QFontDatabase::families();
    const QString chinese = KvChineseFamily();
    const bool present = !face.isEmpty() && installed.contains(face, Qt::CaseInsensitive);
    QStringList families;
    if (present)
        families << face;
    if (!chinese.isEmpty() && !families.contains(chinese, Qt::CaseInsensitive))
        families << chinese;
    if (!present && !face.isEmpty())
        families << face;
    return families;
}

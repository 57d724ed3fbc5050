#include "ui/sys/chinese_font.h"

#include <QFontDatabase>
#include <QRegularExpression>

QString KvChineseFamily()
{
    static const QString family = [] {
        const QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        static const QRegularExpression simplified(QStringLiteral("(\\b(SC|CN|GB|Hans)\\b|Simplified|GBK|GB18030)"),
                                                   QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression other(QStringLiteral("\\b(JP|KR|TC|HK|TW|J|K)\\b|Japanese|Korean|Traditional"),
                                              QRegularExpression::CaseInsensitiveOption);
        for (const QString& f : families)
            if (f.contains(simplified) && !QFontDatabase::isPrivateFamily(f))
                return f;
        for (const QString& f : families)
            if (!f.contains(other) && !QFontDatabase::isPrivateFamily(f))
                return f;
        return families.value(0);
    }();
    return family;
}

QStringList KvFontFamilies(const QString& face)
{
    QStringList families;
    if (!face.isEmpty())
        families << face;
    const QString chinese = KvChineseFamily();
    if (!chinese.isEmpty() && !families.contains(chinese))
        families << chinese;
    return families;
}

void KvUseChineseFallback(QFont& font)
{
    font.setFamilies(KvFontFamilies(font.family()));
}

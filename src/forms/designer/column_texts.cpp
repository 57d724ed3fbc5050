/*
 * Turns a column's stored codes into the Chinese texts shown for it. ListRow unpacks the column's
 * spec once and sends the kind and scale through the lookups above it, while alignment, type and
 * total are translated on the spot. The name lists are static locals, built at the first call and
 * shared by reference afterwards. A kind or scale outside its table gives an empty text, not an
 * error.
 */
#include "forms/designer/column_texts.h"

#include "forms/form_column.h"

const QStringList& CColumnTexts::ScaleNames()
{
    static const QStringList names = {
        QStringLiteral("百万分之一"), QStringLiteral("十万分之一"), QStringLiteral("万分之一"),
        QStringLiteral("千分之一"),   QStringLiteral("百分之一"),   QStringLiteral("十分之一"),
        QStringLiteral("原数"),       QStringLiteral("十倍"),       QStringLiteral("百倍"),
        QStringLiteral("千倍"),       QStringLiteral("万倍"),       QStringLiteral("十万倍"),
        QStringLiteral("百万倍"),
    };
    return names;
}

QString CColumnTexts::ScaleName(int scale)
{
    // Adding 6 makes the scale an index: -6 gives 0, 0 gives 6 (原数) and 6 gives 12. The range is
    // tested first because at() must not get an index outside the list.
    return scale >= -6 && scale <= 6 ? ScaleNames().at(scale + 6) : QString();
}

QString CColumnTexts::KindName(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("固定栏");
    case 1:
        return QStringLiteral("公式栏");
    case 2:
        return QStringLiteral("运算栏");
    default:
        return QString();
    }
}

const QStringList& CColumnTexts::TotalNames()
{
    static const QStringList names = {QStringLiteral("不需要"), QStringLiteral("垂直求和产生"),
                                      QStringLiteral("水平运算产生")};
    return names;
}

QStringList CColumnTexts::ListRow(const CFormColumn& c, int position)
{
    QString name, type, align, formula;
    int kind = 0, scale = 0, total = 0;
    c.ParseSpec(&name, &type, &align, &kind, &formula, &scale, &total);
    QString alignText;
    // A column without an alignment counts as left-aligned, and a text other than LEFT or RIGHT is
    // shown as centred.
    if (align == QLatin1String("LEFT") || align.isEmpty())
        alignText = QStringLiteral("居左");
    else if (align == QLatin1String("RIGHT"))
        alignText = QStringLiteral("居右");
    else
        alignText = QStringLiteral("居中");
    QString totalText;
    if (total == 1)
        totalText = QStringLiteral("√↓");
    else if (total == 2)
        totalText = QStringLiteral("√→");
    return {QString::number(position + 1),
            name,
            formula,
            KindName(kind),
            type.startsWith(QLatin1String("NUMBER")) ? QStringLiteral("数值") : QStringLiteral("文字"),
            alignText,
            QString::number(c.DisplayWidth()),
            QString::number(c.EditWidth()),
            QString::number(c.nLess),
            QString::number(c.nMore),
            ScaleName(scale),
            totalText};
}

/*
 * Packs a column's attributes into one slash-separated text and reads them back. SetSpec writes
 * all six parts, while ParseSpec also accepts shorter texts by starting from defaults. The formula
 * comes last because it may contain slashes itself.
 */
#include "forms/form_column.h"

#include "core/text/number_text.h"

void CFormColumn::Set(int type, int fact, int less, int more, const QString& formula)
{
    nType = type;
    nFact = fact;
    nLess = less;
    nMore = more;
    sFormula = formula;
}

// Cuts off up to five parts at the slashes and takes what is left as the formula.
// "A/NUMBER//1/2/x/y" gives name A, type NUMBER, alignment LEFT, total 1, kind 1, scale 2 and
// formula "x/y".
void CFormColumn::ParseSpec(QString* name, QString* type, QString* align, int* kind, QString* formula, int* scale,
                            int* total) const
{
    *name = QString();
    *type = QStringLiteral("MDBSTRING");
    *align = QStringLiteral("LEFT");
    *kind = 0;
    *total = 1;
    *scale = 0;
    *formula = QString();

    QString rest = sFormula;
    for (int part = 1; part <= 5 && !rest.isEmpty(); ++part) {
        QString piece;
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        if (slash < 0) {
            piece = rest;
            rest.clear();
        } else {
            piece = rest.left(slash);
            rest = rest.mid(slash + 1);
        }
        // An empty part still uses up its position but leaves the default in place.
        if (piece.isEmpty())
            continue;
        switch (part) {
        case 1: *name = piece; break;
        case 2: *type = piece; break;
        case 3: *align = piece; break;
        case 4:
            // Two characters hold total and kind, so "21" is total 2 and kind 1. Any other length
            // gives only the kind, from its last character, and total keeps its default of 1.
            if (piece.size() == 2) {
                *total = TextToInt(piece.left(1));
                *kind = TextToInt(piece.mid(1, 1));
            } else {
                *kind = TextToInt(piece.right(1));
            }
            break;
        case 5: *scale = TextToInt(piece); break;
        }
    }
    if (!rest.isEmpty())
        *formula = rest;
    if (*type != QLatin1String("NUMBER"))
        *total = 0;
}

// Name, type and alignment are written unescaped, so they must not contain a slash, or the later
// parts would shift when read.
void CFormColumn::SetSpec(const QString& name, const QString& type, const QString& align, int kind,
                          const QString& formula, int scale, int total)
{
    const QString t = type.isEmpty() ? QStringLiteral("STRING") : type;
    const QString a = align.isEmpty() ? QStringLiteral("LEFT") : align;
    if (t != QLatin1String("NUMBER"))
        total = 0;
    if (kind < 0 || kind > 2)
        kind = 0;
    const QChar slash = QLatin1Char('/');
    sFormula = name + slash + t + slash + a + slash + QString::number(total) + QString::number(kind) + slash
               + QString::number(scale) + slash + formula;
    // Integer division drops the column id and keeps the shown flag: 103 becomes 100, and 3
    // becomes 0.
    if (kind != 0)
        nType = nType / 100 * 100;
}

QString CFormColumn::Name() const
{
    const qsizetype slash = sFormula.indexOf(QLatin1Char('/'));
    return slash < 0 ? sFormula : sFormula.left(slash);
}

bool CFormColumn::operator==(const CFormColumn& o) const
{
    return nType == o.nType && nFact == o.nFact && nLess == o.nLess && nMore == o.nMore && sFormula == o.sFormula;
}

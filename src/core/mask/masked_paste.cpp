#include "core/mask/masked_paste.h"

#include "core/mask/input_mask.h"

#include <QStringList>

#include <algorithm>

namespace {

// A mask of free text: no mask, or a STRING mask (the class and the
// forbidden characters checked per character, the length on the whole).
bool IsTextMask(const QString& mask)
{
    const QString m = mask.trimmed();
    return m.isEmpty() || m.startsWith(u"STRING") || m.startsWith(u"MDBSTRING");
}

bool Fits(const QString& typed, const QString& current, int caret, const QString& mask, int limit, int limit2,
          int maxChars)
{
    if (maxChars > 0 && current.size() + typed.size() > maxChars)
        return false;
    return IsValidInput(typed, current, caret, mask, limit, limit2);
}

// Whether only the length keeps typed out of a text field.
bool IsOnlyTooLong(const QString& typed, const QString& current, int caret, const QString& mask, int limit2)
{
    return IsTextMask(mask) && IsValidInput(typed, current, caret, mask, -1, limit2);
}

// A head of s that ends between two characters (no half surrogate pair).
QString WholeHead(const QString& s, qsizetype n)
{
    if (n > 0 && n < s.size() && s[n - 1].isHighSurrogate())
        --n;
    return s.left(n);
}

// The character at i, a surrogate pair whole.
QString CharAt(const QString& s, qsizetype i)
{
    return s.mid(i, i + 1 < s.size() && s[i].isHighSurrogate() ? 2 : 1);
}

QString Shown(const QString& text)
{
    const qsizetype kShown = 20;
    return text.size() > kShown ? WholeHead(text, kShown) + QStringLiteral("…") : text;
}

} // namespace

namespace MaskedPaste {

Fit FitText(const QString& pasted, const QString& current, int caret, const QString& mask, int limit, int limit2,
            int maxChars)
{
    Fit fit;
    if (Fits(pasted, current, caret, mask, limit, limit2, maxChars)) {
        fit.text = pasted;
        return fit;
    }
    if (IsOnlyTooLong(pasted, current, caret, mask, limit2)) {
        fit.outcome = Outcome::Cut;
        // Every character takes at least one byte.
        qsizetype n = pasted.size();
        if (limit > 0)
            n = std::min<qsizetype>(n, limit);
        if (maxChars > 0)
            n = std::min<qsizetype>(n, std::max<qsizetype>(maxChars - current.size(), 0));
        n = WholeHead(pasted, n).size();
        while (n > 0 && !Fits(WholeHead(pasted, n), current, caret, mask, limit, limit2, maxChars))
            n = WholeHead(pasted, n - 1).size();
        fit.text = WholeHead(pasted, n);
        return fit;
    }
    fit.outcome = Outcome::Refused;
    if (IsTextMask(mask)) {
        // The first character its class or forbidden list keeps out.
        for (qsizetype i = 0; i < pasted.size(); i += CharAt(pasted, i).size())
            if (!IsValidInput(CharAt(pasted, i), QString(), 0, mask, -1, limit2)) {
                fit.refusedAt = int(i);
                return fit;
            }
        return fit;
    }
    // The first character the mask refuses when the paste is typed key by
    // key; a long paste is looked at only so far.
    const qsizetype kLooked = 256;
    const qsizetype at = std::clamp<qsizetype>(caret, 0, current.size());
    QString typed = current.left(at);
    for (qsizetype i = 0; i < pasted.size() && i < kLooked; i += CharAt(pasted, i).size()) {
        const QString key = CharAt(pasted, i);
        if (!Fits(key, typed + current.mid(at), int(typed.size()), mask, limit, limit2, maxChars)) {
            fit.refusedAt = int(i);
            return fit;
        }
        typed += key;
    }
    return fit;
}

QString CutMessage(const QString& pasted, const Fit& fit)
{
    if (fit.text.isEmpty())
        return QStringLiteral("本栏已满，没有粘贴！");
    return QStringLiteral("粘贴的文字有%1个字，本栏放不下，只粘贴了前%2个字！").arg(pasted.size()).arg(fit.text.size());
}

QString RefusedMessage(const QString& pasted, const Fit& fit)
{
    if (fit.refusedAt < 0 || fit.refusedAt >= pasted.size())
        return QStringLiteral("粘贴的“%1”不合本栏的输入格式，没有粘贴！").arg(Shown(pasted));
    return QStringLiteral("粘贴的“%1”在“%2”处不合本栏的输入格式，没有粘贴！")
        .arg(Shown(pasted), CharAt(pasted, fit.refusedAt));
}

QString CellsMessage(const QList<CellFit>& cells)
{
    if (cells.isEmpty())
        return QString();
    const qsizetype kListed = 5;
    QStringList lines;
    for (qsizetype i = 0; i < cells.size() && i < kListed; ++i) {
        const CellFit& c = cells[i];
        const QString said =
            c.fit.outcome == Outcome::Refused ? RefusedMessage(c.pasted, c.fit) : CutMessage(c.pasted, c.fit);
        lines << QStringLiteral("第%1行第%2栏：").arg(c.row + 1).arg(c.column + 1) + said;
    }
    if (cells.size() > kListed)
        lines << QStringLiteral("另有%1个单元格未列出。").arg(cells.size() - kListed);
    return QStringLiteral("粘贴内容中有%1个单元格没有照原样粘贴：\n\n").arg(cells.size()) + lines.join(u'\n');
}

bool AnyRefused(const QList<CellFit>& cells)
{
    return std::any_of(cells.begin(), cells.end(), [](const CellFit& c) { return c.fit.outcome == Outcome::Refused; });
}

QString RefusedKeyNote(const QString& typed, const QString& current, int caret, const QString& mask, int limit2)
{
    if (IsOnlyTooLong(typed, current, caret, mask, limit2))
        return QStringLiteral("本栏已满，不能再输入“%1”").arg(Shown(typed));
    return QStringLiteral("本栏不接受输入“%1”").arg(Shown(typed));
}

} // namespace MaskedPaste

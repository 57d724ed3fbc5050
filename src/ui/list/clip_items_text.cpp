/*
 * Writes and reads the text form in which items travel over the clipboard; Parse undoes Build as
 * long as neither source nor items contain a line feed.
 */
#include "ui/list/clip_items_text.h"

#include "core/text/gbk.h"

namespace {
const QString kCopyMark = QStringLiteral("复制");
const QString kCutMark = QStringLiteral("剪切");
} // namespace

namespace ClipItemsText {

QString Build(bool cut, const QString& source, const QStringList& items)
{
    QString text = (cut ? kCutMark : kCopyMark) + source + u'\n';
    for (const QString& item : items)
        text += item + u'\n';
    return text;
}

bool Parse(const QString& text, bool& cut, QString& source, QStringList& items)
{
    cut = false;
    source.clear();
    items.clear();
    if (text.startsWith(kCutMark))
        cut = true;
    else if (!text.startsWith(kCopyMark))
        return false;
    // Both marks are two characters long, so one size serves for either.
    const qsizetype start = kCopyMark.size();
    qsizetype end = text.indexOf(u'\n', start);
    source = text.mid(start, end < 0 ? -1 : end - start);
    if (Gbk::Width(source) < 2)
        return false;
    // For "复制AB\n01\n02" end starts at 4, "01" is taken, and the loop stops before "02".
    while (end >= 0) {
        const qsizetype next = text.indexOf(u'\n', end + 1);
        if (next < 0)
            break;
        items.append(text.mid(end + 1, next - end - 1));
        end = next;
    }
    return true;
}

} // namespace ClipItemsText

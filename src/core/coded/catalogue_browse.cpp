/*
 * Answers a catalogue browser's questions from code texts and flags alone; no function keeps state
 * or touches the catalogue, so the caller must supply what is known of it and carry out the
 * result.
 */
#include "core/coded/catalogue_browse.h"

namespace CatalogueBrowse {

namespace {
const QChar kSeparator = u'-';
}

QString ParentCode(const QString& code)
{
    const qsizetype at = code.lastIndexOf(kSeparator);
    return at < 0 ? QString() : code.left(at);
}

Start StartAt(const QString& code, int mode, bool exists, bool isLeaf)
{
    if (code.isEmpty() || !exists)
        return {};
    // A branch cannot be picked in this mode, so its own level is opened, with nothing selected.
    if (mode == kPickLeaf && !isLeaf)
        return {code, QString()};
    return {ParentCode(code), code};
}

OpenAction OpenEntry(int mode, bool isLeaf, bool canEnter)
{
    if (mode >= kPickAny)
        return OpenAction::Accept;
    if (mode == kPickLeaf && isLeaf)
        return OpenAction::Accept;
    return canEnter ? OpenAction::Enter : OpenAction::Nothing;
}

PastePlan PlanPaste(const QStringList& codes, bool cut, bool sameFile, bool canMove, const QString& level)
{
    PastePlan plan;
    plan.cut = cut && sameFile && canMove;
    if (codes.isEmpty())
        return plan;
    const QString sourceParent = ParentCode(codes.first());
    // The + 1 drops the "-" as well: "01-2" pasted under "05" loses "01-" and becomes "05-2".
    const qsizetype strip = sourceParent.isEmpty() ? 0 : sourceParent.size() + 1;
    const QString prefix = level.isEmpty() ? QString() : level + kSeparator;
    for (const QString& code : codes) {
        PasteStep step;
        step.source = code;
        step.target = prefix + code.mid(strip);
        // The added "-" keeps "01" from counting as above level "010".
        if (plan.cut)
            step.refused = step.target == code || level == code || level.startsWith(code + kSeparator);
        plan.steps.append(step);
    }
    return plan;
}

AfterDelete FollowDelete(int firstIndex, int rowsLeft, bool allDeleted, const QString& level)
{
    AfterDelete after;
    if (!allDeleted)
        return after;
    if (rowsLeft == 0) {
        after.levelUp = !level.isEmpty();
        return after;
    }
    // The row that moved up into the gap, or the last row when the end was deleted.
    after.selectRow = firstIndex < rowsLeft ? firstIndex : rowsLeft - 1;
    return after;
}

int SegmentLength(bool isNew, const QString& prefix, const QString& segment, int longestSubtreeCode)
{
    if (isNew)
        return kMaxCodeLength - int(prefix.size());
    // With a segment of 2 and a longest code of 10, 4 characters are free, so 6 are allowed.
    return int(segment.size()) + kMaxCodeLength - longestSubtreeCode;
}

QString NormalizeSegment(const QString& text)
{
    // Only leading digits count: "007a" gives "7", "a7" gives "0".
    qsizetype end = 0;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    QString digits = text.left(end);
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

} // namespace CatalogueBrowse

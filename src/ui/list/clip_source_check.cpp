/*
 * Decides which pasted data a list accepts, by its source and by the form of each item. The cheap
 * tests of name and existence come first; the database is opened only for a file that passes them.
 */
#include "ui/list/clip_source_check.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/text/number_text.h"

#include <QFileInfo>

namespace {

// Year files are named after their year: digits only, 1990 or later.
bool IsYearTitle(const QString& title)
{
    // Digits too many for an int leave ok false, so such a title is refused.
    bool ok = false;
    return !title.isEmpty() && IsAllDigits(title) && title.toInt(&ok) >= 1990 && ok;
}

} // namespace

bool IsAcceptedClipSource(const QString& source, const QString& ownDatabase)
{
    if (source.isEmpty())
        return false;
    // Comparing absolute paths lets a relative and a full spelling of one file match.
    if (!ownDatabase.isEmpty()
        && (source == ownDatabase || QFileInfo(source).absoluteFilePath() == QFileInfo(ownDatabase).absoluteFilePath()))
        return true;
    // Only the last suffix is dropped: "2015.x.mdb" gives "2015.x", which is no year.
    const QFileInfo fi(source);
    if (!fi.exists() || !fi.isFile() || !IsYearTitle(fi.completeBaseName()))
        return false;
    try {
        CDaoDatabase db;
        db.Open(fi.absoluteFilePath(), DaoOpenMode::ReadOnly);
        const bool isYearFile = db.TableExists(QStringLiteral("SYSTAB"));
        db.Close();
        return isYearFile;
    } catch (const CDaoException&) {
        return false;
    }
}

bool IsCodeClipItem(const QString& item)
{
    return !item.isEmpty() && IsClassCodeText(item, -1);
}

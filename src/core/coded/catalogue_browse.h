#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The rules of a catalogue browser that shows one level of a hierarchical
// catalogue at a time (codes "01", "01-2", ...): where it starts, what
// opening an entry does, what a paste does with each code of the clipboard
// and what is selected after a delete. The dialogs ask these functions and
// carry out their answers.
namespace CatalogueBrowse {

// Browse modes.
constexpr int kMaintain = 0;
constexpr int kPickLeaf = 1;
constexpr int kPickAny = 2; // and above

// The code before the last "-"; empty for a top-level code.
QString ParentCode(const QString& code);

// Where the browser starts for an initial code: the level shown and the
// entry to select there (empty: the first row).
struct Start
{
    QString level;
    QString selected;
};
Start StartAt(const QString& code, int mode, bool exists, bool isLeaf);

// What opening one entry does.
enum class OpenAction { Nothing, Enter, Accept };
OpenAction OpenEntry(int mode, bool isLeaf, bool canEnter);

// One code of a paste.
struct PasteStep
{
    QString source;
    QString target;
    bool refused = false; // a move into itself or below itself
};
struct PastePlan
{
    bool cut = false; // each step is a move; otherwise each is a copy
    QList<PasteStep> steps;
};
// The target of each code under the level: the level, "-" (nothing at the
// top) and the code less its source parent (the first code's parent).
// A cut is a move only within the same file and when canMove allows it,
// else a copy; a move refuses each code whose target is itself, that is
// the level, or that lies above the level.
PastePlan PlanPaste(const QStringList& codes, bool cut, bool sameFile, bool canMove, const QString& level);

// What follows a delete: the row to select when every code went (-1
// none), whether to go back one level (the level became empty below the
// top), else the codes that stayed are selected.
struct AfterDelete
{
    int selectRow = -1;
    bool levelUp = false;
};
AfterDelete FollowDelete(int firstIndex, int rowsLeft, bool allDeleted, const QString& level);

// The longest code of the catalogues.
constexpr int kMaxCodeLength = 14;
// How long an entry's own segment may be: 14 less the prefix (the parent
// and "-") for a new entry; for a change the current segment plus what the
// subtree's longest code leaves free.
int SegmentLength(bool isNew, const QString& prefix, const QString& segment, int longestSubtreeCode);
// A typed segment as a whole number in decimal digits ("007" gives "7",
// nothing readable "0").
QString NormalizeSegment(const QString& text);

} // namespace CatalogueBrowse

#pragma once

#include "report/engine/bb_sum_program.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What the consolidation program's generator reads: folders, year files
// and their report catalogues. CBbSumDiskSources is the real one.
class IBbSumSources
{
public:
    virtual ~IBbSumSources() = default;
    // The folder and, depth first, every folder below it; none when it does
    // not exist.
    virtual QStringList FolderTree(const QString& folder) = 0;
    // The file of that name in the folder (the name in any case); empty when
    // there is none.
    virtual QString FindFile(const QString& folder, const QString& name) = 0;
    // Opens a year file for the catalogue queries that follow; false when it
    // cannot be opened.
    virtual bool OpenYearFile(const QString& path) = 0;
    // The catalogue rows of the open year file with a report number from
    // `from` to `to` and a sub-number (trailing blanks removed) matching the
    // LIKE pattern, by number and sub-number: (number, sub-number).
    virtual QList<QPair<int, QString>> SubTables(qint64 from, qint64 to, const QString& pattern) = 0;
};

// Where the open report stands: the defaults of a block's empty values.
struct BbSumContext
{
    QString yearFile; // the open year file's path
    QString ext;      // the year files' extension
    int nNo = 0;      // the open report's number
    QString sSubNo;   // the open table's sub-number
};

// Turns a consolidation program into the list of source references
// ("<folder>/<year>.<ext>/<number>/<sub-number>"), block by block. Errors
// are shown through the message sink (an error in the program stops the
// generation, the entries found before it stay); a year file that cannot be
// opened is reported and skipped.
class CBbSumGenerator
{
public:
    CBbSumGenerator(IBbSumSources& sources, const BbSumContext& context) : m_sources(sources), m_context(context) {}

    // False after a program error; the list holds what was found, each
    // reference once (compared in any case, the first kept).
    bool Run(const QString& program, QStringList* list);

    // The folders a "账套位置" value names, each with its tree: parts split
    // at ";", a relative folder taken from the open year file's folder.
    QStringList ExpandFolderList(const QString& value);
    // Appends the entries not yet in list (compared in any case).
    static void AppendUnique(QStringList* list, const QStringList& entries);

private:
    bool RunBlock(const BbSumProgram::Block& block, QStringList* list);
    bool RunYearFile(const QString& path, const BbSumProgram::Block& block, const QStringList& patterns,
                     QStringList* list);
    QStringList Patterns(const QString& value) const;

    IBbSumSources& m_sources;
    BbSumContext m_context;
};

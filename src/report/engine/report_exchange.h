#pragma once

#include "report/engine/bb_catalog_entry.h"
#include "report/engine/report_tree_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class CAttachedValues;
class CDaoDatabase;
class CScratchFile;

// Report exchange: reports and sub-tables of one year file sent as a report
// data file (*.bbdata, a table-dump archive of an exchange database that has
// every table of a year file) and loaded into another under numbers the
// receiver chooses. The exchange database is a scratch file
// (core/db/scratch_file.h) in the user's own exchange folder: it goes with
// this object, with a failed export or open, and with the next export or
// open; one that a killed program left goes when the next exchange starts.
//
// The rows are the dialog's list: in export mode the nodes sent (column 0
// the submission number they go under), in load mode the nodes of the file
// (column 0 the target in the year file). Messages reach the user through
// KvMessageBox, waits through ReportUi().
class CBbExchange
{
public:
    enum Mode { Export = 0, Load = 1 };

    struct Row
    {
        QString target; // column 0: 上报表号
        QString source; // column 1: 原表号, "n" or "n\s"
        QString name;   // column 2: 原表名
    };

    // The settings rows of group 9010 in the settings database.
    static constexpr long kSettingsGroup = 9010;
    static constexpr long kUnitItem = 2;
    static inline const QString kExtension = QStringLiteral("bbdata");

    CBbExchange(Mode mode, CDaoDatabase* yearDb);
    ~CBbExchange();
    CBbExchange(const CBbExchange&) = delete;
    CBbExchange& operator=(const CBbExchange&) = delete;

    Mode GetMode() const { return m_mode; }
    CDaoDatabase* YearDatabase() const { return m_pYearDb; }

    // --- the list
    QList<Row> rows;
    QString unit; // 上报单位
    QString path; // the report data file

    // The unit an export starts with: the last one used, else the year
    // file's unit name, sessionUnit.
    static QString InitialUnit(const QString& sessionUnit);
    // The file the file dialog proposes: the last one of the mode, else
    // "<unit>报表数据.bbdata" in the home folder (characters no file name
    // may hold taken out of the unit).
    QString ProposedPath() const;
    // Remembers the chosen file as the last one of the mode.
    void RememberPath() const;

    // Export: appends the node (its submission number, "n" or "n\s", the
    // mother report's name). -1 when it has no catalogue row (or its mother
    // none); the index of the row already holding the node.
    int AddReport(int nNo, const QString& sSubNo);
    // Digits and "\" only, no "\" at either end or twice in a row, no level
    // after the first starting with "0".
    static bool IsValidTargetText(const QString& text);
    // The row of source text loads into the target text: both reports, or
    // both sub-tables and the target's report in the year file or loaded
    // as a report by a row of the list.
    bool IsValidTarget(const QString& source, const QString& target) const;

    // Where each usable row goes (sources[i] into targets[i]; a missing
    // level of a target is a further target with an empty source, named
    // like the target below it, submission number "?"), and the catalogue
    // as it will look (preview). False with nothing to load.
    bool BuildLoadPlan(CBbCatalogEntryArray* sources, CBbCatalogEntryArray* targets,
                       CBbCatalogEntryArray* preview) const;
    // The preview as tree nodes: each report in preview order with its
    // sub-tables nested below it.
    QList<ReportTree::Node> PreviewNodes() const;

    // --- the three actions of OK and the file button
    // Writes the rows into the file; true when the file was written.
    bool ExportTo(const QString& file);
    // Unpacks the file into a fresh exchange database and lists its nodes.
    bool OpenFile(const QString& file);
    bool IsFileOpen() const;
    // Loads the usable rows into the year file, the reports before the
    // sub-tables, so that a report loaded here takes its sub-tables. The
    // modify password of each target report is asked once, before
    // anything is written; cancelled, its rows are skipped. Each target is
    // one transaction (nested in the load's): a failure rolls that target
    // back, stops the load and names the targets written, which stay. The
    // closing message names the rows not loaded. True when every target
    // was written or skipped.
    bool LoadReports();

    // The exchange database's file while one exists; empty otherwise.
    QString ExchangeDatabasePath() const;
    // Closes and removes the exchange database.
    void DeleteExchangeDatabase();
    // The folder exchange databases are made in, the user's alone; empty
    // when it cannot be made.
    static QString ExchangeFolder();

private:
    bool CreateExchangeDatabase();
    void CopyReportsOut();
    void FillFromExchange();
    // Whether a row of the list loads a report as report nNo.
    bool LoadsReport(int nNo) const;
    // Writes one target; false (nothing written) when it is skipped.
    bool LoadTarget(const CBbCatalogEntry& source, const CBbCatalogEntry& target, const CAttachedValues& attached);

    Mode m_mode;
    CDaoDatabase* m_pYearDb;
    std::unique_ptr<CScratchFile> m_scratch;
    std::unique_ptr<CDaoDatabase> m_exchange;
};

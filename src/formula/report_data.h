#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The report data that a report source reads: a whole report file (".JVQ"),
// the cell block of a sub-table file (".BSJ"), or a report named by a
// database reference. The report module installs the reader; until one is
// installed no report can be loaded.
class IReportData
{
public:
    virtual ~IReportData() = default;
    // Reads a report file or a sub-table file; false when that fails.
    virtual bool ReadFile(const QString& path) = 0;
    // Loads the report that a database reference names (the reference must
    // name its data file); false when that fails.
    virtual bool LoadByReference(const QString& reference) = 0;
    virtual int RowCount() const = 0;
    virtual int ColumnCount() const = 0;
    // The cell texts row by row: row r, column c is r * ColumnCount() + c.
    virtual QStringList CellTexts() const = 0;
};

using ReportDataFactory = std::function<std::unique_ptr<IReportData>()>;

// Installs the reader factory (an empty one removes it).
void SetReportDataFactory(ReportDataFactory factory);
// A new reader, or null when none is installed.
std::unique_ptr<IReportData> CreateReportData();

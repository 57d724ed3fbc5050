#pragma once

#include "core/session/kv_session_source.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CDaoDatabase;
class CPageSet;
class CCaculate;
class CFormulaVarSet;

// The number of a module: 0 the framework, 3 reports, 7 inventory, 8 current
// accounts and payments. The first two digits of a right code are the module
// id; the hundreds of a log category are the module id.
using ModuleId = int;

// A module descriptor: the only way the application, the administration
// commands and the formula engine reach a module. Every operation has a
// harmless default; modules override what they need. Descriptors live until
// the process ends. A descriptor owns no window: the module's window and
// settings menu come from the widget layer's module window factory.
class CKvDataType
{
public:
    CKvDataType() = default;
    virtual ~CKvDataType() = default;
    CKvDataType(const CKvDataType&) = delete;
    CKvDataType& operator=(const CKvDataType&) = delete;

    // Called once right after construction; the default calls Register.
    virtual void Initialize();
    // Loads a tab label the user changed. A module's own Register sets its id
    // and default label first and then calls this.
    virtual void Register();
    virtual void RefreshModuleWindow() {}
    virtual void LoadListStyle() {}
    virtual void SaveListStyle() {}
    // Creates only the tables and columns the year file lacks.
    virtual void CreateTables(CDaoDatabase* db) {}
    virtual void InsertInitialData(CDaoDatabase* db, int year) {}
    // Rights: items are two-digit texts (the module id is put in front).
    virtual void GetRights(QStringList& items, QStringList& names) {}
    // Shared rights: whole four-character codes.
    virtual void GetSharedRights(QStringList& codes, QStringList& names) {}
    // Tables and columns of this module that hold keys of keyTable.
    virtual void GetKeyReferences(const QString& keyTable, QStringList& tables, QStringList& columns) {}
    // Changes the record only for the module's own form kinds.
    virtual void GetDefaultPageSet(int formKind, const QString& mode, CPageSet& pageSet) {}
    virtual void CopyTablesToNewYear(CDaoDatabase* src, CDaoDatabase* dst) {}
    virtual void GetCarryForwardItems(QList<int>& items, QStringList& names, QStringList& tableLists) {}
    virtual int CarryForward(int item, int step, CDaoDatabase* previous, CDaoDatabase* current,
                             const std::function<void(const QString&)>& progress)
    {
        return 0;
    }
    virtual bool CanChangeMonthStart(int calendarItem, const QString& newDate, const QString& oldDate)
    {
        return true;
    }
    virtual void OnMonthStartChanged(int calendarItem, const QString& newDate, const QString& oldDate) {}
    // 0: the module does not know the name; 1: evaluated (value and type
    // set); any other value: failed, the error code is set in the evaluator.
    virtual int EvalFunction(CCaculate* evaluator, const QString& name, const QString& args, QString& value,
                             int& valueType)
    {
        return 0;
    }
    // project -1 asks for the list of print projects; with a project number
    // the module stores that project's default print fields.
    virtual void ListSpecialPrintFields(int reserved, int project, QList<int>& numbers, QStringList& names,
                                        CDaoDatabase* db)
    {
    }
    virtual QString GetInterfaceText() { return QString(); }
    // The module's interface data files are in folder (the one the user
    // chose); text is the interface format file. False when the module's
    // data could not be written or read; the module has told the user then.
    // summary gets what the export wrote, for the command's closing
    // message; it stays empty when the module wrote nothing.
    virtual bool ExportInterfaceData(const QString& folder, QString* summary) { return true; }
    // summary gets what the import read and skipped, for the command's
    // closing message; it stays empty when there is nothing to tell.
    virtual bool ImportInterfaceData(const QString& text, const QString& folder, QString* summary) { return true; }
    virtual void GetDefaultVariables(CFormulaVarSet& set) {}
    virtual bool OpenOperationLog() { return false; }
    virtual void NewForm() {}
    virtual void OpenForm() {}
    // Whether NewForm (create) or OpenForm would open a form now: the rule
    // of the main window's "新建" and "打开" commands.
    virtual bool CanOpenForm(bool create) const { return false; }
    virtual void AddSystemLogOperations(QList<int>& codes, QStringList& names) {}
    // The module's own log operations, numbered within the module.
    virtual void GetLogOperations(QList<int>& codes, QStringList& names) {}

    // Writes the tab label into the user's settings under "tablabel_<id>".
    void SaveTabLabel();

    // A module's window in the template box is made when its tab is first
    // shown; the box leaves here how to make it, and whoever needs the
    // window before then (its form list, say) makes it at once.
    void SetWindowMaker(std::function<void()> make) { m_makeWindow = std::move(make); }
    void EnsureWindow()
    {
        if (auto make = std::move(m_makeWindow)) {
            m_makeWindow = {};
            make();
        }
    }

    // The session the module's documents, lists and dialogs are given: the
    // application's while it keeps the descriptor (CKvApp::AddDataType),
    // empty before and after. The source is shared with the document
    // templates the module makes, so they read the same.
    CKvSession Session() const { return m_sessionSource->Current(); }
    const std::shared_ptr<CKvSessionSource>& SessionSource() const { return m_sessionSource; }

    ModuleId m_nModuleId = -1;
    unsigned m_nResourceId = 0;
    QString m_sTabLabel;

private:
    std::function<void()> m_makeWindow;
    std::shared_ptr<CKvSessionSource> m_sessionSource = std::make_shared<CKvSessionSource>();
};

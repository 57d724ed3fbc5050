/*
 * Gives form tests a working application without real windows. The fake frame, factory, host and
 * list window record what is asked of them or return preset answers, and TestDoc is a document
 * whose replies a test can set. FormTest plugs these into the global application services in SetUp
 * and takes them out again in TearDown. Open finds a form kind in the module, whose template is
 * given the maker of TestDoc objects and the fake frame factory. Results are then read from the
 * public fields of the fakes, from logLines and from sink. TestDoc's static fields have to be set
 * before Open.
 */
#pragma once

#include "core/app/app_services.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_tab.h"
#include "core/schema/framework_tables.h"
#include "forms/form_data_type.h"
#include "forms/form_frame.h"
#include "forms/form_host.h"
#include "forms/form_list_window.h"
#include "forms/form_services.h"
#include "forms/kv_doc.h"
#include "forms/kv_doc_template.h"
#include "forms/kv_doc_template_list.h"
#include "qstring_printer.h"
#include "temp_dir.h"
#include "test_year_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A frame that records what the template and the document asked of it.
class FakeFrame final : public IFormFrame
{
public:
    // Writing "class FakeHost" here also declares the type, which is defined only after this
    // class.
    explicit FakeFrame(class FakeHost* host) : m_host(host) {}
    void InitialUpdate(bool visible) override;
    void MergeMenu() override { ++merged; }
    void Destroy() override;
    bool IsViewModified() const override { return modified; }
    void SetViewModified(bool m) override { modified = m; }
    void MoveToCurrentCell() override { ++moved; }
    void RedrawView() override {}

    bool shown = false;
    // The host's template box and main bars when the window was shown.
    bool templateBarAtShow = false;
    bool barsAtShow = false;
    bool destroyed = false;
    bool modified = false;
    int merged = 0;
    int moved = 0;

private:
    FakeHost* m_host;
};

// The main window as the documents see it.
class FakeHost final : public IFormHost
{
public:
    bool HasActiveChild() const override { return activeChildren > 0; }
    void SetMainBarsVisible(bool visible) override
    {
        barsVisible = visible;
        // Counts calls, not changes: asking for the state the bars already have adds one too.
        ++barChanges;
    }
    void ShowTemplateBar(bool show) override { templateBarVisible = show; }
    // Sets the same flag as ShowTemplateBar; only the activated counter tells the two calls apart.
    void ActivateCurrentModule() override
    {
        templateBarVisible = true;
        ++activated;
    }
    void RunPropertiesSheet(CKvDoc*) override { ++sheets; }
    void RunTextExport(CKvDoc*) override { ++exports; }

    int activeChildren = 0;
    bool barsVisible = true;
    int barChanges = 0;
    bool templateBarVisible = true;
    int activated = 0;
    int sheets = 0;
    int exports = 0;
};

// Defined after FakeHost because it reads the host's fields, which needs the complete type. The
// bar states are copied, so later changes on the host do not alter what a test reads for the
// moment of showing.
inline void FakeFrame::InitialUpdate(bool visible)
{
    shown = visible;
    templateBarAtShow = m_host->templateBarVisible;
    barsAtShow = m_host->barsVisible;
    ++m_host->activeChildren;
}

inline void FakeFrame::Destroy()
{
    destroyed = true;
    if (shown)
        --m_host->activeChildren;
}

// Owns the frames it hands out. Nothing here removes them, and Destroy on a frame only changes
// flags and counters, so a test can still look at a frame after it was closed.
class FakeFrameFactory final : public IFormFrameFactory
{
public:
    explicit FakeFrameFactory(FakeHost* host) : m_host(host) {}
    IFormFrame* CreateFrame(CKvDocTemplate*, CKvDoc*) override
    {
        // Plays a window that cannot be created. Nothing is added, so Last still gives the frame
        // made before, or null if there was none.
        if (fail)
            return nullptr;
        frames.push_back(std::make_unique<FakeFrame>(m_host));
        // The raw pointer stays valid when the vector grows: the frame lives on the heap and only
        // its unique_ptr moves.
        return frames.back().get();
    }
    FakeFrame* Last() const { return frames.empty() ? nullptr : frames.back().get(); }

    bool fail = false;
    std::vector<std::unique_ptr<FakeFrame>> frames;

private:
    FakeHost* m_host;
};

class FakeFormList final : public IFormListWindow
{
public:
    QList<int> GetSelectedPositions() const override { return selected; }
    void Refill() override { ++refills; }
    void SelectPosition(int p) override { reselected = p; }
    int GetViewStyle() const override { return style; }
    void SetViewStyle(int s) override { style = s; }

    QList<int> selected;
    int refills = 0;
    // Stays -1 until SelectPosition is called, which keeps "no call" apart from position 0.
    int reselected = -1;
    int style = 0;
};

// A small form kind: a name, a quantity and a price column, a computed
// amount, a hidden code column, one head field with a fixed prompt beside
// it and one tail field.
class TestDoc : public CKvDoc
{
public:
    using CKvDoc::MutableColumns;

    // The amount column's formula #c2*#c3 refers to Quantity and Price by these numbers, so
    // renumbering them means changing that text as well.
    enum Column { Name = 1, Quantity = 2, Price = 3, Code = 4 };

    void SetDefaultFormName(CFormTemplate& t) override
    {
        t.sFna = QStringLiteral("测试单");
        t.nTopNum = 1;
        t.nOpen = 1;
    }
    void SetDefaultColumns(CFormTemplate& t) override
    {
        CFormColumn c;
        c.Set(100 + Name, 1010, 0, 0, QStringLiteral("品名/STRING/LEFT/00/0/"));
        t.m_aColumns.append(c);
        c.Set(100 + Quantity, 1212, 0, 2, QStringLiteral("数量/NUMBER/RIGHT/10/0/"));
        t.m_aColumns.append(c);
        c.Set(100 + Price, 1212, 2, 2, QStringLiteral("单价/NUMBER/RIGHT/00/0/"));
        t.m_aColumns.append(c);
        c.Set(100, 1414, 2, 2, QStringLiteral("金额/NUMBER/RIGHT/12/0/#c2*#c3"));
        t.m_aColumns.append(c);
        // Passed without the added 100 that the other four carry (Price is 103, the amount 100);
        // this is the hidden column.
        c.Set(Code, 808, 0, 0, QStringLiteral("编码/STRING/LEFT/00/0/"));
        t.m_aColumns.append(c);
        // The base class runs last and so finds the five columns already in the list.
        CKvDoc::SetDefaultColumns(t);
    }
    void SetDefaultHeadNotes(CFormTemplate& t) override
    {
        CFormHeadNote n;
        n.Set(0, 0, 1010, 1, 1, QStringLiteral("日期"), QString());
        t.m_aHeadNotes.append(n);
        n.Set(0, 0, 60, 1, 0, QStringLiteral("说明"), QStringLiteral("固定文字"));
        t.m_aHeadNotes.append(n);
        n.Set(1, 0, 2020, 0, 1, QStringLiteral("制单"), QString());
        t.m_aHeadNotes.append(n);
    }
    int GetColumnShowMode(CFormTemplate&, int) override { return showMode; }
    bool IsReadOnly() override { return readOnly; }
    bool QueryCondition(int) override
    {
        ++queried;
        return acceptQuery;
    }
    bool RestoreQuery(QStringList strings) override
    {
        // Stored before the answer is given, so a refused restore, the default here, can be
        // checked too.
        restored = strings;
        return acceptRestore;
    }
    void LoadRows() override
    {
        // Strings go into cells by position from 0: a list of two fills cells 0 and 1 of the row
        // just added, and later cells stay as AddEmptyRow made them.
        for (const QStringList& r : loadRows) {
            AddEmptyRow();
            for (int i = 0; i < r.size(); ++i)
                MutableRows().setCell(Rows().size() - 1, i, r[i]);
        }
    }
    void NewDocument() override
    {
        // By default a new document does nothing; the base behaviour runs only when a test asks
        // for it.
        if (newAddsRow)
            CKvDoc::NewDocument();
    }
    bool IsDocModified(QString& prompt) override
    {
        // Set whatever the answer is, so the prompt is replaced even when the document reports no
        // change.
        prompt = ownPrompt;
        return modified;
    }
    bool SaveDocument(bool saveAs) override
    {
        // Counts the attempt even if saveResult is false, and leaves modified as it was.
        ++saves;
        return saveResult;
    }

    // Set by the tests through the statics below before a document is made.
    static inline QList<QStringList> nextRows;
    static inline bool nextReadOnly = true;

    // Copied when the document is constructed, so changing nextRows later does not reach a
    // document already open.
    QList<QStringList> loadRows = nextRows;
    bool readOnly = nextReadOnly;
    bool acceptQuery = true;
    bool acceptRestore = false;
    bool newAddsRow = false;
    int showMode = 2;
    bool modified = false;
    QString ownPrompt;
    bool saveResult = true;
    int saves = 0;
    int queried = 0;
    QStringList restored;
};

// A module of form kinds for the tests (module 7).
class TestFormModule final : public CFormDataType
{
public:
    explicit TestFormModule(FakeFrameFactory* frames) : m_frames(frames) { m_nModuleId = 7; }
    // Registers kind 150 with forms 0 and 1, and kind 151 with form 0. Each template is moved into
    // the global list, so its entries are added through the pointer that Add returns. The base
    // Register runs last, once both kinds are in place.
    void Register() override
    {
        auto make = [] { return std::unique_ptr<CKvDoc>(new TestDoc); };
        auto a = std::make_unique<CKvDocTemplate>(314, make, m_frames, 150, 1);
        a->m_nGroupId = m_nModuleId;
        a->SetSessionSource(SessionSource());
        CKvDocTemplate* t = KvDocTemplates().Add(std::move(a));
        t->AddFormEntry(0, QStringLiteral("购货单"), QString(), 0, QStringLiteral("0713"), 1, 0);
        t->AddFormEntry(1, QStringLiteral("明细账"), QStringLiteral("明细账查询"), 1, QStringLiteral("0720"), 2, 0);
        auto b = std::make_unique<CKvDocTemplate>(314, make, m_frames, 151, 0);
        b->m_nGroupId = m_nModuleId;
        b->SetSessionSource(SessionSource());
        t = KvDocTemplates().Add(std::move(b));
        t->AddFormEntry(0, QStringLiteral("余额表"), QString(), 1, QStringLiteral("0730"), 3, 0);
        CFormDataType::Register();
    }

private:
    FakeFrameFactory* m_frames;
};

// An application with an open year file (form tables and operators), a
// settings database, a recording log and message sink, a host and a test
// form module.
class FormTest : public ::testing::Test
{
protected:
    // The steps build on each other: the framework tables need the created year file, the operator
    // needs those tables, and the module is set up only when the settings, host and log writer are
    // in place.
    void SetUp() override
    {
        SetKvApp(&app);
        db = app.GetEnv().GetDatabase();
        db->Create(dir.file(QStringLiteral("2026.chd")));
        TestYearFile::CreateFrameworkTables(db);
        TestYearFile(db).Operator(QStringLiteral("101"), QStringLiteral("主管"), QStringLiteral(""));
        settings.Create(dir.file(QStringLiteral("Kvon.PST")));
        settings.CreateTable(CSysCsTab::TableDef());
        AppServices::SetSettingsDatabase(&settings);
        FormServices::SetHost(&host);
        // Module 7, operation 2 and note "x" give the line "7/2 x". The lambda holds this, so the
        // writer must be replaced before the fixture is destroyed.
        AppServices::SetLogWriter([this](int module, int op, const QString& note) {
            logLines.append(QStringLiteral("%1/%2 %3").arg(module).arg(op).arg(note));
        });
        // Statics outlive a single test, so values left by an earlier one are reset here.
        TestDoc::nextRows.clear();
        TestDoc::nextReadOnly = true;
        auto m = std::make_unique<TestFormModule>(&frames);
        // Taken before the move, which leaves m empty; the pointer is good for as long as app
        // keeps the module.
        module = m.get();
        module->SetFormList(&list);
        module->Initialize();
        app.AddDataType(std::move(m));
    }
    void TearDown() override
    {
        // The list is global and its templates were given this fixture's frame factory, so it is
        // emptied while the fixture still exists. It also lets the next SetUp register kinds 150
        // and 151 afresh.
        KvDocTemplates().Clear();
        AppServices::SetLogWriter({});
        FormServices::SetHost(nullptr);
        AppServices::SetSettingsDatabase(nullptr);
        SetKvApp(nullptr);
    }

    CKvDocTemplate* Kind(int id) const { return module->FindTemplate(id); }
    CFormEntry Entry(int id, int form) const
    {
        CFormEntry e;
        module->FindFormEntry(e, id, form);
        return e;
    }
    // The cast holds because both kinds make TestDoc objects. The id must be 150 or 151, as the
    // result of Kind is dereferenced directly.
    TestDoc* Open(int open = 1, int id = 150, int form = 0)
    {
        return static_cast<TestDoc*>(Kind(id)->OpenForm(Entry(id, form), open, true, false));
    }
    long Count(const QString& sql) { return DaoSelectLong(db, sql); }

    // Declared first and therefore destroyed last, after the databases whose files lie in this
    // folder.
    TempDir dir;
    CKvApp app;
    CDaoDatabase* db = nullptr;
    CDaoDatabase settings;
    FakeHost host;
    // Declared after host, whose address it takes: members are destroyed in reverse order, so the
    // frames go before the host they point to.
    FakeFrameFactory frames{&host};
    FakeFormList list;
    TestFormModule* module = nullptr;
    QStringList logLines;
    CRecordingSink sink;
};

#pragma once

#include "ui/frame/kv_bar.h"
#include "ui/frame/module_window_factory.h"

#include <QList>
#include <QPointer>

class CKvApp;
class CKvMainFrm;
class QAction;
class QTabWidget;

// The template box ("文档模板目录"): one tab per registered module, in
// registration order, each showing that module's window. Selecting a tab
// makes its module current and, while no document window is open, puts the
// module's settings menu into the main menu as "设置(&S)".
class CKvTemplateBox : public CKvBar
{
    Q_OBJECT
public:
    CKvTemplateBox(CKvApp& app, CKvMainFrm* frame);
    ~CKvTemplateBox() override;

    // Creates the bar and one tab per module with the windows the module
    // window factory makes; false when a module's window cannot be made.
    bool Create(int id, const QString& title, int cx, int cy);

    // Makes that tab's module current (also called with the stored tab at
    // start and by the last document window when it closes).
    void SelectModule(int index);
    // Appends a module's tab; a window given as a maker is made when the
    // tab is first shown or its page or window is asked for.
    void AddModuleTab(CKvDataType* type, const KvModuleWindow& windows);
    // Command 43122: asks for a new label of the current module.
    void OnRenameModule();
    // Gives the current module a new label: tab text and user settings.
    void RenameCurrentModule(const QString& label);

    int TabCount() const;
    // The selected tab, -1 when none.
    int CurrentIndex() const;
    QString TabText(int index) const;
    QTabWidget* Tabs() const { return m_tabs; }
    // The window shown in a tab (the module's window, or an empty page, or
    // the page holding the module's window, made now if it was not yet).
    QWidget* TabPage(int index);

private:
    void MakeWindow(int index);
    void FollowSelections(QWidget* page);

    CKvApp& m_app;
    CKvMainFrm* m_mainFrm;
    QTabWidget* m_tabs = nullptr;
    int m_nCurIndex = 0;
    QList<CKvDataType*> m_types;
    QList<KvModuleWindow> m_windows; // per tab
    QPointer<QAction> m_settingsMenu;
};

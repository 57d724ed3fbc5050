#pragma once

#include "core/app/kv_data_type.h"
#include "forms/form_entry.h"
#include "forms/kv_doc_template.h"

#include <QStringList>

class CKvDoc;
class IFormListWindow;

// The module descriptor of every module whose documents are forms. Its tab
// in the template box is a form list; the entries of the list are the form
// entries of the module's document templates (those whose group id is the
// module id), templates in registration order, entries in the order added.
//
// A form module's Register creates its templates (setting each one's group
// id to the module id), adds them to KvDocTemplates() with their entries,
// and then calls CFormDataType::Register.
class CFormDataType : public CKvDataType
{
public:
    CFormDataType() = default;
    ~CFormDataType() override = default;

    void Initialize() override;
    void RefreshModuleWindow() override;
    void LoadListStyle() override;
    void SaveListStyle() override;
    // Opens the operation-log form; always true.
    bool OpenOperationLog() override;
    void NewForm() override;
    void OpenForm() override;
    // One enabled form selected in the form list, and for a new form one
    // that is not open-only.
    bool CanOpenForm(bool create) const override;
    virtual void ShowFormProperties();
    // The commands of the module's settings menu in order, 0 a separator;
    // the widget layer makes the menu from them. Empty: no settings menu.
    const QList<int>& SettingsCommands() const { return m_aSettingsCommands; }

    // Registers the framework's operation-log form kind (990) once.
    void RegisterLogTemplate();
    // The document and frame makers of the log form kind; set by the log
    // viewer before the modules initialise.
    static void SetLogDocClasses(CKvDocTemplate::DocFactory docFactory, IFormFrameFactory* frameFactory);

    CKvDocTemplate* FindTemplate(int templateId) const;
    CKvDocTemplate* FindFormEntry(CFormEntry& entry, int templateId, int form) const;
    CKvDocTemplate* GetFormEntryAt(int position, int& templateId, CFormEntry& entry) const;
    int GetFormIndex(int templateId, int form) const;
    // Opens, creates or shows the properties of the form selected in the
    // list. Returns 0 without a list, the selected count unless exactly one
    // is selected, else 1.
    int OpenSelectedForm(int open, int properties);
    // Opens a form of this module with the given query strings; null when
    // the entry is missing or disabled.
    CKvDoc* OpenFormWithParams(int templateId, int form, QStringList strings);

    // The module's form list in its template-box tab, which the widget
    // layer makes and hands over (at once when its tab was not shown yet);
    // null without one.
    IFormListWindow* FormList()
    {
        if (!m_pFormList)
            EnsureWindow();
        return m_pFormList;
    }
    void SetFormList(IFormListWindow* list) { m_pFormList = list; }

protected:
    // Set by the module's Register: the items of its menu resource's first
    // pop-up.
    QList<int> m_aSettingsCommands;

private:
    QList<CKvDocTemplate*> ModuleTemplates() const;

    IFormListWindow* m_pFormList = nullptr;
};

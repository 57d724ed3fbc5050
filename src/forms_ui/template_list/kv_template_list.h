#pragma once

#include "forms/form_list_window.h"
#include "ui/list/kv_list_ctrl.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

class CFormListOps;

class CFormDataType;

// The form list of a form module's tab in the template box: one row per
// form entry of the module's document templates (built-in entries, then the
// year file's user forms), checked when the operator holds the entry's
// right. Copy and paste of forms go through the private clipboard format
// 519 with "T N" items (template id, form number); adding, deleting,
// pasting, unloading and loading run through CFormListOps. A form's layouts
// are added, copied, pasted and deleted only with the right that opens it;
// each handler checks that itself.
class CKvTemplateList : public CKvListCtrl, public IFormListWindow
{
    Q_OBJECT

public:
    enum { ControlId = 1301, ClipboardFormat = 519 };

    CKvTemplateList(CFormDataType* type, QWidget* parent);
    // Stores the group id, runs Init and sets up the view: icons, check
    // boxes and the four columns. The list stays hidden until shown.
    void Create(int groupId);

    // The file dialogs of unloading (save) and loading (open); tests replace
    // them. Returns the chosen path, empty when cancelled.
    using FileDialog = std::function<QString(bool save, const QString& defaultPath, const QString& filter)>;
    static FileDialog SetFileDialog(FileDialog dialog);

    // --- CKvListCtrl -------------------------------------------------------------
    int GetSelectedTexts(QStringList& texts) override;
    // Copies (or cuts) only forms the operator may open.
    void CopyToClipboard(bool cut) override;
    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    unsigned GetClipboardFormat() override;
    QString GetDatabaseName() override;
    QList<QIcon> GetIcons() override;
    void OnNew() override;
    void OnOpen() override;
    void OnDelete() override;
    void OnPaste() override;
    bool IsClipboardItemValid(const QString& item) override;

    // --- IFormListWindow ---------------------------------------------------------
    QList<int> GetSelectedPositions() const override;
    void Refill() override;
    void SelectPosition(int position) override;
    int GetViewStyle() const override;
    void SetViewStyle(int style) override;

    // --- Commands of the list ----------------------------------------------------
    // Runs one of the list's own commands or a base command.
    void RunListCommand(int command);
    void OnAddForm();
    void OnUnload();
    void RunStructureOperation(const std::function<void(CFormListOps&)>& run);
    void OnLoad();

    int GroupId() const { return m_nGroupId; }
    int TemplateIdAt(int row) const { return m_aTemplateIds.value(row); }
    int FormAt(int row) const { return m_aForms.value(row); }

private:
    void ShowError(const QString& message);
    // Whether the operator may open every selected form.
    bool SelectionOpens() const;
    // Whether the operator may open the form a clipboard item ("T N") would
    // paste a layout of.
    bool PasteOpens(const QString& item) const;

    int m_bRefilling = 1;
    bool m_bFilled = false; // Refill has run
    QList<int> m_aTemplateIds;
    QList<int> m_aForms;
    int m_nGroupId = 0;
    CFormDataType* m_pType;
    // The entries' icon, loaded with the first fill.
    QIcon m_entryIcon;
};

// Makes every form module's tab a CKvTemplateList and its settings menu
// (CFormDataType::SettingsCommands) of the main window's commands (the
// module window factory's default maker).
void InstallTemplateListMaker();

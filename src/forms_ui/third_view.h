#pragma once

#include "forms/form_system_fields.h"
#include "forms_ui/second_view.h"

#include <functional>

class CFormPageSetupDlg;
class QContextMenuEvent;
class QMenu;
struct CPrintInfo;

// The third level of the view chain: the layout every concrete view runs
// through (from the form template of its document), the shortcut keys and
// printing: odd or even pages, the system fields of the page head and foot
// (page number, unit, supervisor, operator, date), the title, labels and
// headings, and the page set-up.
class CThirdView : public CSecondView
{
    Q_OBJECT
public:
    explicit CThirdView(QWidget* parent = nullptr);

    void InitLayout() override;
    void InitView() override;
    bool HandleShortcut(QKeyEvent* event) override;
    // The command whose menu text shows the key, or 0.
    int ShortcutCommand(QKeyEvent* event);

    // The template the layout is built from, or null.
    virtual const CFormTemplate* GetFormTemplate() { return nullptr; }
    // Enter in an editable view; true when handled.
    virtual bool OnEnterKey() { return false; }
    // The text of one cell or field as the level draws it.
    virtual void OutputCellText(int row, int column, QPainter* p, const QString& text, const QString& align,
                                const QString& area, int yOffset);

    // ---- Context menu --------------------------------------------------------
    // The concrete view adds its own items to the context menu (once).
    virtual void BuildContextMenu(QMenu* menu) {}
    // False greys the context-menu item of the command.
    virtual bool IsContextCommandEnabled(int command) { return true; }
    // The context menu: odd and even pages (when printing provides them),
    // the clipboard and row commands, select all, find and replace, then the
    // concrete view's items; built on first use.
    QMenu* ContextMenu();
    // Enables and checks the context menu's items for the present state.
    void UpdateContextMenu();

    // ---- Drawing of the notes and the system fields ----------------------
    void DrawNotes(QPainter* p) override;
    void DrawPageExtras(QPainter* p) override;
    virtual void OutputAreaText(int row, QPainter* p, const QString& text, const QString& align,
                                const QString& area);
    // Fills a system field's shown text (page number, unit, supervisor,
    // operator, date); other notes stay as they are.
    virtual void FillSystemNoteField(QPainter* p, CFormHeadNote& note);
    virtual void FillPageNumberField(QPainter* p, CFormHeadNote& note);
    // The labels of the template (all, or only the used ones when
    // overprinting).
    virtual void DrawPrintNotes(QPainter* p);
    // The values of the system fields: today's date here; a view bound to
    // a document adds its session's as they are when printing.
    virtual CFormSystemFields::Session SessionValues() const;

    // ---- Commands -----------------------------------------------------------
    // Print, print directly, overprint, print preview, overprint preview,
    // odd and even pages, and page set-up.
    void AddCommands(CKvCommandTable& table) override;

    // ---- Printing -------------------------------------------------------------
    // Prepares a print job on the application's printer: the paper of the
    // page settings, the margin check, the printing scales, the page count.
    // Fills the page range and the printed page's surface; false (after its
    // message) when the job is refused.
    bool PreparePrintJob(CPrintInfo& info, CGridSurface& paper);
    // Prints through the print dialog (none when direct) on the
    // application's printer; false when nothing was printed.
    bool FilePrint(bool direct);
    // The print preview of the pages; overprint sets the overprint flag for
    // its length.
    virtual void FilePrintPreview(bool overprint);
    // After the preview: overprint flag 0 and the window refreshed.
    virtual void OnEndPrintPreview();
    // The page set-up dialog on a copy of the page settings; OK saves them.
    void OnPageSetup();
    // The page set-up dialog step can be replaced (tests answer it without
    // a window); returns the previous one. Null restores the dialog.
    using PageSetupRunner = std::function<int(CFormPageSetupDlg&)>;
    static PageSetupRunner SetPageSetupRunner(PageSetupRunner runner);

    // 0 every page, 1 odd pages only, 2 even pages only
    // (CFormPrintPages::Mode).
    int OddEven() const { return m_nOddEven; }
    void SetOddEven(int mode) { m_nOddEven = mode; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int m_nOddEven = 0;
    QMenu* m_pContextMenu = nullptr;
};

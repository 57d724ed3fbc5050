#pragma once

#include "forms/form_frame.h"
#include "ui/frame/kv_child_frm.h"

class CFormWindowContents;
class CForthView;
class QAction;
class QMdiArea;
class QStatusBar;
class QToolBar;

// The document window of a form: a maximised document window with its own
// tool bar and status bar (the operator in pane 1) around the grid view.
class CFormChildFrm : public CKvChildFrm, public IFormFrame
{
    Q_OBJECT
public:
    // The frame takes the view; resourceId names the form kind. Without
    // contents (a set an area kept) the frame makes its own.
    CFormChildFrm(CKvDoc* doc, CForthView* view, unsigned resourceId, QWidget* parent = nullptr,
                  CFormWindowContents* contents = nullptr);
    // A frame in the area (none: a free window), with the bars and buttons
    // the area kept from a closed form when it has them.
    static CFormChildFrm* Make(QMdiArea* area, CKvDoc* doc, CForthView* view, unsigned resourceId);
    ~CFormChildFrm() override;

    // IFormFrame
    void InitialUpdate(bool makeVisible) override;
    // Adds the window menu and the frame's own bar switches to the main
    // window's menu bar, once.
    void MergeMenu() override;
    void Destroy() override;
    bool IsViewModified() const override;
    void SetViewModified(bool modified) override;
    void MoveToCurrentCell() override;
    void RedrawView() override;
    CKvCommandTable* ChildCommands() const override;

    CForthView* View() const { return m_view; }
    QToolBar* ToolBar() const;
    QStatusBar* StatusBar() const;
    // The tool bar's button of a command of the view, null when it has none.
    QAction* ToolButton(int id) const;
    QString OperatorText() const;

    unsigned m_nResourceId = 0;

protected:
    // However the window is closed (its buttons in the menu bar or on its
    // title bar, the main window's close), it closes its document as
    // "关闭" does: the save question first, then every window of the
    // document, the main window's bars back after the last one. The window
    // stays when the document does (Cancel, or a save that failed).
    void closeEvent(QCloseEvent* event) override;

private:
    CKvDoc* m_doc;
    CForthView* m_view;
    CFormWindowContents* m_contents;
};

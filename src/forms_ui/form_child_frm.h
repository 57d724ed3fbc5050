#pragma once

#include "forms/form_frame.h"
#include "ui/frame/kv_child_frm.h"

class CForthView;
class QLabel;
class QMainWindow;
class QStatusBar;
class QToolBar;

// The document window of a form: a maximised document window with its own
// tool bar and status bar (the operator in pane 1) around the grid view.
class CFormChildFrm : public CKvChildFrm, public IFormFrame
{
    Q_OBJECT
public:
    // The frame takes the view; resourceId names the form kind.
    CFormChildFrm(CKvDoc* doc, CForthView* view, unsigned resourceId, QWidget* parent = nullptr);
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
    CKvCommandTable* ChildCommands() const override;

    CForthView* View() const { return m_view; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QStatusBar* StatusBar() const { return m_statusBar; }
    QString OperatorText() const;

    unsigned m_nResourceId = 0;

private:
    CKvDoc* m_doc;
    CForthView* m_view;
    QMainWindow* m_inner;
    QStatusBar* m_statusBar;
    QToolBar* m_toolBar;
    QLabel* m_operatorPane;
};

#pragma once

#include <QMainWindow>

class CForthView;
class CViewToolButtons;
class QLabel;
class QMdiArea;
class QStatusBar;
class QToolBar;

// What a form's document window holds around its grid view: its tool bar
// with the view's file and edit buttons, and its status bar with the
// operator. When a form closes, its area keeps these for the next form it
// opens (one set per area), as they were made.
class CFormWindowContents : public QMainWindow
{
    Q_OBJECT
public:
    CFormWindowContents();

    // The set the area kept, taken from it; null when it keeps none.
    static CFormWindowContents* TakeKept(QMdiArea* area);
    // Shows the view with its commands on the buttons and the operator.
    void Show(CForthView* view, const QString& operatorText);
    // Gives the view up: it goes after the running command. The area keeps
    // the set when the user left its bars as they were made and the area
    // keeps none yet; otherwise it goes too.
    void Close(QMdiArea* area);

    QToolBar* ToolBar() const { return m_toolBar; }
    QStatusBar* StatusBar() const { return m_statusBar; }
    CViewToolButtons* Buttons() const { return m_buttons; }

private:
    QToolBar* m_toolBar;
    QStatusBar* m_statusBar;
    QLabel* m_operatorPane;
    CViewToolButtons* m_buttons;
};

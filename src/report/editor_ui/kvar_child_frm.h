#pragma once

#include "report/editor/kvar_editor.h"
#include "report/editor/kvar_editor_host.h"
#include "report/editor_ui/kvar_qt_canvas.h"
#include "ui/frame/kv_child_frm.h"
#include "ui/print/qt_text_measurer.h"

#include <array>
#include <functional>
#include <memory>

class CKvCommandTable;
class QAction;
class CKvarDoc;
class CKvarView;
class QComboBox;
class QLabel;
class QMainWindow;
class QSplitter;
class QStatusBar;
class QToolBar;

// The window of one report: its tool bar, format bar and status bar around
// up to 2 x 2 panes on the document. The second split row and column start
// collapsed; dragging a splitter handle out opens them. A window shows a
// document the report template keeps: closing asks the document's close
// question, and the template is told when the window goes.
class CKvarChildFrm final : public CKvChildFrm, public IKvarEditorHost
{
    Q_OBJECT
public:
    // closed is called with the document once the window has gone.
    CKvarChildFrm(CKvarDoc& doc, std::function<void(CKvarDoc*)> closed, QWidget* parent = nullptr);
    ~CKvarChildFrm() override;

    CKvarDoc& Doc() const { return *m_doc; }
    CKvarEditor& Editor() const { return *m_editor; }
    CKvCommandTable& Commands() const { return *m_commands; }
    CKvCommandTable* ChildCommands() const override { return m_commands; }

    // The pane of a split row and column.
    CKvarView* Pane(int splitRow, int splitColumn) const { return m_panes[size_t(splitRow * 2 + splitColumn)]; }
    CKvarView* ActivePane() const { return m_active; }
    void SetActivePane(CKvarView* pane) { m_active = pane; }
    // The active pane (the first when none) with the keyboard focus given
    // back to it, for a command that came from a menu, a bar or a dialog.
    CKvarView* FocusPane() const;
    // How many split columns show (1 or 2).
    int SplitColumns() const;
    // Opens (or closes) the second split row or column by its splitter.
    void SetSplit(bool secondRow, bool secondColumn);
    QSplitter* RowSplitter() const { return m_rows; }

    QToolBar* ToolBar() const { return m_toolBar; }
    QToolBar* FormatBar() const { return m_formatBar; }
    QStatusBar* StatusBar() const { return m_statusBar; }
    QComboBox* FaceBox() const { return m_faceBox; }
    QComboBox* SizeBox() const { return m_sizeBox; }
    QComboBox* ZoomBox() const { return m_zoomBox; }
    // The text of a status pane (0 to 2).
    QString StatusText(int pane) const;
    // Sets a status pane; nothing while the sheet has no rows or columns.
    void SetStatusText(int pane, const QString& text);
    // Fills the boxes once and selects the sheet's zoom entry.
    void InitFormatBar();

    // Adds the window menu and the format bar's switch to the main window.
    void MergeMenu();

    // IKvarEditorHost
    void RedrawAllPanes(bool resetScroll) override;
    void RedrawCell(int column, int row) override;
    void UpdateFormatBar() override;
    void ShowSizeInfo(const QString& text) override;
    void TrackLineChanged() override;
    void CaretChanged() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Init();
    void CreateToolBar();
    void CreateFormatBar();
    void CreateStatusBar();
    void CreatePanes();
    // The command's action, made when the window has no such command, with
    // the button's short text.
    QAction* ButtonAction(int id, const QString& text);
    QList<CKvarView*> Panes() const;

    CKvarDoc* m_doc;
    std::function<void(CKvarDoc*)> m_closed;
    CQtTextMeasurer m_measurer;
    std::unique_ptr<CKvarEditor> m_editor;
    CKvCommandTable* m_commands;
    QMainWindow* m_inner;
    QToolBar* m_toolBar = nullptr;
    QToolBar* m_formatBar = nullptr;
    QStatusBar* m_statusBar = nullptr;
    std::array<QLabel*, 3> m_status{};
    QComboBox* m_faceBox = nullptr;
    QComboBox* m_sizeBox = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QSplitter* m_rows = nullptr;
    std::array<QSplitter*, 2> m_columns{};
    std::array<CKvarView*, 4> m_panes{};
    CKvarView* m_active = nullptr;
};

#pragma once

#include "forms_ui/forth_view.h"
#include "inventory/bills/stock_query_docs.h"
#include "ui/dialog/kv_dlg.h"

class CMaskEdit;
class QRadioButton;

// The stock-level status table's view: the status of a low stock in blue,
// of a high one in red; the names in the code cells while the name column
// is hidden.
class CKvonGdNumWaringView : public CForthView
{
    Q_OBJECT
public:
    explicit CKvonGdNumWaringView(CKvonGdNumWaringDoc* doc, QWidget* parent = nullptr);

    ColorRef GetCellTextColor(int column, int row, const QString& area) override;
    bool DrawTextCell(QPainter* p, int row, int column, const QString& area) override;
};

// The stock-limit and price query's view: no totals row, marked cells in
// blue, the item texts in the code cells while the name column is hidden.
class CKvonGdNumSerchView : public CForthView
{
    Q_OBJECT
public:
    explicit CKvonGdNumSerchView(CKvonGdNumSerchDoc* doc, QWidget* parent = nullptr);

    void InitLayout() override;
    ColorRef GetCellTextColor(int column, int row, const QString& area) override;
    bool DrawTextCell(QPainter* p, int row, int column, const QString& area) override;
};

// The query of the stock-limit and price query (dialog 934): a code, typed
// or picked, and whether only the settings in use or every setting of an
// item is listed.
class CGdNumSerchDlg : public CKvDlg
{
    Q_OBJECT
public:
    CGdNumSerchDlg(CDaoDatabase* db, int kind, const CKvonGdNumSerchDoc::Query& query, QWidget* parent = nullptr);

    const CKvonGdNumSerchDoc::Query& Query() const { return m_Query; }
    bool CheckInput() override;

    static bool Run(CKvonGdNumSerchDoc& doc, CKvonGdNumSerchDoc::Query& query);

    CMaskEdit* CodeEdit() const { return m_pCode; }
    QRadioButton* InUseButton() const { return m_pInUse; }
    QRadioButton* AllButton() const { return m_pAll; }

private:
    void TakeControls();

    CDaoDatabase* m_pDb;
    int m_nKind;
    CKvonGdNumSerchDoc::Query m_Query;
    CMaskEdit* m_pCode;
    QRadioButton* m_pInUse;
    QRadioButton* m_pAll;
};

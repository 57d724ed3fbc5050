#pragma once

#include "report/editor/bb_page_setup.h"
#include "ui/dialog/kv_dlg.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class CBbPaintArea;

// "朔禾岚软件--页面设置": paper, unit, margins, fixed reference rows and
// columns, manual page breaks, print zoom, orientation and print order of
// a report, with a small preview of the paper. The rules are CBbPageSetup.
class CBbPageSetupDlg final : public CKvDlg
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 831;

    CBbPageSetupDlg(const CBbPageSetup& setup, QWidget* parent = nullptr);

    const CBbPageSetup& Setup() const { return m_setup; }
    QLineEdit* Edit(CBbPageSetup::Field field) const { return m_edits[size_t(field)]; }
    QListWidget* RowList() const { return m_rows; }
    QListWidget* ColumnList() const { return m_columns; }
    QComboBox* ZoomBox() const { return m_zoom; }

    bool CheckInput() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step(CBbPageSetup::Field field, bool up);
    void ShowTexts();
    void ShowInfo();
    void ReadLists();
    void LeaveEdit(CBbPageSetup::Field field);
    void DrawPreview(QPainter& p, const QRect& area) const;
    void DrawOrder(QPainter& p, const QRect& area) const;

    CBbPageSetup m_setup;
    std::array<QLineEdit*, CBbPageSetup::FieldCount> m_edits{};
    QLabel* m_widthInfo;
    QLabel* m_lengthInfo;
    QComboBox* m_zoom;
    QListWidget* m_rows;
    QListWidget* m_columns;
    QRadioButton* m_millimetres;
    QRadioButton* m_centimetres;
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    QRadioButton* m_rowsFirst;
    QRadioButton* m_columnsFirst;
    CBbPaintArea* m_preview;
    CBbPaintArea* m_order;
};

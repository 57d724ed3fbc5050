#pragma once

#include "forms_ui/forth_view.h"

class CChReportDoc;

// The view of the balance-and-turnover tables: the classified table has a
// totals row (of the amounts); the head fields show the query; with the
// name column hidden the code cells show the names.
class CChReportView : public CForthView
{
    Q_OBJECT
public:
    explicit CChReportView(CChReportDoc* doc, QWidget* parent = nullptr);

    void InitLayout() override;
    void FormatNoteField(CFormHeadNote& note) override;
    bool DrawTextCell(QPainter* p, int row, int column, const QString& area) override;
};

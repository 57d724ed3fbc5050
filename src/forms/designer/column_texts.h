#pragma once

#include <QString>
#include <QStringList>

class CFormColumn;

// The texts by which the column page and the column dialog show a column.
class CColumnTexts
{
public:
    // The thirteen scale names, for the scales -6 to 6.
    static const QStringList& ScaleNames();
    // The name of a scale; empty outside -6..6.
    static QString ScaleName(int scale);
    // The column kind texts "固定栏", "公式栏", "运算栏".
    static QString KindName(int kind);
    // The total box texts "不需要", "垂直求和产生", "水平运算产生".
    static const QStringList& TotalNames();
    // The twelve texts of the column page's row for the column at a position.
    static QStringList ListRow(const CFormColumn& column, int position);
};

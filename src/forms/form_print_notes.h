#pragma once

#include "forms/form_head_note.h"

#include <QList>
#include <QString>

#include <functional>

// Where a printed page's head and foot labels go. The paper's font may take
// more of the page than the screen's does of the window: a label whose text
// would run into the next one of its row pushes that one on.
class CFormPrintNotes
{
public:
    struct Placed
    {
        bool tail = false; // a foot label, else a head label
        int row = 0;       // note row of its side
        int position = 0;  // left edge in thousandths of the usable width
        QString text;
    };

    // The labels printed from the filled notes: those with text that the
    // system does not fill, and when overprinting only the used ones; each
    // note row in the order along it (head rows, then foot rows).
    static QList<CFormHeadNote> Printed(const QList<CFormHeadNote>& filled, bool overprinting);
    // The left edges of the printed labels. usableWidth is the page's width
    // between its margins; width(tail, text) measures a text in the font of
    // its side, in the same unit. A label keeps its place, or starts a space
    // after the end of the one before it when that one would reach it.
    static QList<Placed> Place(const QList<CFormHeadNote>& printed, double usableWidth,
                               const std::function<int(bool tail, const QString& text)>& width);
};

#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

// Gathers the region a widget is asked to paint while the watch is its
// event filter: what the screen got drawn afresh.
class CPaintWatch final : public QObject
{
public:
    QRegion painted;

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

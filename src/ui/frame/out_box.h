#pragma once

#include "ui/frame/kv_bar.h"

class QListWidget;

// The information box ("信息框"): a docking panel with a multi-column list
// into which document views write their findings.
class COutBox : public CKvBar
{
    Q_OBJECT
public:
    explicit COutBox(QMainWindow* frame);

    bool Create(int id, const QString& title, int cx, int cy);
    QListWidget* List() const { return m_list; }

    static constexpr int kColumnWidth = 360;

private:
    QMainWindow* m_frame;
    QListWidget* m_list = nullptr;
};

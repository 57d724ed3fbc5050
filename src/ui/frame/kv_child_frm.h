#pragma once

#include <QMdiSubWindow>

// The base of the document windows: always shown maximised, also when it is
// activated again after another one was restored.
class CKvChildFrm : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit CKvChildFrm(QWidget* parent = nullptr);

    // Maximises the window and makes it the active document window.
    void ActivateFrame();
};

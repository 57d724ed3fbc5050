#pragma once

#include "core/app/template_box_settings.h"

#include <QDockWidget>
#include <QSize>

class QMainWindow;

// A docking panel of the main window: docks on any side or floats; Qt
// supplies the splitter, the hide button and the float button. The bar keeps
// the size it had in each state (docked top/bottom: its height; docked
// left/right: its width; floating: both) and names its place with the stored
// dock-bar ids.
class CKvBar : public QDockWidget
{
    Q_OBJECT
public:
    explicit CKvBar(QWidget* parent = nullptr);

    // Sets the control id, the title and the size of every state, and puts
    // the bar into the frame (docked left until placed otherwise).
    bool Create(QMainWindow* frame, int id, const QString& title, int cx, int cy);
    int Id() const { return m_nId; }
    // The size given to Create.
    QSize CreatedSize() const { return m_szCreated; }

    // True unless docked on one of the four sides.
    bool IsFloatingBar() const;
    // The dock-bar id of the bar's place (KvDockBarId), floating included.
    int DockSide() const;

    // Floating: the floating size; docked: the left/right width, the
    // top/bottom height, and the place.
    KvBarLayout CurrentLayout() const;
    // Gives every state that size and moves the bar to that place (an id
    // that names no place docks it on the left).
    void ApplyLayout(const KvBarLayout& layout);

    static Qt::DockWidgetArea AreaOfDockBar(int dockBarId);
    static int DockBarOfArea(Qt::DockWidgetArea area);

protected:
    void resizeEvent(QResizeEvent* event) override;
    QMainWindow* Frame() const { return m_frame; }
    // Called when the bar moves to another place (docked side or floating).
    virtual void OnPlaceChanged() {}

private:
    void Remember();

    QMainWindow* m_frame = nullptr;
    int m_nId = 0;
    QSize m_szCreated{200, 200};
    QSize m_szHorz{200, 200};
    QSize m_szVert{200, 200};
    QSize m_szFloat{200, 200};
};

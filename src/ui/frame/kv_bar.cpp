/*
 * Remembers one size each for docking at the sides, docking at top or bottom, and floating, and
 * converts the bar's place to a KvBarLayout and back. Create() must come first: without a frame,
 * DockSide() reports Floating and ApplyLayout() stores the sizes but moves nothing.
 */
#include "ui/frame/kv_bar.h"

#include <QMainWindow>
#include <QResizeEvent>

CKvBar::CKvBar(QWidget* parent)
    : QDockWidget(parent)
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                | QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    connect(this, &QDockWidget::topLevelChanged, this, [this] { OnPlaceChanged(); });
    connect(this, &QDockWidget::dockLocationChanged, this, [this] { OnPlaceChanged(); });
}

bool CKvBar::Create(QMainWindow* frame, int id, const QString& title, int cx, int cy)
{
    m_frame = frame;
    m_nId = id;
    // QMainWindow tells docks apart by object name when it saves its state, so bars of one frame
    // need different ids.
    setObjectName(QStringLiteral("KvBar%1").arg(id));
    setWindowTitle(title);
    m_szCreated = m_szHorz = m_szVert = m_szFloat = QSize(cx, cy);
    frame->addDockWidget(Qt::LeftDockWidgetArea, this);
    return true;
}

bool CKvBar::IsFloatingBar() const
{
    return DockSide() == KvDockBarId::Floating;
}

int CKvBar::DockSide() const
{
    if (isFloating() || !m_frame)
        return KvDockBarId::Floating;
    return DockBarOfArea(m_frame->dockWidgetArea(const_cast<CKvBar*>(this)));
}

Qt::DockWidgetArea CKvBar::AreaOfDockBar(int dockBarId)
{
    switch (dockBarId) {
    case KvDockBarId::Top: return Qt::TopDockWidgetArea;
    case KvDockBarId::Right: return Qt::RightDockWidgetArea;
    case KvDockBarId::Bottom: return Qt::BottomDockWidgetArea;
    case KvDockBarId::Left: return Qt::LeftDockWidgetArea;
    default: return Qt::NoDockWidgetArea;
    }
}

int CKvBar::DockBarOfArea(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::TopDockWidgetArea: return KvDockBarId::Top;
    case Qt::RightDockWidgetArea: return KvDockBarId::Right;
    case Qt::BottomDockWidgetArea: return KvDockBarId::Bottom;
    case Qt::LeftDockWidgetArea: return KvDockBarId::Left;
    default: return KvDockBarId::Floating;
    }
}

void CKvBar::Remember()
{
    // Docked, the bar has one dimension of its own; the dock area sets the other, so that one is
    // not noted.
    switch (DockSide()) {
    case KvDockBarId::Left:
    case KvDockBarId::Right: m_szVert.setWidth(width()); break;
    case KvDockBarId::Top:
    case KvDockBarId::Bottom: m_szHorz.setHeight(height()); break;
    default: m_szFloat = size(); break;
    }
}

void CKvBar::resizeEvent(QResizeEvent* event)
{
    QDockWidget::resizeEvent(event);
    // Sizes that a hidden bar receives must not replace the remembered ones.
    if (isVisible())
        Remember();
}

KvBarLayout CKvBar::CurrentLayout() const
{
    KvBarLayout l;
    l.dockBarId = DockSide();
    if (l.dockBarId == KvDockBarId::Floating) {
        l.width = isVisible() ? width() : m_szFloat.width();
        l.height = isVisible() ? height() : m_szFloat.height();
        return l;
    }
    const bool vertical = l.dockBarId == KvDockBarId::Left || l.dockBarId == KvDockBarId::Right;
    // A visible bar docked at the left, 200 wide, gives width 200 and takes its height from
    // m_szHorz, so the size for the other direction is carried along.
    l.width = vertical && isVisible() ? width() : m_szVert.width();
    l.height = !vertical && isVisible() ? height() : m_szHorz.height();
    return l;
}

void CKvBar::ApplyLayout(const KvBarLayout& layout)
{
    m_szHorz = m_szVert = m_szFloat = QSize(layout.width, layout.height);
    if (!m_frame)
        return;
    Qt::DockWidgetArea area = AreaOfDockBar(layout.dockBarId);
    // Floating also maps to NoDockWidgetArea, so an unknown id is told apart here and docks at the
    // left.
    if (area == Qt::NoDockWidgetArea && layout.dockBarId != KvDockBarId::Floating)
        area = Qt::LeftDockWidgetArea;
    if (area == Qt::NoDockWidgetArea) {
        setFloating(true);
        resize(layout.width, layout.height);
        return;
    }
    setFloating(false);
    // resizeDocks() works on docks already placed in the frame, so the bar is added first. It then
    // sets one length, the width at the sides or the height at top and bottom.
    m_frame->addDockWidget(area, this);
    const bool vertical = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    m_frame->resizeDocks({this}, {vertical ? layout.width : layout.height},
                         vertical ? Qt::Horizontal : Qt::Vertical);
}

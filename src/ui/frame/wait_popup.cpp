/*
 * Builds a small frameless window with a busy bar, centred over the main window, under an
 * application-wide wait cursor, and takes both away when the object goes. A press of the button
 * only sets a flag: the slow work has to poll Cancelled, which handles the waiting events and then
 * reports the flag.
 */
#include "ui/frame/wait_popup.h"

#include "ui/frame/main_window_ref.h"

#include <QApplication>
#include <QDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CWaitPopup::CWaitPopup(bool cancellable)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_dialog = std::make_unique<QDialog>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(m_dialog.get());
    auto* busy = new QProgressBar(m_dialog.get());
    // With minimum and maximum both 0, QProgressBar shows a moving busy indicator instead of a
    // share done.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    layout->addWidget(busy);
    // 187 x 46: quarters of the font's average character width, eighths of
    // its height.
    const QFontMetrics fm = m_dialog->fontMetrics();
    int height = fm.height() * 46 / 8;
    if (cancellable) {
        m_cancel = new QPushButton(QStringLiteral("取消"), m_dialog.get());
        m_cancel->setCursor(Qt::ArrowCursor);
        layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
        QObject::connect(m_cancel, &QPushButton::clicked, m_dialog.get(), [this] { m_cancelled = true; });
        m_dialog->setWindowModality(Qt::ApplicationModal);
        height += m_cancel->sizeHint().height() + layout->spacing();
    }
    m_dialog->setFixedSize(fm.averageCharWidth() * 187 / 4, height);
    if (QWidget* main = KvMainWindow()) {
        const QRect m = main->frameGeometry();
        m_dialog->move(m.center() - QPoint(m_dialog->width() / 2, m_dialog->height() / 2));
    }
    m_dialog->show();
    // The caller goes on to its slow work without returning to the event loop, so the popup is
    // painted here at once.
    m_dialog->repaint();
}

CWaitPopup::~CWaitPopup()
{
    m_dialog.reset();
    QApplication::restoreOverrideCursor();
}

void CWaitPopup::Hide()
{
    m_dialog->hide();
}

bool CWaitPopup::Cancelled()
{
    if (m_cancel && !m_cancelled)
        QApplication::processEvents();
    return m_cancelled;
}

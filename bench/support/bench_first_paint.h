#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <utility>

#include <time.h>

// The first paint of a window, for the benchmarks that time a process from
// its start to its first window: the benchmark takes the clock before it
// starts the process, the process reads the same clock once the window has
// painted. Qt widgets only, so that a bare Qt program can use it too.
namespace BenchFirstPaint {

// Seconds on the machine's monotonic clock, the same in every process.
inline double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The CPU time this process (all its threads) has used since it started, in
// seconds: on a loaded machine it leaves out the time spent waiting for a
// core.
inline double ProcessCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Watches every event of the application for the first paint of a window
// that matches chooses; once the event loop is back from that paint (the
// window and its children drawn and flushed), calls done with the time and
// the window. Install it on the application before the window is made.
class CWatch : public QObject
{
public:
    CWatch(std::function<bool(QWidget*)> matches, std::function<void(double, QWidget*)> done)
        : m_matches(std::move(matches)), m_done(std::move(done))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && m_matches(widget)) {
                m_seen = true;
                QPointer<QWidget> window(widget);
                QTimer::singleShot(0, this, [this, window] {
                    if (window)
                        m_done(Now(), window);
                });
            }
        }
        return false;
    }

private:
    std::function<bool(QWidget*)> m_matches;
    std::function<void(double, QWidget*)> m_done;
    bool m_seen = false;
};

// What a window shows, as a short digest both sides of a benchmark compare:
// its size, and its title and the texts of its labels, buttons, line edits
// (not a password's) and drop-down lists with each number read as 0 and no
// blanks (a clock ticks between the runs, its numbers padded with blanks).
inline QByteArray Look(const QWidget* window)
{
    QStringList texts{window->windowTitle()};
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<const QLabel*>(w))
            texts << label->text();
        else if (auto* button = qobject_cast<const QAbstractButton*>(w))
            texts << button->text();
        else if (auto* edit = qobject_cast<const QLineEdit*>(w); edit && edit->echoMode() == QLineEdit::Normal)
            texts << edit->text();
        else if (auto* box = qobject_cast<const QComboBox*>(w))
            texts << box->currentText();
    }
    texts.sort();
    QString all = QStringLiteral("%1x%2|").arg(window->width()).arg(window->height());
    for (QChar c : texts.join(u'|')) {
        if (c.isDigit())
            c = u'0';
        if (c != u' ' && !(c == u'0' && all.endsWith(u'0')))
            all += c;
    }
    return QCryptographicHash::hash(all.toUtf8(), QCryptographicHash::Md5).toHex().left(12);
}

} // namespace BenchFirstPaint

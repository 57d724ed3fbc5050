#include "ui/frame/qt_message_sink.h"

#include "core/app/identity.h"
#include "ui/frame/main_window_ref.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// A short message would make the box narrower than its caption, and the
// window manager would cut the caption: the box is made as wide as the
// caption in a bold title font, with room for the title bar's icon and
// buttons.
void KeepCaptionWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont font = box.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(box.windowTitle()) + 8 * metrics.height();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

MsgAnswer CQtMessageSink::Show(const KvMessage& message)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (message.icon) {
    case MsgIcon::Information: icon = QMessageBox::Information; break;
    case MsgIcon::Warning: icon = QMessageBox::Warning; break;
    case MsgIcon::Error: icon = QMessageBox::Critical; break;
    case MsgIcon::Question: icon = QMessageBox::Question; break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (message.buttons) {
    case MsgButtons::Ok: buttons = QMessageBox::Ok; break;
    case MsgButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    QWidget* parent = KvMainWindow();
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(icon, message.caption.isEmpty() ? KvIdentity::Caption() : message.caption, message.text, buttons,
                    parent);
    KeepCaptionWhole(box);
    if (message.noIsDefault)
        box.setDefaultButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    default: return MsgAnswer::Ok;
    }
}

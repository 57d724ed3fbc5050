#include "ui/frame/qt_message_sink.h"

#include "core/app/identity.h"
#include "ui/frame/main_window_ref.h"

#include <QApplication>
#include <QMessageBox>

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
    if (message.noIsDefault)
        box.setDefaultButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    default: return MsgAnswer::Ok;
    }
}

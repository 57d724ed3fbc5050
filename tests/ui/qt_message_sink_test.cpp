#include "core/app/identity.h"
#include "core/app/message_sink.h"
#include "ui/frame/qt_message_sink.h"

#include "screen_shot.h"
#include "when_modal.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QMessageBox>

#include <gtest/gtest.h>

// A short message still shows its whole caption: the box is wider than the
// caption in a bold title font by room for the title bar's icon and three
// buttons.
TEST(QtMessageSink, AShortMessageKeepsItsCaptionWhole)
{
    CQtMessageSink sink;
    for (const QString& caption : {QString(), QStringLiteral("朔禾岚软件")}) {
        QString title;
        int width = 0;
        int needed = 0;
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            KvScreenShot(caption.isEmpty() ? "message_box" : "message_box_short_caption");
            title = box->windowTitle();
            width = box->width();
            QFont bold = box->font();
            bold.setBold(true);
            needed = QFontMetrics(bold).horizontalAdvance(title) + 4 * QFontMetrics(bold).height();
            box->button(QMessageBox::Ok)->click();
        });
        sink.Show({QStringLiteral("没有选择“年度”！"), MsgIcon::Warning, MsgButtons::Ok, caption});
        EXPECT_EQ(title, caption.isEmpty() ? KvIdentity::Caption() : caption);
        EXPECT_GE(width, needed) << qPrintable(title);
    }
}

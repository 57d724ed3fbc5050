/*
 * Checks that Qt's own dialogs show Chinese texts once the translator is installed and English
 * ones when no translation file is found. A translator acts on the whole application, so the first
 * test holds it in a guard that removes it before the second test runs.
 */
#include "core/app/message_sink.h"
#include "ui/frame/qt_message_sink.h"
#include "ui/sys/qt_translations.h"

#include "temp_dir.h"
#include "when_modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Button texts without their "(&Y)" shortcut marks.
QStringList ButtonTexts(QDialogButtonBox* buttons)
{
    QStringList texts;
    for (QAbstractButton* b : buttons->buttons())
        texts << b->text().remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    // Button order differs between platforms, so sorting makes the comparison independent of it.
    texts.sort();
    return texts;
}

struct InstalledTranslations
{
    InstalledTranslations() : translator(KvInstallQtTranslations()) {}
    // Removes the translator before deleting it. A null one, from a failed installation, is
    // skipped.
    ~InstalledTranslations()
    {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    QTranslator* translator;
};

} // namespace

TEST(QtTranslations, AQuestionAndTheFileDialogSpeakChinese)
{
    InstalledTranslations zh;
    ASSERT_NE(zh.translator, nullptr) << "Qt's Chinese translations (qtbase_zh_CN.qm) are not installed";

    // A question through the program's message sink.
    CQtMessageSink sink;
    QStringList yesNo;
    // Set up before Show, which blocks until the box is answered. The texts must be read before
    // the click closes the box.
    WhenModal<QMessageBox>([&yesNo](QMessageBox* box) {
        yesNo = ButtonTexts(box->findChild<QDialogButtonBox*>());
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(sink.Show({QStringLiteral("删除吗？"), MsgIcon::Question, MsgButtons::YesNo, {}}), MsgAnswer::No);
    EXPECT_EQ(yesNo, (QStringList{QStringLiteral("否"), QStringLiteral("是")}));

    // Qt's own file dialog: its labels and buttons.
    TempDir dir;
    QFileDialog files(nullptr, QStringLiteral("打开"), dir.path());
    // A native dialog has no Qt labels or buttons for findChildren to find.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList labels;
    for (QLabel* l : files.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.join(QLatin1Char('|')).contains(QStringLiteral("文件名"))) << labels.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ButtonTexts(files.findChild<QDialogButtonBox*>()).contains(QStringLiteral("取消")));
}

TEST(QtTranslations, AMissingTranslationLeavesTheDialogsInEnglish)
{
    TempDir dir;
    QTranslator* none = KvInstallQtTranslations(dir.path());
    EXPECT_EQ(none, nullptr);
    // With no translator for this text, translate returns the source unchanged.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

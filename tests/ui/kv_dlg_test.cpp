/*
 * Exercises dialogs based on CKvDlg and CPlacedDlg through simulated keys and button clicks, and
 * checks focus, closing, stored positions, the calculator and background pictures. TwoEditDlg
 * supplies the controls and a countable input check, while FakePlacement takes over the
 * process-wide placement hook and records what a placed dialog asks for. The picture tests write
 * BMP files to paths that a dialog reads while it is constructed, so a file has to be on disk
 * before its dialog is made. The last test uses no fake and sends a position through the
 * application's own store.
 */
#include "ui/dialog/dlg_placement.h"
#include "core/session/command_ids.h"
#include "ui/dialog/kv_dlg.h"
#include "ui/dialog/placed_dlg.h"

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/app/window_pos_store.h"
#include "qstring_printer.h"
#include "ui/frame/main_window_ref.h"
#include "ui_test_util.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A dialog with two edits and OK/Cancel; its input check can be refused.
template <class Base>
class TwoEditDlg : public Base
{
public:
    explicit TwoEditDlg(int id) : Base(id, nullptr, 128)
    {
        // Qt's default tab order is the order of creation, so second follows first; the Enter test
        // counts on that. The dialog is the parent and owns all four controls.
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        ok = new QPushButton(QStringLiteral("确定"), this);
        cancel = new QPushButton(QStringLiteral("取消"), this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        this->SetOkButton(ok);
        // accept is a virtual slot, so a click reaches whatever override Base has, and with it
        // CheckInput().
        QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        this->resize(200, 160);
    }
    bool CheckInput() override
    {
        ++checks;
        return accept;
    }

    QLineEdit* first;
    QLineEdit* second;
    QPushButton* ok;
    QPushButton* cancel;
    // This flag hides QDialog::accept() by name, so tests close a TwoEditDlg through ok->click()
    // rather than by calling accept().
    bool accept = true;
    int checks = 0;
};

// Records what placed dialogs ask of the position store.
struct FakePlacement : IKvDlgPlacement
{
    // The hook in force before is kept and put back by the destructor. Declare the fake before the
    // dialogs of a test, so that they are destroyed while it is still installed.
    FakePlacement() { previous = SetKvDlgPlacement(this); }
    ~FakePlacement() override { SetKvDlgPlacement(previous); }

    bool RestoreWindow(int id, QWidget* w) override
    {
        // The id is noted before the lookup, so a dialog without a stored position is recorded as
        // well.
        restored.append(id);
        if (!stored.contains(id))
            return false;
        w->move(stored.value(id));
        return true;
    }
    bool PlaceWindow(int id, QWidget*, int type) override
    {
        // The request is only noted and the window stays where it is; the typed dialog is judged
        // by the recorded id and type.
        placed.append({id, type});
        return true;
    }
    // The corner of the frame is stored because QWidget::move() also places the frame, so storing
    // and restoring give the same point.
    void StoreWindow(int id, QWidget* w) override { stored.insert(id, w->frameGeometry().topLeft()); }
    QWidget* MainWindow() const override { return main; }

    IKvDlgPlacement* previous;
    QWidget* main = nullptr;
    QMap<int, QPoint> stored;
    QList<int> restored;
    QList<std::pair<int, int>> placed;
};

// Encodes a one-colour picture in memory. A BMP starts with a 14-byte file header, so the size of
// the info header stands at byte 14, which the picture test changes.
QByteArray BmpBytes(QColor colour, int w = 8, int h = 8)
{
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // ASSERT_TRUE leaves only this helper: the calling test is marked as failed but runs on. The
    // file is closed when f goes out of scope, before any dialog reads it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The pictures live at fixed paths that outlast a test, so they are removed before and after each
// one; a leftover would decide HasBackground() in the next. A test that uses another id has to add
// it to the list in Clean().
class DlgPictures : public ::testing::Test
{
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean()
    {
        QFile::remove(CKvDlg::SharedPicturePath());
        for (int id : {815, 816})
            QFile::remove(CKvDlg::PicturePath(id));
    }
};

} // namespace

TEST(KvDlg, EnterMovesFocusUntilOk)
{
    TwoEditDlg<CKvDlg> dlg(900);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.first->setFocus();

    UiTest::Key(dlg.first, Qt::Key_Return);
    EXPECT_EQ(dlg.focusWidget(), dlg.second);
    // The first Enter only moved the focus: the input check runs when the dialog is about to
    // close, not on each Enter.
    EXPECT_EQ(dlg.checks, 0);
    EXPECT_TRUE(dlg.isVisible());

    // Enter on OK runs the input check and closes.
    dlg.ok->setFocus();
    UiTest::Key(dlg.ok, Qt::Key_Return);
    EXPECT_EQ(dlg.checks, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());

    // A dialog that clears the flag closes on Enter from any control.
    TwoEditDlg<CKvDlg> plain(901);
    plain.SetEnterMovesFocus(false);
    plain.show();
    plain.first->setFocus();
    // Key_Enter is the keypad key and Key_Return the main one, so the two halves of this test
    // cover both.
    UiTest::Key(plain.first, Qt::Key_Enter);
    EXPECT_EQ(plain.checks, 1);
    EXPECT_EQ(plain.result(), QDialog::Accepted);
}

TEST(KvDlg, RefusedCheckKeepsDialogAndStoresNoPosition)
{
    FakePlacement placement;
    TwoEditDlg<CPlacedDlg> dlg(902);
    dlg.show();
    dlg.first->setText(QStringLiteral("2026"));
    dlg.accept = false;
    dlg.ok->click();
    EXPECT_EQ(dlg.checks, 1);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.first->text(), QStringLiteral("2026"));
    // The position is stored only after the check has passed; a refused OK must leave no trace in
    // the store.
    EXPECT_FALSE(placement.stored.contains(902));

    dlg.accept = true;
    dlg.ok->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(placement.stored.contains(902));

    // Cancel stores too, unless the dialog is told not to.
    TwoEditDlg<CPlacedDlg> cancelled(903);
    cancelled.show();
    cancelled.cancel->click();
    EXPECT_TRUE(placement.stored.contains(903));
    TwoEditDlg<CPlacedDlg> quiet(904);
    quiet.SetStoreOnCancel(false);
    quiet.show();
    quiet.cancel->click();
    EXPECT_FALSE(placement.stored.contains(904));
    // Cancel closes without running the input check, whether or not it stores the position.
    EXPECT_EQ(quiet.checks, 0);
}

TEST(KvDlg, PlacedDialogRestoresOrPlacesAndStaysOverTheMainWindow)
{
    FakePlacement placement;
    QWidget main;
    main.setGeometry(100, 100, 800, 600);
    main.show();
    placement.main = &main;

    // A position inside the main window is restored as it is.
    placement.stored.insert(905, QPoint(300, 250));
    TwoEditDlg<CPlacedDlg> inside(905);
    inside.show();
    // Exactly one entry: the dialog asked once for its stored position, under its own id.
    EXPECT_EQ(placement.restored, QList<int>{905});
    EXPECT_EQ(inside.frameGeometry().topLeft(), QPoint(300, 250));

    // One outside it opens at the middle of the main window.
    placement.stored.insert(906, QPoint(2000, 1500));
    TwoEditDlg<CPlacedDlg> outside(906);
    outside.show();
    const QRect m = main.frameGeometry();
    // The dialog's top left corner goes to the middle, not its centre. Without a window frame that
    // is (100 + 400, 100 + 300) = (500, 400).
    EXPECT_EQ(outside.frameGeometry().topLeft(), QPoint(m.left() + m.width() / 2, m.top() + m.height() / 2));

    // A placement type asks for the default placement instead.
    TwoEditDlg<CPlacedDlg> typed(907);
    typed.SetPlacementType(10);
    typed.show();
    // A size of 1 also proves that the two dialogs without a placement type did not ask for one.
    // It is an ASSERT because the next line reads element 0.
    ASSERT_EQ(placement.placed.size(), 1);
    EXPECT_EQ(placement.placed[0], std::make_pair(907, 10));
}

TEST(KvDlg, F12AndContextMenuOpenTheCalculator)
{
    UiTest::CalculatorSpy spy;
    TwoEditDlg<CKvDlg> dlg(908);
    dlg.show();
    UiTest::Key(dlg.first, Qt::Key_F12);
    EXPECT_EQ(spy.calls, 1);
    EXPECT_FALSE(spy.lastCanSend);
    EXPECT_TRUE(spy.lastExpression.isEmpty());

    // The caller owns the returned menu, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(dlg.CreateContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        texts.append(a->text());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("计算器\tF12"), QStringLiteral("改变背景图案...")}));
    dlg.RunCommand(CommandId::Calculator);
    EXPECT_EQ(spy.calls, 2);
}

TEST_F(DlgPictures, OwnPictureBeatsSharedOneAndOldHeadersAreIgnored)
{
    WriteFile(CKvDlg::SharedPicturePath(), BmpBytes(Qt::red));
    WriteFile(CKvDlg::PicturePath(815), BmpBytes(Qt::blue));

    CKvDlg own(815);
    ASSERT_TRUE(own.HasBackground());
    EXPECT_EQ(own.Background().Image().pixelColor(0, 0), QColor(Qt::blue));
    CKvDlg other(816);
    ASSERT_TRUE(other.HasBackground());
    EXPECT_EQ(other.Background().Image().pixelColor(0, 0), QColor(Qt::red));

    // A header of another size than 40 bytes, or a damaged file, shows nothing.
    QByteArray old = BmpBytes(Qt::green);
    // Changes the low byte of the little-endian header size from 40 to 12. The shared red picture
    // is still on disk, so a rejected picture of the dialog's own does not fall back to it.
    old[14] = 12;
    WriteFile(CKvDlg::PicturePath(816), old);
    CKvDlg oldStyle(816);
    EXPECT_FALSE(oldStyle.HasBackground());
    // 60 bytes hold the 14 + 40 header bytes and just 6 bytes of pixels, so the header is valid
    // but the picture is cut short.
    WriteFile(CKvDlg::PicturePath(816), BmpBytes(Qt::green).left(60));
    CKvDlg damaged(816);
    EXPECT_FALSE(damaged.HasBackground());
}

TEST_F(DlgPictures, ReadOnlyEditTakesThePictureColourUnderIt)
{
    // Left half white, right half dark blue.
    QImage img(20, 10, QImage::Format_RGB888);
    img.fill(Qt::white);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            img.setPixelColor(x, y, QColor(0, 0, 128));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    WriteFile(CKvDlg::PicturePath(815), bytes);

    CKvDlg dlg(815);
    dlg.setFixedSize(200, 100);
    auto* shown = new QLineEdit(&dlg);
    shown->setReadOnly(true);
    // Stretched over the 200 by 100 dialog the 20 by 10 picture grows tenfold, so the columns 120
    // to 179 of this edit lie on picture columns 12 to 17, in the blue half.
    shown->setGeometry(120, 20, 60, 20);
    auto* typed = new QLineEdit(&dlg);
    typed->setGeometry(10, 20, 60, 20);
    // Taken before show(), so the comparison below proves that an edit which accepts typing keeps
    // its own colour whatever the style's default is.
    const QColor typedBase = typed->palette().color(QPalette::Base);
    dlg.show();
    EXPECT_EQ(shown->palette().color(QPalette::Base), QColor(0, 0, 128));
    EXPECT_EQ(typed->palette().color(QPalette::Base), typedBase);
}

TEST_F(DlgPictures, ReplacingThePictureCopiesTheFile)
{
    CRecordingSink sink;
    CKvDlg dlg(815);
    EXPECT_FALSE(dlg.HasBackground());
    const QString chosen = QDir(QDir::tempPath()).filePath(QStringLiteral("kv_dlg_test_pick.bmp"));
    WriteFile(chosen, BmpBytes(Qt::yellow));
    EXPECT_TRUE(dlg.ReplaceBackground(chosen));
    EXPECT_TRUE(QFileInfo::exists(CKvDlg::PicturePath(815)));
    ASSERT_TRUE(dlg.HasBackground());
    EXPECT_EQ(dlg.Background().Image().pixelColor(1, 1), QColor(Qt::yellow));
    // The chosen file can go, because the dialog now has its own copy under PicturePath(815).
    QFile::remove(chosen);

    EXPECT_FALSE(dlg.ReplaceBackground(chosen + QStringLiteral(".missing")));
    EXPECT_EQ(sink.Last(), QStringLiteral("拷贝文件失败！"));
    EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Error);
    EXPECT_TRUE(dlg.HasBackground());   // the old picture stays
}

TEST(KvDlg, PlacedDialogsUseTheApplicationStore)
{
    CKvApp app;
    CKvApp* previousApp = KvApp();
    SetKvApp(&app);
    QWidget main;
    main.setGeometry(0, 0, 1000, 700);
    main.show();
    SetKvMainWindow(&main);

    {
        TwoEditDlg<CPlacedDlg> dlg(910);
        dlg.show();
        // The point lies inside the 1000 by 700 main window; a position outside it would not be
        // restored as it is.
        dlg.move(220, 180);
        dlg.ok->click();
    }
    KvWinRect stored;
    ASSERT_EQ(app.WindowPositions().Find(910, &stored), 0);
    {
        TwoEditDlg<CPlacedDlg> again(910);
        again.show();
        EXPECT_EQ(again.geometry().topLeft(), QPoint(stored.left, stored.top));
        again.reject();
    }
    // Both globals are reset before main and app are destroyed at the end of the test, so neither
    // is left pointing at a dead object.
    SetKvMainWindow(nullptr);
    SetKvApp(previousApp);
}

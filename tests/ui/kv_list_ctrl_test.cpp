/*
 * Drives CKvListCtrl through keys, commands and view changes, and checks its selection, searches,
 * clipboard text and printing. CodeList overrides the hooks for the database name, new, open and
 * the find prompt with counters and prepared answers, so a key sent to the current view can be
 * followed to its effect without a dialog. The clipboard is shared by the copy and paste tests,
 * which write what they need before they read it. Find histories live in a settings store that
 * outlasts the test, so they are removed before and after use. The command rules and the clipboard
 * text format are also tested directly, without a list.
 */
#include "ui/list/kv_list_ctrl.h"

#include "core/session/command_ids.h"
#include "ui/dialog/kv_dlg.h"
#include "ui/list/clip_items_text.h"
#include "ui/list/clip_source_check.h"
#include "ui/list/list_command_rules.h"
#include "ui/list/list_find_dlg.h"
#include "ui/list/list_find_history.h"
#include "ui/sys/clipboard_text.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/sys/registry_key.h"
#include "qstring_printer.h"
#include "temp_dir.h"
#include "ui_test_util.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardItemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A list of codes and names from a database file; counts the operations.
class CodeList : public CKvListCtrl
{
public:
    explicit CodeList(const QString& db = QString(), QWidget* parent = nullptr) : CKvListCtrl(parent), m_db(db)
    {
        // Virtual calls made from a constructor stop at CodeList, so a class derived from it has
        // to call Init() again once it is constructed, as OtherList does below.
        Init();
        AddColumns({QStringLiteral("编码"), QStringLiteral("名称")}, {60, 120});
    }
    QString GetDatabaseName() override { return m_db; }
    void OnNew() override { ++news; }
    void OnOpen() override { ++opens; }
    bool AskFindText(int column, QString& text) override
    {
        // The column is noted before the answer is looked at, so -1 means that find never asked.
        // An empty answer returns false, as if the prompt had been cancelled.
        askedColumn = column;
        text = answer;
        return !answer.isEmpty();
    }

    QString m_db;
    QString answer;
    int askedColumn = -1;
    int news = 0;
    int opens = 0;
};

// Looks the view up on each call, since SetViewMode() changes which one is current; a kept pointer
// could send keys to a hidden view.
QWidget* View(CKvListCtrl& list)
{
    return list.CurrentView();
}

// A year file: named after its year, with a SYSTAB table.
QString MakeYearFile(const TempDir& dir, const QString& name)
{
    const QString path = dir.file(name);
    CDaoDatabase db;
    db.Create(path);
    db.Execute(QStringLiteral("CREATE TABLE SYSTAB (PY INTEGER)"));
    // Closed before the path is handed out, so that the list's check of the source opens a
    // finished file.
    db.Close();
    return path;
}

QByteArray RawClipboard(unsigned format)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(ClipFormatMimeType(format)) : QByteArray();
}

// Tests run side by side in several processes: each uses captions of its
// own and removes its keys afterwards.
QString Caption(const char* name)
{
    // The process number keeps test processes that run at the same time out of each other's
    // history.
    return QString::fromUtf8(name) + QString::number(QCoreApplication::applicationPid());
}

void RemoveHistory(const QString& caption)
{
    QSettings s(RegistryStorePath(), QSettings::IniFormat);
    // QSettings::remove() deletes the group with everything below it. It reads "/" as a level
    // separator, which is why KeyPath() escapes that character in a caption.
    s.remove(QStringLiteral("HKEY_CURRENT_USER/") + CListFindHistory::KeyPath(caption));
}

} // namespace

TEST(ListCommandRules, StateTests)
{
    using namespace CommandId;
    struct Case
    {
        int command;
        KvListState state;
        bool enabled;
    };
    const KvListState empty{};
    // The values are positional, so moving a field of KvListState changes the meaning of these
    // states. The cases show their effect: FilePageSetup passes with the fourth value true and
    // EditPaste with the fifth, both even at 0 rows, while EditFindNext needs the last one false
    // and rows in the list.
    const KvListState oneSelected{3, 1, true, false, false, true};
    const KvListState twoSelected{3, 2, true, false, false, true};
    const KvListState single{3, 0, false, false, false, true};
    // Selection counts matter by command: LevelDown passes with one selected row but not with two,
    // Delete still passes with two, and LevelUp passes even on an empty list.
    const Case cases[] = {
        {New, empty, true},          {Open, empty, false},          {Open, oneSelected, true},
        {Delete, twoSelected, true}, {EditCopy, empty, false},          {EditCut, oneSelected, true},
        {LevelDown, oneSelected, true}, {LevelDown, twoSelected, false}, {LevelUp, empty, true},
        {EditSelectAll, empty, false},   {EditSelectAll, oneSelected, true}, {EditSelectAll, single, false},
        {InvertSelection, single, false}, {InvertSelection, twoSelected, true},
        {EditFind, empty, false},        {EditFind, single, true},
        {EditFindNext, oneSelected, false}, {EditFindNext, {3, 0, true, false, false, false}, true},
        {EditFindNext, {0, 0, true, false, false, false}, false},
        {FilePrint, oneSelected, false}, {FilePageSetup, {0, 0, true, true, false, true}, true},
        {EditPaste, oneSelected, false}, {EditPaste, {0, 0, true, false, true, true}, true},
        {ViewIcons, empty, true},    {Calculator, empty, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(ListCommandStatePasses(c.command, c.state), c.enabled);
    }
}

TEST(KvListCtrl, EmptyListGreysItsMenuButNewStillWorks)
{
    CodeList list;
    list.show();
    QMenu* menu = list.PrepareContextMenu();
    // Keyed by the command id in each action's data. value() gives false for an id that is not
    // there, so the EXPECT_FALSE checks below would also pass for a command missing from the menu.
    QMap<int, bool> enabled;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            enabled.insert(a->data().toInt(), a->isEnabled());
    EXPECT_FALSE(enabled.value(CommandId::EditFind));
    EXPECT_FALSE(enabled.value(CommandId::EditSelectAll));
    EXPECT_FALSE(enabled.value(CommandId::InvertSelection));
    EXPECT_FALSE(enabled.value(CommandId::FilePrint));   // no database name
    EXPECT_FALSE(enabled.value(CommandId::FilePageSetup));
    EXPECT_TRUE(enabled.value(CommandId::New));
    EXPECT_TRUE(enabled.value(CommandId::ViewList));

    UiTest::Key(View(list), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(list.news, 1);
    UiTest::Key(View(list), Qt::Key_F, Qt::ControlModifier);
    // The greyed state holds for keys too: Ctrl+F on an empty list stops before AskFindText().
    EXPECT_EQ(list.askedColumn, -1);   // find never asked

    // Ctrl with keypad or function keys sends nothing.
    UiTest::Key(View(list), Qt::Key_N, Qt::ControlModifier | Qt::KeypadModifier);
    UiTest::Key(View(list), Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(list.news, 1);
}

TEST(KvListCtrl, SelectionCommandsFollowTheSelectionMode)
{
    CodeList list;
    list.AddRow({QStringLiteral("01"), QStringLiteral("北京")});
    list.AddRow({QStringLiteral("02"), QStringLiteral("上海")});
    list.AddRow({QStringLiteral("03"), QStringLiteral("广州")});
    list.show();
    UiTest::Key(View(list), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list.GetSelectedIndexes(), (QList<int>{0, 1, 2}));
    // This leaves rows 0 and 2 selected, so inverting with Ctrl+R gives row 1 alone.
    list.SelectRow(1, false);
    UiTest::Key(View(list), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(list.GetSelectedIndexes(), QList<int>{1});

    list.SetSingleSelection(true);
    EXPECT_FALSE(list.IsCommandEnabled(CommandId::EditSelectAll));
    EXPECT_FALSE(list.IsCommandEnabled(CommandId::InvertSelection));
    UiTest::Key(View(list), Qt::Key_A, Qt::ControlModifier);
    // Row 1 stays selected through the change to single selection, and Ctrl+A is now ignored.
    EXPECT_EQ(list.GetSelectedIndexes(), QList<int>{1});

    // The views share one selection.
    list.SetViewMode(CommandId::ViewIcons);
    EXPECT_EQ(list.CurrentView(), list.IconView());
    EXPECT_TRUE(list.IconView()->selectionModel()->isRowSelected(1, QModelIndex()));
    EXPECT_EQ(list.FindItem(QStringLiteral("03"), false), 2);
    EXPECT_EQ(list.GetSelectedIndexes(), QList<int>{2});
    // With true a missing code still yields a row: "025" sorts between "02" and "03" and gives row
    // 2, and "09", past the last code, gives the last row, again 2. With false a miss returns -1.
    EXPECT_EQ(list.FindItem(QStringLiteral("025"), true), 2);
    EXPECT_EQ(list.FindItem(QStringLiteral("09"), true), 2);
    EXPECT_EQ(list.FindItem(QStringLiteral("09"), false), -1);

    UiTest::Key(View(list), Qt::Key_Return);
    EXPECT_EQ(list.opens, 1);
}

// The details view takes the rows when the list is shown in details mode or
// the view is asked for: with the widths its columns were given (a column
// given none keeps the last), the rows and the list's selection.
TEST(KvListCtrl, DetailsViewShowsTheListWhenFirstNeeded)
{
    const auto widths = [](QTreeView* view) {
        return QList<int>{view->header()->sectionSize(0), view->header()->sectionSize(1)};
    };
    for (const bool shown : {true, false}) {
        CodeList list;
        // Only the first column is given a width, so the second keeps the 120 set by the
        // constructor of CodeList.
        list.AddColumns({QStringLiteral("编码"), QStringLiteral("名称")}, {70});
        list.AddRow({QStringLiteral("01"), QStringLiteral("甲")});
        list.AddRow({QStringLiteral("02"), QStringLiteral("乙")});
        list.SelectRow(1, true);
        // Found by its object name, because calling DetailsView() would itself fill the view and
        // spoil the check that its model is still null.
        auto* view = list.findChild<QTreeView*>(QStringLiteral("detailsView"));
        ASSERT_TRUE(view);
        if (shown) {
            list.show();
            ASSERT_EQ(view->model(), list.Model()) << "shown in details mode";
        } else {
            list.SetViewMode(CommandId::ViewIcons);
            EXPECT_EQ(view->model(), nullptr) << "shown as icons";
            ASSERT_EQ(list.DetailsView(), view);
        }
        // QAbstractItemView::setModel() gives a view a new selection model, so the shared one has
        // to be set again after the model; otherwise the details view would show a selection of
        // its own.
        EXPECT_EQ(view->selectionModel(), list.IconView()->selectionModel());
        EXPECT_TRUE(view->selectionModel()->isRowSelected(1, QModelIndex()));
        EXPECT_EQ(widths(view), (QList<int>{70, 120})) << shown;
        // Once the view has its model, new widths have to reach its header at once.
        list.AddColumns({QStringLiteral("编码"), QStringLiteral("名称")}, {50, 90});
        EXPECT_EQ(widths(view), (QList<int>{50, 90})) << shown;
    }
}

TEST(KvListCtrl, PinyinTypeAhead)
{
    CodeList list;
    list.AddRow({QStringLiteral("01"), QStringLiteral("中国")});
    list.AddRow({QStringLiteral("02"), QStringLiteral("张三")});
    list.show();
    UiTest::Type(View(list), QStringLiteral("z"));
    EXPECT_EQ(list.FindText(), QStringLiteral("Z"));
    // The initials of the two names are ZG and ZS: "z" alone fits both rows, and the added "g"
    // leaves only row 0.
    UiTest::Type(View(list), QStringLiteral("g"));
    EXPECT_EQ(list.FindText(), QStringLiteral("ZG"));
    EXPECT_EQ(list.GetSelectedIndexes(), QList<int>{0});
    EXPECT_TRUE(list.PinyinMode());

    // A digit clears the typed text; pinyin mode stays.
    UiTest::Type(View(list), QStringLiteral("7"));
    EXPECT_TRUE(list.FindText().isEmpty());
    EXPECT_TRUE(list.PinyinMode());
    UiTest::Type(View(list), QStringLiteral("z"));
    // Typing starts afresh after the digit; had the old letters been kept, this would be "ZGZ".
    EXPECT_EQ(list.FindText(), QStringLiteral("Z"));
}

TEST(KvListCtrl, FindWrapsAndReportsMisses)
{
    // Collects the messages that the list reports, so that a miss can be checked by its text.
    CRecordingSink sink;
    CodeList list;
    list.AddRow({QStringLiteral("01"), QStringLiteral("钢材")});
    list.AddRow({QStringLiteral("02"), QStringLiteral("木材")});
    list.AddRow({QStringLiteral("03"), QStringLiteral("水泥")});
    list.show();
    list.SelectRow(1);

    // The only match is the selected row: the search wraps round to it.
    list.answer = QStringLiteral("木");
    list.RunCommand(CommandId::EditFind);
    EXPECT_EQ(list.askedColumn, 1);
    EXPECT_FALSE(list.PinyinMode());
    EXPECT_EQ(list.GetSelectedIndexes(), QList<int>{1});
    EXPECT_TRUE(sink.Texts().isEmpty());

    // "材" twice: F3 moves on and wraps.
    list.answer = QStringLiteral("材");
    list.RunCommand(CommandId::EditFind);
    EXPECT_EQ(list.GetSelectedIndexes(), QList<int>{0});   // after row 1, wrapping
    UiTest::Key(View(list), Qt::Key_F3);
    // F3 searches on from the selected row 0 without asking again, and row 1 is the next name with
    // this text.
    EXPECT_EQ(list.GetSelectedIndexes(), QList<int>{1});

    list.answer = QStringLiteral("砖");
    list.RunCommand(CommandId::EditFind);
    EXPECT_EQ(sink.Last(), QStringLiteral("没有查找到含 “砖”的项！"));

    // After a right click, find searches the column under the click
    // (columns 60 and 120 wide); right of the last column, column 0.
    QWidget* viewport = list.DetailsView()->viewport();
    // The clicks are counted from the left edge of the first column, so the style's margins do not
    // matter.
    const int x0 = list.DetailsView()->header()->sectionViewportPosition(0);
    // Column 0 covers offsets 0 to 59 and column 1 offsets 60 to 179. So 30 falls in column 0, 100
    // in column 1, and 500 lies beyond both.
    const struct { int x; int column; } clicks[] = {{x0 + 30, 0}, {x0 + 100, 1}, {x0 + 500, 0}};
    for (const auto& click : clicks) {
        list.SetRightClickPoint(viewport->mapToGlobal(QPoint(click.x, 5)));
        list.RunCommand(CommandId::EditFind);
        EXPECT_EQ(list.askedColumn, click.column);
    }
    // A key press forgets the click: the column stays.
    list.SetRightClickPoint(viewport->mapToGlobal(QPoint(x0 + 100, 5)));
    UiTest::Key(View(list), Qt::Key_Down);
    // The forgotten click was over column 1. If it still counted, find would ask for 1 in spite of
    // the column set here.
    list.SetFindColumn(0);
    list.RunCommand(CommandId::EditFind);
    EXPECT_EQ(list.askedColumn, 0);
}

TEST(KvListCtrl, CopyWritesMarkSourceAndItems)
{
    TempDir dir;
    const QString db = MakeYearFile(dir, QStringLiteral("2026.chd"));
    CodeList list(db);
    list.AddRow({QStringLiteral("01"), QStringLiteral("北京")});
    list.AddRow({QStringLiteral("02"), QStringLiteral("上海")});
    list.AddRow({QStringLiteral("03"), QStringLiteral("广州")});
    list.show();
    // Row 2 is selected before row 0 on purpose: the copied text lists the codes in row order,
    // "01" and then "03".
    list.SelectRow(2);
    list.SelectRow(0);
    UiTest::Key(View(list), Qt::Key_C, Qt::ControlModifier);
    // The mark and the source share the first line with nothing between them; after that comes the
    // first column of each selected row, each ended by a line feed, all in UTF-8.
    EXPECT_EQ(RawClipboard(512), (QStringLiteral("复制") + db + QStringLiteral("\n01\n03\n")).toUtf8());
    // Ctrl+C left the private text alone (no plain-text copy of the cell).
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText());

    QStringList items;
    // Starts as true so that the check below proves that the call sets it for a copy.
    bool cut = true;
    EXPECT_EQ(list.GetClipboardItems(items, cut), 2);
    EXPECT_FALSE(cut);
    EXPECT_EQ(items, (QStringList{QStringLiteral("01"), QStringLiteral("03")}));
    EXPECT_EQ(list.ClipboardSource(), db);
    EXPECT_TRUE(list.IsCommandEnabled(CommandId::EditPaste));   // a copy stays

    // A cut is emptied once it is read.
    UiTest::Key(View(list), Qt::Key_Delete, Qt::ShiftModifier);
    // Looking at the raw bytes leaves the cut in place; it is GetClipboardItems() that empties it.
    EXPECT_TRUE(RawClipboard(512).startsWith(QStringLiteral("剪切").toUtf8()));
    EXPECT_EQ(list.GetClipboardItems(items, cut), 2);
    EXPECT_TRUE(cut);
    EXPECT_FALSE(list.IsCommandEnabled(CommandId::EditPaste));

    // A list of another format cannot paste it.
    class OtherList : public CodeList
    {
    public:
        unsigned GetClipboardFormat() override { return 513; }
    };
    // Reading the cut emptied the clipboard, so it is filled again here. Otherwise the other list
    // would refuse to paste for lack of data and not because of its format.
    list.Copy();
    OtherList other;
    other.Init();   // the format is taken at Init, after construction
    EXPECT_EQ(other.ClipboardFormat(), 513u);
    EXPECT_FALSE(other.IsCommandEnabled(CommandId::EditPaste));
}

TEST(KvListCtrl, PastedItemsNeedATrustedSourceAndCodes)
{
    TempDir dir;
    const QString own = MakeYearFile(dir, QStringLiteral("2026.chd"));
    const QString otherYear = MakeYearFile(dir, QStringLiteral("2025.chd"));
    // Each refused file fails in one respect: this one is a database with a SYSTAB table but is
    // not named after a year, and the next has a year for its name but is no database.
    const QString notYear = MakeYearFile(dir, QStringLiteral("data.chd"));
    const QString notDb = dir.write(QStringLiteral("2024.chd"), "not a database");
    CodeList list(own);

    struct Case
    {
        QString text;
        int count;
    };
    // One bad item refuses the whole text: "01" is a valid code, yet the count is 0 when the line
    // after it is empty or not a code. A last line without its line feed is merely dropped, which
    // leaves 1.
    const Case cases[] = {
        {QStringLiteral("复制") + own + QStringLiteral("\n01\n02-1\n"), 2},
        {QStringLiteral("复制") + otherYear + QStringLiteral("\n01\n"), 1},
        {QStringLiteral("复制") + notYear + QStringLiteral("\n01\n"), 0},
        {QStringLiteral("复制") + notDb + QStringLiteral("\n01\n"), 0},
        {QStringLiteral("复制") + dir.file(QStringLiteral("2023.chd")) + QStringLiteral("\n01\n"), 0},
        {QStringLiteral("复制") + own + QStringLiteral("\n01\n02' OR 1\n"), 0},   // not a code
        {QStringLiteral("复制") + own + QStringLiteral("\n01\n\n"), 0},           // empty item
        {QStringLiteral("复制") + own + QStringLiteral("\n01\n02"), 1},           // no line feed: ignored
        {QStringLiteral("复制x\n01\n"), 0},                                         // source under 2 bytes
        {QStringLiteral("粘贴") + own + QStringLiteral("\n01\n"), 0},             // no mark
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Written straight to the clipboard under the list's format, so texts that Copy() would
        // not produce can be tried.
        CopyTextToClipboard(c.text, 512);
        QStringList items;
        bool cut = false;
        EXPECT_EQ(list.GetClipboardItems(items, cut), c.count);
        // A refused text must leave the list of items empty too, with no codes read before the bad
        // one.
        EXPECT_EQ(items.size(), c.count);
    }

    // A list without a database name writes an empty source nobody accepts.
    CodeList nameless;
    nameless.AddRow({QStringLiteral("01"), QStringLiteral("北京")});
    nameless.SelectRow(0);
    nameless.Copy();
    // Nothing stands between the mark and the line feed, so the source is 0 bytes long and falls
    // under the 2-byte minimum when it is read back.
    EXPECT_EQ(RawClipboard(512), QStringLiteral("复制\n01\n").toUtf8());
    QStringList items;
    bool cut = false;
    EXPECT_EQ(list.GetClipboardItems(items, cut), 0);
}

TEST(ClipItemsText, BuildAndParse)
{
    const QString text = ClipItemsText::Build(true, QStringLiteral("a.chd"), {QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(text, QStringLiteral("剪切a.chd\nA\nB\n"));
    bool cut = false;
    QString source;
    QStringList items;
    EXPECT_TRUE(ClipItemsText::Parse(text, cut, source, items));
    EXPECT_TRUE(cut);
    EXPECT_EQ(source, QStringLiteral("a.chd"));
    EXPECT_EQ(items, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // One Chinese character is two bytes: enough for a source.
    EXPECT_TRUE(ClipItemsText::Parse(QStringLiteral("复制库\n"), cut, source, items));
    // items still held A and B from the call before, so this also shows that Parse() replaces the
    // old contents.
    EXPECT_TRUE(items.isEmpty());
    // A mark with neither a source nor a line feed after it is refused.
    EXPECT_FALSE(ClipItemsText::Parse(QStringLiteral("复制"), cut, source, items));
}

TEST(KvListCtrl, PrintKeyComesFromTheHoldingDialog)
{
    TempDir dir;
    const QString db = MakeYearFile(dir, QStringLiteral("2026.chd"));
    // The dialog's id becomes the print number and its window title the name; the list gets both
    // from the dialog that holds it.
    CKvDlg dlg(947);
    dlg.setWindowTitle(QStringLiteral("仓库"));
    auto* layout = new QVBoxLayout(&dlg);
    auto* list = new CodeList(db, &dlg);
    layout->addWidget(list);
    int number = 0;
    QString name;
    EXPECT_TRUE(list->GetPrintKey(number, name));
    EXPECT_EQ(number, 947);
    EXPECT_EQ(name, QStringLiteral("仓库"));
    EXPECT_TRUE(list->IsCommandEnabled(CommandId::FilePrint));

    int printed = 0;
    // The handler is shared by all lists and captures the local counter by reference, so the
    // previous one has to be put back before this test ends.
    auto previous = CKvListCtrl::SetPrintHandler([&](CKvListCtrl&, int command, int key, const QString&) {
        EXPECT_EQ(command, CommandId::FilePrint);
        EXPECT_EQ(key, 947);
        ++printed;
    });
    list->show();
    UiTest::Key(list->CurrentView(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printed, 1);
    CKvListCtrl::SetPrintHandler(previous);

    CodeList loose(db);
    // This list has a database name but no dialog around it, so there is no print key and it
    // cannot print.
    EXPECT_FALSE(loose.CanPrint());
}

TEST(ListFindHistory, KeepsFiftyTextsPerOwner)
{
    EXPECT_EQ(CListFindHistory::KeyPath(QString()), QStringLiteral("Software/RoVuruv/KvListCtrl/朔禾岚列表框"));
    // "%" is escaped as well, so a caption that already contains "%2F" cannot end up with the key
    // of one that contains "/".
    EXPECT_EQ(CListFindHistory::KeyPath(QStringLiteral("a/b\\c%")),
              QStringLiteral("Software/RoVuruv/KvListCtrl/a%2Fb%5Cc%25"));

    const QString caption = Caption("存货/目录");
    RemoveHistory(caption);
    CListFindHistory history(caption);
    for (int i = 1; i <= 50; ++i)
        EXPECT_TRUE(history.AddIfNew(QStringLiteral("t%1").arg(i)));
    EXPECT_FALSE(history.AddIfNew(QStringLiteral("T7")));   // known, case ignored
    // The history is full at 50: a new text is refused and no old one is pushed out.
    EXPECT_FALSE(history.AddIfNew(QStringLiteral("t51")));
    const QStringList texts = history.Load();
    ASSERT_EQ(texts.size(), 50);
    EXPECT_EQ(texts.first(), QStringLiteral("t1"));
    // Position 9 tells number order from text order: sorted as text, "10" would come right after
    // "1".
    EXPECT_EQ(texts[9], QStringLiteral("t10"));   // in order of first use
    EXPECT_EQ(texts.last(), QStringLiteral("t50"));
    // The caption's "/" does not open another key.
    EXPECT_TRUE(CListFindHistory(QStringLiteral("存货")).Load().isEmpty());
    RemoveHistory(caption);

    // Stored values with a gap keep their order when a text is added.
    CRegistryKey key;
    ASSERT_EQ(key.Create(RegistryRoot::CurrentUser, CListFindHistory::KeyPath(caption)), 0);
    key.SetValue(QStringLiteral("a"), QStringLiteral("1"));
    key.SetValue(QStringLiteral("b"), QStringLiteral("3"));
    // The names "1" and "3" are in use. A name made from the count of values plus one would be "3"
    // again and overwrite b; c has to get a name that sorts after both.
    EXPECT_TRUE(history.AddIfNew(QStringLiteral("c")));
    EXPECT_EQ(history.Load(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    RemoveHistory(caption);
}

TEST(ListFindDlg, AskesForTextAndRemembersIt)
{
    const QString caption = Caption("仓库");
    RemoveHistory(caption);
    CListFindHistory history(caption);
    for (int i = 1; i <= 50; ++i)
        history.AddIfNew(QStringLiteral("t%1").arg(i));

    CListFindDlg dlg(1, caption);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("在列表框中查找"));
    // The history is loaded while the dialog is constructed, before it is shown.
    EXPECT_EQ(dlg.Combo()->count(), 50);
    dlg.show();
    dlg.accept();   // empty text: stays open
    EXPECT_TRUE(dlg.isVisible());

    // The 51st text is searched for but not stored.
    dlg.Combo()->setEditText(QStringLiteral("t51"));
    dlg.accept();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.FindText(), QStringLiteral("t51"));
    // The text was accepted for the search, but the full history stays as it was.
    EXPECT_EQ(history.Load().size(), 50);

    RemoveHistory(caption);
    CListFindDlg fresh(0, caption);
    fresh.Combo()->setEditText(QStringLiteral("钢"));
    fresh.accept();
    // history was made before this dialog and still sees its text, so Load() reads the store anew
    // each time instead of keeping a copy.
    EXPECT_EQ(history.Load(), QStringList{QStringLiteral("钢")});
    RemoveHistory(caption);
}

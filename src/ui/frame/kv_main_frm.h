#pragma once

#include <QHash>
#include <QSet>

#include <QMainWindow>
#include <QString>

#include <functional>

class CKvApp;
class CKvCommandTable;
class CKvTemplateBox;
class CMdiClient;
class COutBox;
class QLabel;
class QMenu;
class QToolBar;

// What the frame shows of the data-file session.
struct KvFrameSessionInfo
{
    QString unitName;
    QString filePath;
    QString operatorNo;
    QString operatorName;
};

// The program's main window: menu, tool bar, status bar, the template box
// docked on the left, the information box docked at the bottom (hidden at
// first) and the area of the document windows. Closing it stores the
// template box's layout and tab and lets every module store its list style.
class CKvMainFrm : public QMainWindow
{
    Q_OBJECT
public:
    explicit CKvMainFrm(CKvApp& app, QWidget* parent = nullptr);
    ~CKvMainFrm() override;

    // Builds menu, bars and boxes; false when the template box cannot be
    // made (a module window failed).
    bool Create();

    CKvTemplateBox* TemplateBox() const { return m_templateBox; }
    COutBox* OutBox() const { return m_outBox; }
    CMdiClient* MdiClient() const { return m_mdiClient; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QLabel* OperatorPane() const { return m_operatorPane; }
    CKvCommandTable& Commands() const { return *m_commands; }
    // The right-click menu of the document area.
    QMenu* ClientContextMenu() const { return m_contextMenu; }

    bool HasDocumentWindows() const;
    // The command table of the active document window, or null.
    CKvCommandTable* ActiveChildCommands() const;
    // Appends commands of the document windows to a menu of the menu bar
    // (after a separator; 0 in ids is a separator). Each runs in the active
    // document window's table; an id the frame has itself keeps its own
    // handler while no document window takes it. A menu the bar lacks is
    // made before the window and help menus and shows only while the
    // active document window has commands in it. Adding the same commands
    // again changes nothing. windowClass names the class of the windows
    // whose commands these are (empty: the windows of every class not named
    // so); while a document window is active, the merged commands of other
    // classes' windows are hidden.
    void AddChildCommands(const QString& menuTitle, const QList<int>& ids, const std::function<QString(int)>& text,
                          const QString& windowClass = QString());

    // After a login or a change of the session's texts: refreshes the
    // command rules, the title and the operator pane.
    void OnSessionChanged();
    // Where the title and the operator pane take the session's texts from
    // (the application's session unless set).
    void SetSessionInfoSource(std::function<KvFrameSessionInfo()> source);
    // Title "product(version)：unit(path)" with the active document's title,
    // and the operator pane "操作：number,name".
    void OnUpdateFrameTitle();
    static QString FrameTitleText(const QString& product, const QString& version, const QString& unit,
                                  const QString& path);

    // Puts the template box where the settings database says; without a
    // stored layout it keeps its place at the size it was made with.
    void RestoreLayout();
    // What closing stores: the template box's layout and tab, the modules'
    // list styles.
    void StoreLayout();

    bool IsTemplateBarVisible() const;
    void ShowTemplateBar(bool show);

    // The background picture of the document area: "Kvon_MainFrm.bmp" in the
    // program's data folder.
    static QString FramePicturePath();
    // Command 43022: lets the user choose the picture.
    void OnChooseFramePicture();
    // Copies the chosen file over the picture file and shows it; choosing
    // the picture file itself does nothing. False when the copy failed.
    bool ApplyFramePicture(const QString& chosen);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateCommands();
    void CreateMenus();
    bool CreateToolBar();
    void CreateStatusBar();
    // Closes the document windows one by one as their own close does (each
    // document may ask to be saved); false when one stays, which then comes
    // to the front, shown, with a word on why unless the user kept it.
    bool CloseDocumentWindows();
    // The rule of "新建" (create) and "打开".
    bool CanOpenForm(bool create) const;
    void OnFileNew();
    void OnFileOpen();
    void OnSubWindowActivated();
    // Shows each menu of the document windows while the active one has
    // commands in it.
    void ShowChildMenus();

    CKvApp& m_app;
    CKvCommandTable* m_commands;
    CMdiClient* m_mdiClient;
    CKvTemplateBox* m_templateBox = nullptr;
    COutBox* m_outBox = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_operatorPane = nullptr;
    QMenu* m_contextMenu = nullptr;
    std::function<KvFrameSessionInfo()> m_sessionInfo;
    int m_documentCount = 0;
    struct ChildMenu
    {
        QMenu* menu;
        QList<int> ids;
        // The window classes that put commands into it.
        QSet<QString> windowClasses;
    };
    QList<ChildMenu> m_childMenus;
    // The commands document windows have put into the menus so far, each
    // with the window classes that put it there ("" for the unnamed ones).
    QHash<int, QSet<QString>> m_mergedIds;
    QSet<QString> m_namedWindowClasses;
    // Keeps the routed commands in step with the active window's table.
    QMetaObject::Connection m_childCommandsRefresh;
    QMetaObject::Connection m_activeStateTitle;
};

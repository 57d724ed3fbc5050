#pragma once

#include "ui/list/catalogue_browse_dlg.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class CCustomerEditDlg;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// "往来客户目录..." (dialog 941): the party catalogue, one level of one
// party type at a time. It keeps the parties (command 44203) and picks a
// party or group (modes 1 and 2 or more); "打开全部" picks all parties of
// the type (an empty code). With a ledger style (the account-current
// ledger) the type may change and the style's radio choice comes back.
// After a pick Code(), Type() and LedgerStyle() hold the choice.
class CCustomerCatalogDlg : public CCatalogBrowseDlg
{
    Q_OBJECT

public:
    // ledgerStyle: 0 none, 1 "逐单往来帐", 2 "序时往来帐".
    CCustomerCatalogDlg(CDaoDatabase* db, int mode, int type, const QString& code, int ledgerStyle = 0,
                        QWidget* parent = nullptr);

    QString Code() const { return Level(); }
    int Type() const { return m_nType; }
    // The radio chosen: 1 or 2 (0 without a ledger style).
    int LedgerStyle() const;

    QComboBox* TypeCombo() const { return m_pTypes; }
    QLabel* LevelLabel() const { return m_pLevelText; }
    QRadioButton* StyleRadio(int style) const;

    // Runs the editor modally; tests may replace it.
    std::function<int(CCustomerEditDlg&)> m_runEditor;

    // --- The browser's operations -----------------------------------------------
    bool FilterCommand(int command) override;
    void InitColumns() override;
    void FillList() override;
    void CustomizeListMenu(QMenu* menu) override;
    bool IsListCommandAllowed(int command) override;
    QList<QIcon> GetIcons() override;
    unsigned GetClipboardFormat() override { return 517; }
    void OnAccept() override;
    bool CodeExists(const QString& code) override;
    bool IsReferenced(const QString& code) override;
    bool IsLeafEntry(const QString& code) override;
    bool CanEnter(const QString& code) override;
    bool EditEntry(QString& code, bool isNew) override;
    bool CanDelete(const QString& code) override;
    void DeleteEntry(const QString& code) override;
    bool PasteEntry(CDaoDatabase* source, const QString& code, QString& target, bool cut) override;
    bool CanMove() override { return m_nSourceType == m_nType; }
    bool IsSourceUsable(CDaoDatabase* source) override;
    void CopyToClipboard(bool cut) override;
    int GetClipboardItems(QStringList& items, bool& cut) override;
    void InitFilters() override;

private:
    void Add(bool party);
    void OpenAll();
    void OnTypeChosen(int index);
    bool MayMaintain() const { return m_bMaintain; }

    int m_nType;
    int m_nLedgerStyle;
    int m_nSourceType = -1;
    bool m_bMaintain = false;
    bool m_bNewGroup = false;
    std::array<QString, 4> m_levels;
    QStringList m_noteCaptions;
    // Where the editor was left: groups, then parties of each type.
    std::array<std::optional<QPoint>, 5> m_editorPositions;

    QComboBox* m_pTypes;
    QLabel* m_pLevelText;
    QRadioButton* m_pStyle1;
    QRadioButton* m_pStyle2;
};

#pragma once

#include "core/coded/kv_data.h"
#include "forms/kv_doc.h"

#include <QString>
#include <QStringList>

#include <memory>

// The browse documents of the catalogues: one level (or one whole subtree)
// of the inventory catalogue (form kind 157, "存货目录") or of the parties
// of one type (form kind 165, form = party type), read-only, navigated
// level by level. The level shown and the listing mode are the kind's two
// query strings, so the next opening starts where this one left.
class CFrdBrowseDoc : public CKvDoc
{
public:
    enum Column { Code = 2, Name = 3, Kind = 4, Level = 5, Extra = 6, FirstNote = 50, LastNote = 59 };
    static constexpr int kGoodsTemplate = 157;
    static constexpr int kPartyTemplate = 165;

    bool IsParties() const { return TemplateId() == kPartyTemplate; }

    void OnCloseDocument() override;
    void OnInitDocument() override;
    void SetDefaultFormName(CFormTemplate& t) override;
    void SetDefaultColumns(CFormTemplate& t) override;
    int GetColumnShowMode(CFormTemplate& t, int column) override;
    void SetDefaultHeadNotes(CFormTemplate& t) override;
    bool QueryCondition(int open) override;
    void LoadRows() override;
    void ReloadRows();

    // ---- Navigation, by the current row ------------------------------------
    // Back: the level of the row's parent; the row to make current.
    bool CanGoBack(int row) const;
    int GoBack(int row);
    // Forward: the level below the row's class; false (nothing changes) for
    // an item or a class with nothing below it.
    bool CanGoForward(int row) const;
    bool GoForward(int row);
    // Reloads; the row to make current (the same code, else the last row).
    int Refresh(int row);
    void SetListingMode(int mode);

    QString RowCode(int row) const { return m_aRowCodes.value(row); }

    const QString& QueryCode() const { return m_sQueryCode; }
    // The code the rows list below (empty: the top), from the next
    // ReloadRows on.
    void SetQueryCode(const QString& code) { m_sQueryCode = code; }
    // 0 the children, 1 the whole subtree
    int ListingMode() const { return m_nListingMode; }
    const QStringList& NoteCaptions() const { return m_aNoteCaptions; }
    const QStringList& RowCodes() const { return m_aRowCodes; }

private:
    int m_nPartyType = 0;
    QString m_sQueryCode;
    int m_nListingMode = 0;
    QStringList m_aNoteCaptions;
    QStringList m_aRowCodes;
    std::unique_ptr<CKvData> MakeNode(const QString& code) const;
    bool IsLeafNode(const CKvData& node) const;

};

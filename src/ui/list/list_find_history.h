#pragma once

#include <QString>
#include <QStringList>

// The remembered search texts of the list find dialog, one key per owner
// window: "Software/RoVuruv/KvListCtrl/" followed by the owner's caption
// ("朔禾岚列表框" when it is empty; "%", "/" and "\" escaped so that a caption
// never names another key). Values "1" to "50" hold the texts in the order
// they were first used; once 50 are stored, later texts are not kept.
class CListFindHistory
{
public:
    static constexpr int kMaxTexts = 50;

    explicit CListFindHistory(const QString& ownerCaption);

    // The key path of an owner caption.
    static QString KeyPath(const QString& ownerCaption);

    // The stored texts in stored order; empty when there are none.
    QStringList Load() const;
    // Stores a text that is not yet among the stored ones (letter case
    // ignored) while fewer than 50 are stored; true when it was stored.
    bool AddIfNew(const QString& text);

private:
    // contiguous: the stored values are "1" to "n" without a gap.
    QStringList Load(bool& contiguous) const;

    QString m_sKey;
};

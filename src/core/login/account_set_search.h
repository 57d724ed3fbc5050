#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The account-set search: finds the folders that hold year files under a
// search place (or under every search place of the machine), and lists a
// folder's years. Symbolic links are never followed, so a link loop cannot
// hold the search up. A file counts when it is neither read-only nor
// hidden, its title has exactly four characters, its extension is the
// data-file extension and it opens as a year file.
class CAccountSetSearch
{
public:
    explicit CAccountSetSearch(const QString& ext);

    // Called with each folder the search enters; the dialog shows it and
    // advances its animation (and keeps the window responsive).
    void SetProgress(std::function<void(const QString& place)> progress) { m_progress = std::move(progress); }

    // The folders found under the place, in the order found, each once.
    // An empty place searches every search place.
    QStringList Search(const QString& place);
    // Appends the folders found under folder that are not listed yet.
    void SearchFolder(const QString& folder, QStringList& found);

    // The mounted local volumes that can be written (no read-only, disc or
    // pseudo file systems) and the home folder; a place inside another
    // listed place is left out.
    static QStringList SearchPlaces();

    // The folder's own year files' titles, ascending.
    QStringList ListYears(const QString& folder) const;
    // folder + "/" + year + "." + extension; empty unless both are given.
    QString ResultPath(const QString& folder, const QString& year) const;

    // After a search: the index of the open year file's folder among the
    // found folders (-1 when absent). Finding it writes the log line
    // "搜索账套".
    static int FindOpenFolder(const QStringList& found, const QString& openFolder);

private:
    QString m_ext;
    std::function<void(const QString&)> m_progress;
};

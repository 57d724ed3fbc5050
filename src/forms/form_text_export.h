#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CKvDoc;

// The text export of a form ("保存为文本文档"): the chosen shown columns of
// every row, TAB between cells, each row ended by CR LF, written in GBK.
// The choice of columns is kept per form in the year file's SysCsTab group
// 1358 (item the form kind, caption the form number).
class CFormTextExport
{
public:
    static constexpr long kChoiceGroup = 1358;

    explicit CFormTextExport(CKvDoc* doc) : m_doc(doc) {}

    CKvDoc* Document() const { return m_doc; }

    // One row of texts per shown column, in the order of the column list's
    // headings (ColumnHeadings).
    static QStringList ColumnHeadings();
    QList<QStringList> ColumnRows() const;
    int ShownColumnCount() const;
    int RowCount() const;

    // The stored choice of the form (shown positions, ascending); empty
    // when none is stored or there is no database.
    QList<int> LoadChoice() const;
    // Replaces the stored choice of the form in one transaction.
    void StoreChoice(const QList<int>& positions) const;
    // " 0 2 " for positions 0 and 2, and back.
    static QString ChoiceText(const QList<int>& positions);
    static bool ChoiceHolds(const QString& stored, int position);

    // The export text: per row the chosen cells separated by TAB, an empty
    // cell of a numeric column as "0", each row followed by eol.
    QString BuildText(const QList<int>& positions, const QString& eol = QStringLiteral("\r\n")) const;

    // Writes the text as GBK to path, replacing the file; false with the
    // message naming the path when the file cannot be created, written or
    // closed.
    static bool WriteFile(const QString& path, const QString& text, QString* error);

    // The finishing step: checks the file name (the checker's text as an
    // error on failure), writes the chosen columns, shows "保存完毕！" after a
    // successful close and stores the choice. False keeps the wizard open.
    bool Save(const QString& path, const QList<int>& positions) const;

    // The default file: the document's default text file name.
    QString DefaultFileName() const;

private:
    bool IsNumberColumn(int shownPosition) const;

    CKvDoc* m_doc;
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The codes a data function selects in a column of catalogue codes: each
// code given selects itself and its descendants (the code, the separator,
// any segment); "*" and "?" in a code are wildcards. Codes compare as the
// column does (the engine's NOCASE collation). The same selection serves as
// an SQL condition and as a test of stored texts in the program.
class CCodeSelection
{
public:
    CCodeSelection() = default;
    CCodeSelection(const QStringList& codes, const QString& separator);

    // The condition on field, every value bound (appended to params): a code
    // without wildcards is an equality and a range of the column, which an
    // index of the column serves; a code with wildcards a LIKE pattern.
    QString Condition(const QString& field, QVariantList& params) const;
    // One range of field that holds every selected text, as a condition
    // beside Condition's (its values appended to params): it selects nothing
    // more, and lets the engine take the column's index after another
    // column's equality. Only for one code without wildcards that is not
    // empty; else empty.
    QString Bounds(const QString& field, QVariantList& params) const;
    // Whether a stored text (UTF-8; data null for NULL) is selected.
    bool Matches(const char* data, int bytes) const;

    // The ranges of folded texts (DaoNoCase keys) that hold every selected
    // text, [from, to) each (to empty: no end), for a lookup in texts sorted
    // by their keys; false when a wildcard makes the whole column a candidate.
    bool KeyRanges(QList<std::pair<QByteArray, QByteArray>>* ranges) const;

private:
    struct Code
    {
        QByteArray text;   // UTF-8
        QByteArray prefix; // the code and the separator: its descendants begin so
        bool wild = false;
        QByteArray likeSelf;        // wild: the code as a LIKE pattern
        QByteArray likeDescendants; // wild: the descendants as a LIKE pattern
    };
    QList<Code> m_codes;
    bool m_separated = false;
};

// The engine's LIKE with '\' as escape: '%' any run of characters, '_' one
// character, ASCII letters without regard to case.
bool CodeLikeMatch(const char* pattern, int patternBytes, const char* text, int textBytes);

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the marked column names of a coded record say: the clean names, the
// key columns, and where the code, name and level columns are.
//
// Marks (read after trimming blanks, then removed):
//   "#NAME"    key column (part of the record's identity)
//   "#-#NAME"  the first text key column so marked is the hierarchical code
//              column; the text between the two "#" is the code separator
//   "?NAME"    the first non-key text column so marked is the name column
//   "|NAME"    the first non-key long column so marked is the level column
//
// Names come in the order long columns, double columns, text columns.
struct SchemaInfo
{
    QString table;
    QStringList names;   // clean names, schema order
    QList<int> keyFlags; // per column: 1 key, 0 other
    QString selectList;  // the names quoted and joined for a select
    QString separator;   // code separator ("-" in every catalogue)
    int longCount = 0;
    int doubleCount = 0;
    int textCount = 0;
    int codeIndex = -1;  // among the text columns
    int nameIndex = -1;  // among the text columns
    int levelIndex = -1; // among the long columns

    int ColumnCount() const { return longCount + doubleCount + textCount; }
    // Position in schema order of a text or double column.
    int TextColumn(int i) const { return longCount + doubleCount + i; }
    int DoubleColumn(int i) const { return longCount + i; }
    bool HasCode() const { return codeIndex >= 0; }
    bool HasLevel() const { return levelIndex >= 0; }
    QString CodeName() const { return HasCode() ? names[TextColumn(codeIndex)] : QString(); }
    QString LevelName() const { return HasLevel() ? names[levelIndex] : QString(); }

    // Reads the marks of a schema. The number of names must match the three
    // counts; a mismatch is a fault of the record class and raises
    // CDaoException.
    static SchemaInfo Parse(const QString& table, const QStringList& markedNames, int longs, int doubles,
                            int texts);
};

// Number of segments of a code (0 for the empty code, the root).
int KvCodeDepth(const QString& code, const QString& separator);
// The code before the last separator; empty for a top-level code.
QString KvParentCode(const QString& code, const QString& separator);

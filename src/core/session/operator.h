#pragma once

#include <QString>

class CDaoDatabase;
class COperatorArray;

// One operator of a year file (table OPR): number, name and the stored
// password verifier, each right-trimmed. The password member is never shown.
//
// The verifier is empty when the operator has no password. Otherwise it is
// either the digest form (a self-describing salted digest text starting with
// "$") or the password stored as typed.
class COperator
{
public:
    // Width of OPR.PSD that holds the digest form.
    static constexpr int PasswordWidth = 200;
    // The administrator's operator number: every year file has him, he
    // alone holds the administration right and may change the operators.
    static inline const QString kAdministrator = QStringLiteral("101");

    QString m_sNumber;
    QString m_sName;
    QString m_sPassword;

    // Reads name and verifier of the operator with that number (compared with
    // the stored number right-trimmed). The record's number is set either way;
    // name and verifier change only when a row exists. True when it exists.
    // The operator as the log and the printed forms name him: the name
    // followed by the number in parentheses, e.g. 管理员(101).
    static QString DisplayName(const QString& name, const QString& number)
    {
        return name + QLatin1Char('(') + number + QLatin1Char(')');
    }
    static bool LoadByNumber(const QString& number, COperator* op, CDaoDatabase* db);
    // Appends every operator in ascending text order of the number; "101"
    // only when withBuiltIn. Returns the list's count afterwards.
    static int LoadList(COperatorArray* list, CDaoDatabase* db, bool withBuiltIn);
    // Number of PWR rows granting the code to the operator (> 0: granted).
    static long QueryRight(const QString& number, const QString& code, CDaoDatabase* db);

    // The text to store for a new password: empty (store NULL) for an empty
    // password, else the digest form with a fresh random salt.
    static QString MakePasswordText(const QString& typed);
    // True when the typed password matches the stored verifier.
    static bool CheckPassword(const QString& typed, const QString& stored);
    // True for a stored verifier that is a password kept as typed.
    static bool IsPlainPassword(const QString& stored);
    // True for a password kept as typed that the digest cannot take (its
    // UTF-8 form of 512 bytes or more, or a NUL in it): a damaged verifier.
    // It matches no typed password and is never digested.
    static bool IsDamagedPassword(const QString& stored);
    // The verifier to write for a stored one: the digest of a password kept
    // as typed; a digest, an empty verifier and a damaged one as they stand.
    static QString StoredForm(const QString& stored);
    // The stored text parses as a digest of the program's scheme at a cost
    // no higher than kMostDigestCost (or the library's default): a text that
    // asks for more is not taken for a digest, so a damaged or hostile file
    // cannot make one check take seconds and gigabytes.
    static bool IsPasswordDigest(const QString& stored);
    // The cost new digests are made at, as the password library counts it:
    // 0 is the library's default, the program's own. A run that makes
    // digests by the thousand (the fuzz targets) sets the lowest, 1; a
    // digest keeps its cost, so checking one is the same step at any cost.
    // Takes 0 to kMostDigestCost (a higher one is taken as that); returns
    // the cost before.
    static constexpr unsigned long kMostDigestCost = 6;
    static unsigned long SetDigestCost(unsigned long cost);
    // Widens OPR.PSD to PasswordWidth when a file holds it narrower, keeping
    // the rows. Returns false when the table or column is missing.
    static bool EnsurePasswordColumn(CDaoDatabase* db);
    // Writes a verifier made by MakePasswordText (NULL for empty) into the
    // operator's row, widening the column first. Returns the rows changed.
    static int StorePassword(const QString& number, const QString& verifier, CDaoDatabase* db);
};

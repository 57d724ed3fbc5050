/*
 * Builds report sheets for the targets and compares sheets part by part. SameAfterSave judges the
 * two passwords first and leaves the rest to SameReport, because a save may turn a typed password
 * into a digest. MakeCarryFiles writes a report of four rows beside sub-tables of three, the state
 * that the change from CarryChanges goes with.
 */
#include "fuzz_report.h"

#include "core/session/operator.h"

#include <QDir>
#include <QFileInfo>

namespace {
// A password kept as typed comes back as its digest; a digest, none and a
// damaged one (which the digest cannot take) as they were.
bool SamePassword(const QString& kept, const QString& read)
{
    // A plain password that comes back still as typed fails here, since the text read must be a
    // digest.
    return COperator::IsPlainPassword(kept) && !COperator::IsDamagedPassword(kept)
               ? COperator::IsPasswordDigest(read) && COperator::CheckPassword(kept, read)
               : read == kept;
}
} // namespace

namespace KvFuzz {

CKvarData SampleReport()
{
    const QString sep(QChar(0x01));
    CKvarData d;
    // The counts are set before FitArraysToCounts, which sizes the arrays from them; the indexed
    // writes below rely on those sizes.
    d.nRowNum = 2;
    d.nColNum = 3;
    d.FitArraysToCounts();
    d.sNa = QStringLiteral("资产负债表");
    d.sTitle = d.sNa;
    d.sCopyRight = CKvarData::Magic();
    // A cell text is three parts with character 1 between them, so an empty cell is two
    // separators; cell 1 below leaves the first part empty and fills the other two.
    for (QString& text : d.arText)
        text = sep + sep;
    d.arText[0] = QStringLiteral("\x1bG项目") + sep + sep;
    d.arText[1] = sep + QStringLiteral("#ch(\"01\")") + sep + QStringLiteral("B1>0");
    d.arText[4] = QStringLiteral("O'Brien 的") + sep + sep;
    d.arRowHeight = {80, 70};
    d.arColWidth = {300, 250, 200};
    d.arLineStyle.fill({1, 1});
    d.arLineStyle[5] = {2, 0};
    d.arLineColor[6] = {0xC0C0C0, 0xFF};
    d.arBkColor.fill(CKvarData::kWhite);
    d.arBkColor[2] = 0xFF00;
    d.arAlign[3] = {6, 4};
    d.arSpanStart[3] = {0, 1};
    d.arSpanEnd[3] = {1, 1};
    d.arNumFormat.fill({2, 2});
    d.arNumFormat[5] = {-1, 0};
    d.arColBreak = {1};
    d.arRowBreak = {1};
    d.rectBound = {150, 200, 150, 180};
    d.rectStatic = {1, 1, 0, 0};
    d.sizePaper = {2100, 2970};
    d.nScrFact = 120;
    d.nLpFact = 90;
    d.sSumProgram = QStringLiteral("文件=2026.chd;表=1;");
    d.vars.m_vars.Add(CFormulaVar(QStringLiteral("#a"), QStringLiteral("1+1"), 4, QStringLiteral("二")));
    d.vars.m_vars.Add(CFormulaVar(QStringLiteral("#b"), QStringLiteral("\"x\""), 5, QString()));
    return d;
}

bool SameReport(const CKvarData& a, const CKvarData& b)
{
    // Stops at the first part that differs, so a false answer does not tell which part it was.
    return a.IsSameInfo(b) && a.IsSamePageSetup(b) && a.IsSamePageBreaks(b) && a.IsSameSizes(b) && a.IsSameFormats(b)
           && a.IsSameTexts(b) && a.IsSameVars(b);
}

bool SameAfterSave(const CKvarData& kept, const CKvarData& read)
{
    if (!SamePassword(kept.sWritePsd, read.sWritePsd) || !SamePassword(kept.sReadPsd, read.sReadPsd))
        return false;
    // The passwords have been judged above, so a copy of the read sheet takes the kept ones;
    // otherwise SameReport would compare a digest with typed text.
    CKvarData withKeptPasswords = read;
    withKeptPasswords.vars = read.vars;
    withKeptPasswords.sWritePsd = kept.sWritePsd;
    withKeptPasswords.sReadPsd = kept.sReadPsd;
    return SameReport(kept, withKeptPasswords);
}

QList<KvarRowColChange> CarryChanges()
{
    return {{0, 1, 0, 1}};
}

QStringList MakeCarryFiles(const QString& folder)
{
    CKvarData report;
    report.nColNum = 2;
    report.nRowNum = 4;
    report.FitArraysToCounts();
    report.sCopyRight = CKvarData::Magic();
    const QString sep(QChar(0x01));
    for (QString& text : report.arText)
        text = sep + sep;
    QStringList paths{folder + QStringLiteral("/r.JVQ")};
    // An empty list means that a file could not be written; those written before it stay in the
    // folder.
    if (!report.WriteFile(paths.first()))
        return {};
    for (const char* name : {"/r/1.BSJ", "/r/季/2.BSJ", "/r.BSJ", "/other/3.BSJ"}) {
        CKvarData sub;
        sub.nColNum = 2;
        sub.nRowNum = 3;
        // 2 columns by 3 rows make 6 texts, one per cell.
        for (int i = 0; i < 6; ++i)
            sub.arText << QStringLiteral("值%1").arg(i);
        paths << folder + QString::fromUtf8(name);
        // Three of the four names lie in subfolders, made here with their missing parents; for
        // r.BSJ the folder exists already and mkpath changes nothing.
        QDir().mkpath(QFileInfo(paths.last()).path());
        if (!sub.WriteFile(paths.last()))
            return {};
    }
    return paths;
}

} // namespace KvFuzz

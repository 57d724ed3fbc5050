#include "report/engine/bb_sum_form.h"

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/path/common_tools.h"
#include "core/text/number_text.h"
#include "report/engine/bb_catalog_entry.h"
#include "report/engine/bb_sum_generator.h"
#include "report/engine/bb_sum_sources.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_ui_services.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char* const kScaleNames[] = {"不缩小", "十  倍", "一百倍", "一千倍", "一万倍", "十万倍", "百万倍"};

QString YearFilePath(const CKvarDoc& doc)
{
    const CDaoDatabase* db = doc.Database();
    return db && db->IsOpen() ? db->GetName() : QString();
}

bool Ask(const QString& text)
{
    return KvMessageBox(text, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

} // namespace

CBbSumForm::CBbSumForm(CKvarDoc& doc, IBbSumSources* sources) : m_doc(doc), m_sources(sources)
{
    if (!m_sources) {
        m_ownSources = std::make_unique<CBbSumDiskSources>(doc.Database(), YearFilePath(doc));
        m_sources = m_ownSources.get();
    }
    m_oldProgram = doc.data.sSumProgram;
    m_program = BbSumProgram::SplitSettings(m_oldProgram, &settings);
    if (BbSumProgram::IsBlank(m_program)) {
        m_program = BbSumProgram::DefaultProgram(Extension());
        m_oldProgram = m_program;
    }
    editText = m_program;
    m_part = doc.bSubTable ? 3 : 0;
    if (doc.bDatabaseFormat) {
        if (doc.nNo >= 1)
            m_targetName = doc.sSubNo.isEmpty() ? doc.data.sNa : doc.data.sNa + QLatin1Char('\\') + doc.sSubNo;
    } else {
        m_targetName = doc.bSubTable ? doc.sSubFilePath : doc.sFilePath;
    }
}

CBbSumForm::~CBbSumForm() = default;

QString CBbSumForm::ScaleName(int index)
{
    return index >= 0 && index <= 6 ? QString::fromUtf8(kScaleNames[index]) : QString();
}

QStringList CBbSumForm::SplitSourceList(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    t.replace(u'\t', u' ');
    QStringList list;
    for (const QString& line : t.split(u'\n')) {
        const QString reference = line.trimmed();
        if (!reference.isEmpty())
            CBbSumGenerator::AppendUnique(&list, {reference});
    }
    return list;
}

QString CBbSumForm::Extension() const
{
    const QString ext = KvApp() ? KvApp()->m_sDataExt : QString();
    return ext.isEmpty() ? QStringLiteral("chd") : ext;
}

void CBbSumForm::SwitchMode(int mode)
{
    (m_mode == ProgramMode ? m_program : m_sourceList) = editText;
    m_mode = mode;
    editText = mode == ProgramMode ? m_program : m_sourceList;
}

void CBbSumForm::Generate()
{
    SwitchMode(m_mode);
    m_sourceList.clear();
    BbSumContext context;
    context.yearFile = YearFilePath(m_doc);
    context.ext = Extension();
    context.nNo = m_doc.nNo;
    context.sSubNo = m_doc.sSubNo;
    QStringList list;
    {
        const CReportWait wait;
        CBbSumGenerator(*m_sources, context).Run(m_program, &list);
    }
    if (list.isEmpty())
        return;
    for (const QString& reference : list)
        m_sourceList += reference + QLatin1String("\r\n");
    m_mode = SourceMode;
    editText = m_sourceList;
}

bool CBbSumForm::Consolidate()
{
    SwitchMode(SourceMode);
    const QStringList references = SplitSourceList(m_sourceList);
    if (references.isEmpty()) {
        KvMessageBox(QStringLiteral("无可汇总的报表！"), MsgIcon::Error);
        return false;
    }
    // The target is taken afresh: a run that stopped leaves nothing in it.
    const CKvarData& sheet = m_doc.data;
    QStringList cells;
    m_doc.GetAllCellParts(cells, m_part);
    m_target.SetData(m_targetName, sheet.nRowNum, sheet.nColNum, cells);
    m_formats.clear();
    for (const KvarPair& f : sheet.arNumFormat)
        m_formats.append({f.first, f.second});
    if (settings.bClearTarget) {
        for (qsizetype i = 0; i < m_target.m_cells.size(); ++i) {
            const bool text = i < m_formats.size() && m_formats.at(i).first < 0;
            if (!text && IsNumberText(m_target.m_cells.at(i), 0, 0))
                m_target.m_cells[i].clear();
        }
    }
    // A report kept in files has its loaded sub-table as the target.
    if (m_doc.bDatabaseFormat && (m_doc.nNo < 0 || m_doc.sSubNo.isEmpty())) {
        KvMessageBox(QStringLiteral("目标表号有误！"), MsgIcon::Error);
        return false;
    }
    const CReportWait wait;
    for (const QString& reference : references)
        if (!AddSource(reference))
            return false;
    StoreProgram(false);
    return true;
}

void CBbSumForm::Cancel()
{
    SwitchMode(m_mode);
    StoreProgram(true);
}

void CBbSumForm::StoreProgram(bool ask)
{
    if (m_mode == ProgramMode)
        m_program = editText;
    const QString program = BbSumProgram::JoinSettings(settings, m_program);
    if (program == m_oldProgram)
        return;
    if (ask && !Ask(QStringLiteral("汇总程序被改变，认可吗？")))
        return;
    const QString stored = BbSumProgram::StoredForm(program, Extension());
    if (stored == m_doc.data.sSumProgram)
        return;
    m_doc.data.sSumProgram = stored;
    // Counted as a change of the sheet, as a page set-up is: closing asks
    // and saving writes it.
    if (!m_doc.bReadOnly)
        ++m_doc.nChangeCount[8];
    m_oldProgram = program;
}

bool CBbSumForm::LoadSource(const QString& reference, CReportSource* out)
{
    QString file, sub;
    int number = 0;
    if (CCommonTools::ParseReportPath(reference, &file, &number, &sub) != 1)
        return out->Load(reference);
    CDaoDatabase* db = m_doc.Database();
    if (!file.isEmpty()) {
        const QString path = QDir::cleanPath(file);
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!db || !db->IsOpen() || canonical.isEmpty() || canonical != QFileInfo(db->GetName()).canonicalFilePath()) {
            std::shared_ptr<CDaoDatabase>& other = m_yearFiles[canonical.isEmpty() ? path : canonical];
            if (!other) {
                auto opened = std::make_shared<CDaoDatabase>();
                try {
                    opened->Open(path, DaoOpenMode::ReadOnly);
                } catch (const CDaoException&) {
                    m_yearFiles.remove(canonical.isEmpty() ? path : canonical);
                    return false;
                }
                other = opened;
            }
            db = other.get();
        }
    }
    if (!db || !db->IsOpen())
        return false;
    // A sub-table the catalogue does not list cannot be opened.
    try {
        if (!sub.isEmpty() && !CBbCatalogEntry().Load(number, sub, db))
            return false;
    } catch (const CDaoException&) {
        return false;
    }
    CKvarData sheet;
    const QString inFile = sub.isEmpty() ? QString::number(number) : QStringLiteral("%1/%2").arg(number).arg(sub);
    if (!sheet.LoadByReference(inFile, db) || sheet.nRowNum <= 0 || sheet.nColNum <= 0)
        return false;
    out->SetData(reference, sheet.nRowNum, sheet.nColNum, sheet.arText);
    return true;
}

bool CBbSumForm::AddSource(const QString& reference)
{
    CReportSource source;
    if (!LoadSource(reference, &source))
        return Ask(reference + QStringLiteral("\n无法打开此报表！继续吗？"));
    if (source.m_nRows != m_target.m_nRows || source.m_nCols != m_target.m_nCols) {
        const QString size = QStringLiteral("\n\t%1行\t%2栏\n");
        const QString question = QStringLiteral("源 报 表：") + reference + size.arg(source.m_nRows).arg(source.m_nCols)
                                 + QStringLiteral("目标报表：") + m_targetName
                                 + size.arg(m_target.m_nRows).arg(m_target.m_nCols)
                                 + QStringLiteral("本报表和目标报表的行、栏不相等，\n\t本报表参与汇总吗？");
        if (!Ask(question))
            return true;
    }
    m_target.Accumulate(source, m_formats, settings.nScale, settings.nDecimals);
    return true;
}

bool ApplySumResult(CKvarDoc& doc, const QStringList& values)
{
    const CKvarData before(doc.data);
    doc.nEditState = doc.bSubTable ? 3 : 0;
    if (!doc.SetAllCellParts(values, doc.nEditState))
        return false;
    KvarRect box;
    const QString block = doc.data.MakeTextDiff(before, &box);
    if (block.isEmpty())
        return false;
    CKvarUndoEntry entry;
    entry.nCaret = 0;
    entry.nColumn = box.left;
    entry.nRow = box.top;
    entry.nKind = KvarUndoTexts;
    entry.sText = block;
    doc.AddUndoRecord(entry, false, true, true);
    return true;
}

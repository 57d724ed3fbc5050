/*
 * Turns the rows of a form document into tab-separated text, writes it to a file and remembers
 * which shown columns were picked. Columns are addressed by shown position, counted from 0, and
 * translated to template positions where the template's data is needed. Save runs the chain: name
 * check, BuildText, WriteFile and, after success, StoreChoice; LoadChoice reads that choice back
 * under the same template and form number. Without a document the counts are 0 and the lists and
 * texts empty.
 */
#include "forms/form_text_export.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/param/sys_cs_tab.h"
#include "core/path/file_name_check.h"
#include "core/text/gbk.h"
#include "forms/kv_doc.h"

#include <QFile>

namespace {

const char* const kScaleNames[] = {"百万分之一", "十万分之一", "万分之一", "千分之一", "百分之一",
                                   "十分之一", "原数", "十倍", "百倍", "千倍", "万倍", "十万倍", "百万倍"};

QString ScaleName(int exponent)
{
    // The table starts at -6, so exponent -2 reads entry 4 (百分之一) and 0 reads entry 6 (原数).
    // Outside -6..6 the name stays empty.
    if (exponent < -6 || exponent > 6)
        return QString();
    return QString::fromUtf8(kScaleNames[exponent + 6]);
}

QString KindName(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("固定栏");
    case 1:
        return QStringLiteral("公式栏");
    case 2:
        return QStringLiteral("运算栏");
    }
    return QString();
}

QString AlignName(const QString& align)
{
    // An empty alignment counts as LEFT; a value other than LEFT and RIGHT counts as centred.
    if (align.isEmpty() || align == QLatin1String("LEFT"))
        return QStringLiteral("居左");
    if (align == QLatin1String("RIGHT"))
        return QStringLiteral("居右");
    return QStringLiteral("居中");
}

} // namespace

QStringList CFormTextExport::ColumnHeadings()
{
    return {QStringLiteral("栏序"),     QStringLiteral("栏名称"),   QStringLiteral("栏公式"),
            QStringLiteral("栏类型"),   QStringLiteral("值类型"),   QStringLiteral("对齐方式"),
            QStringLiteral("显示宽度"), QStringLiteral("编辑宽度"), QStringLiteral("至少小数位"),
            QStringLiteral("至多小数位"), QStringLiteral("放缩因子")};
}

int CFormTextExport::ShownColumnCount() const
{
    return m_doc ? m_doc->Columns().ShownCount() : 0;
}

int CFormTextExport::RowCount() const
{
    return m_doc ? m_doc->GetRowCount() : 0;
}

QList<QStringList> CFormTextExport::ColumnRows() const
{
    QList<QStringList> rows;
    for (int s = 0; s < ShownColumnCount(); ++s) {
        // A shown column without a usable template position is left out, so an index into the
        // result need not equal the shown position. The 栏序 cell still carries s + 1.
        const int t = m_doc->Columns().TemplatePosition(s);
        if (t < 0 || t >= m_doc->FormTemplate().m_aColumns.size())
            continue;
        const CFormColumn& column = m_doc->FormTemplate().m_aColumns[t];
        QString name, type, align, formula;
        int kind = 0, scale = 0, total = 0;
        column.ParseSpec(&name, &type, &align, &kind, &formula, &scale, &total);
        // Only the first six characters of the type decide, so NUMBER with a length behind it is
        // still 数值.
        rows.append({QString::number(s + 1), name, formula, KindName(kind),
                     type.left(6) == QLatin1String("NUMBER") ? QStringLiteral("数值") : QStringLiteral("文字"),
                     AlignName(align), QString::number(column.DisplayWidth()), QString::number(column.EditWidth()),
                     QString::number(column.nLess), QString::number(column.nMore), ScaleName(scale)});
    }
    return rows;
}

QString CFormTextExport::ChoiceText(const QList<int>& positions)
{
    // The leading blank gives the first number a blank on both sides too. An empty list becomes a
    // single blank.
    QString text = QStringLiteral(" ");
    for (int p : positions)
        text += QString::number(p) + QLatin1Char(' ');
    return text;
}

bool CFormTextExport::ChoiceHolds(const QString& stored, int position)
{
    // The blanks around the number keep 1 from being found inside 12. Padding the stored text as
    // well lets "0 12" match at its ends: it becomes " 0 12 ", which holds 0 and 12 but not 1.
    return (QLatin1Char(' ') + stored + QLatin1Char(' '))
        .contains(QLatin1Char(' ') + QString::number(position) + QLatin1Char(' '));
}

QList<int> CFormTextExport::LoadChoice() const
{
    QList<int> positions;
    if (!m_doc || !m_doc->Database())
        return positions;
    const std::optional<QString> stored =
        CSysCsTab(m_doc->Database())
            .GetValueByName(kChoiceGroup, m_doc->TemplateId(), QString::number(m_doc->FormTemplate().nForm));
    if (!stored)
        return positions;
    // Walking the present columns, not the stored text, gives ascending positions without
    // duplicates and drops stored ones beyond the current column count.
    for (int s = 0; s < ShownColumnCount(); ++s)
        if (ChoiceHolds(*stored, s))
            positions.append(s);
    return positions;
}

void CFormTextExport::StoreChoice(const QList<int>& positions) const
{
    CDaoDatabase* db = m_doc ? m_doc->Database() : nullptr;
    if (!db)
        return;
    const QString form = QString::number(m_doc->FormTemplate().nForm);
    CDaoTransaction tr(db);
    // Deleting first keeps a single row per form. The three key values must stay the same as in
    // the new row below and in LoadChoice's lookup.
    db->Execute(QStringLiteral("DELETE FROM SysCsTab WHERE CS = ? AND CSN = ? AND CSNA = ?"),
                {qint64(kChoiceGroup), qint64(m_doc->TemplateId()), form});
    CSysCsTab row;
    row.SetValues(kChoiceGroup, m_doc->TemplateId(), form, ChoiceText(positions));
    CSysCsTab(db).InsertRow(row, db, dbFailOnError);
    tr.Commit();
}

bool CFormTextExport::IsNumberColumn(int shownPosition) const
{
    const int t = m_doc->Columns().TemplatePosition(shownPosition);
    // A shown position without a template position counts as text, so its empty cells stay empty
    // in the export.
    return t >= 0 && m_doc->Columns().IsNumber(t);
}

QString CFormTextExport::BuildText(const QList<int>& positions, const QString& eol) const
{
    QString text;
    if (!m_doc)
        return text;
    for (const QStringList& row : m_doc->Rows()) {
        bool first = true;
        for (int s = 0; s < ShownColumnCount(); ++s) {
            // The list serves only as a set: {2, 0} writes column 0 before column 2, and a
            // duplicate changes nothing. With an empty list each row still yields its eol.
            if (!positions.contains(s))
                continue;
            // The flag is needed because the first chosen column need not be shown position 0;
            // testing s would put a TAB at the start of the line.
            if (!first)
                text += QLatin1Char('\t');
            first = false;
            // value() gives an empty string when the row is shorter than the column list, so a
            // missing cell is treated like an empty one.
            const QString cell = row.value(s);
            text += cell.isEmpty() && IsNumberColumn(s) ? QStringLiteral("0") : cell;
        }
        text += eol;
    }
    return text;
}

bool CFormTextExport::WriteFile(const QString& path, const QString& text, QString* error)
{
    QFile file(path);
    const QByteArray bytes = Gbk::Encode(text);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // write() returns the number of bytes taken or -1, so a partial write fails as well.
    if (ok)
        ok = file.write(bytes) == bytes.size();
    if (file.isOpen()) {
        // flush() stands first so that it runs even after a failed write; it brings errors of
        // buffered data to light before the file is closed.
        ok = file.flush() && ok;
        file.close();
        // Read after close(), so that a failure during closing also counts.
        ok = ok && file.error() == QFileDevice::NoError;
    }
    if (!ok && error)
        *error = QStringLiteral("不能写入文件“%1”！").arg(path);
    return ok;
}

QString CFormTextExport::DefaultFileName() const
{
    QString name;
    if (m_doc)
        m_doc->GetDefaultTextFileName(name);
    return name;
}

bool CFormTextExport::Save(const QString& path, const QList<int>& positions) const
{
    CFileNameCheck check(path);
    if (check.GetStatus() != CFileNameCheck::Correct) {
        QString text;
        check.GetStatusText(text);
        KvMessageBox(text, MsgIcon::Error);
        return false;
    }
    QString error;
    if (!WriteFile(path, BuildText(positions), &error)) {
        KvMessageBox(error, MsgIcon::Error);
        return false;
    }
    KvMessageBox(QStringLiteral("保存完毕！"), MsgIcon::Information);
    // Stored only once the file is written, so a failed save leaves the earlier choice in place.
    StoreChoice(positions);
    return true;
}

// CKvarData in report files (*.JVQ: the whole sheet) and sub-table files
// (*.BSJ: the cell block). Little-endian 32-bit integers; texts in GBK
// bytes (written as GB18030) behind the archive's length prefix.
//
// Report file: magic, modify password, read-only password; the cell block
// (columns, rows, the texts row by row); per cell alignment, span start and
// span end pairs; per cell background; per cell number format; per grid
// point line styles and line colours; column widths; row heights; printing
// and screen zoom; current cell; text scroll, caret and selection mode;
// text selection start and end; the cell range; the further selected areas
// (count, then rectangles); margins; fixed columns and rows; the paper in
// portrait form; column and row breaks (count, then values each); the print
// flags; the variables (count, then name, expression, type, note each).
#include "report/engine/kvar_data.h"

#include "core/app/message_sink.h"
#include "core/archive/table_dump_archive.h"
#include "core/archive/table_dump_error.h"
#include "core/archive/table_dump_reader.h"
#include "core/archive/table_dump_writer.h"
#include "core/db/dao_exception.h"
#include "core/path/file_bytes.h"
#include "core/path/file_path.h"
#include "core/path/file_replacement.h"
#include "core/text/string_blocks.h"
#include "report/engine/kvar_support.h"
#include "report/engine/report_cell_text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

using KvarSupport::At;
using KvarSupport::ZoomOf;

const QString kOpenFailed = QStringLiteral("打开文档失败。");
const QString kSaveFailed = QStringLiteral("保存文档失败。");
const QString kBadName = QStringLiteral("无效的文件名。");
const QString kNotReport = QStringLiteral("非朔禾岚报表软件！");
const QString kEmpty = QStringLiteral("空文件！");
const QString kEmptyNotSaved = QStringLiteral("空文件，不予存盘");
// The bytes a read of the passwords takes first.
constexpr qint64 kHeaderBytes = 4096;

void WritePair(CTableDumpWriter& out, const KvarPair& p)
{
    out.WriteLong(p.first);
    out.WriteLong(p.second);
}

void WriteRect(CTableDumpWriter& out, const KvarRect& r)
{
    out.WriteLong(r.left);
    out.WriteLong(r.top);
    out.WriteLong(r.right);
    out.WriteLong(r.bottom);
}

KvarPair ReadPair(CTableDumpReader& in)
{
    KvarPair p;
    p.first = in.ReadLong();
    p.second = in.ReadLong();
    return p;
}

KvarRect ReadRect(CTableDumpReader& in)
{
    KvarRect r;
    r.left = in.ReadLong();
    r.top = in.ReadLong();
    r.right = in.ReadLong();
    r.bottom = in.ReadLong();
    return r;
}

// A list of `count` items of at least `bytes` each, checked against the
// bytes left before anything is allocated.
template <typename T, typename Read>
QList<T> ReadList(CTableDumpReader& in, qint64 count, qint64 bytes, Read read)
{
    in.RequireItems(count, bytes);
    QList<T> list;
    list.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        list.append(read(in));
    return list;
}

// The run of `count` items of `size` bytes each, checked, in one go.
const char* ReadRun(CTableDumpReader& in, qint64 count, qint64 size)
{
    in.RequireItems(count, size);
    return in.ReadBytes(count * size).data();
}

qint32 LongAt(const char* p)
{
    return qFromLittleEndian<qint32>(p);
}

KvarPair PairAt(const char* p)
{
    return {LongAt(p), LongAt(p + 4)};
}

// A list of `count` items of `size` bytes each, every item taken by at.
template <typename T>
QList<T> ReadFixed(CTableDumpReader& in, qint64 count, qint64 size, T (*at)(const char*))
{
    const char* p = ReadRun(in, count, size);
    QList<T> list(count);
    for (T& v : list) {
        v = at(p);
        p += size;
    }
    return list;
}

QList<qint32> ReadLongs(CTableDumpReader& in, qint64 count)
{
    return ReadFixed(in, count, 4, LongAt);
}

QList<KvarPair> ReadPairs(CTableDumpReader& in, qint64 count)
{
    return ReadFixed(in, count, 8, PairAt);
}

// One stored value into its cell (none outside the report's area) as
// ReportCellText::SetStoredValue puts the text ReadFile reads. Every
// text beyond ASCII goes through the decoder in file order, outside the
// area too: the decoder carries a cut character from text to text.
void MergeValue(QString* cell, QByteArrayView gbk, ReportCellText::ByteContent content, CTableDumpReader& decoder)
{
    if (content.nonAscii) {
        const QString value = decoder.DecodeText(gbk);
        if (cell)
            ReportCellText::SetStoredValue(*cell, value);
    } else if (cell) {
        ReportCellText::SetChildValue(*cell, QLatin1StringView(gbk.data(), gbk.size()), content);
    }
}

// A cell text as the sheet holds it: decoded and cleaned
// (ReportCellText::CleanCell), its stored value merged when `merge`, else
// with room for the value to merge later. A cell that decodes without the
// converter and needs no cleaning is made in blocks, with its value when
// that is plain ASCII.
QString ReadCellText(CTableDumpReader& in, CStringBlocks& blocks, const QByteArrayView* value, bool merge,
                     CTableDumpReader& decoder)
{
    // The value takes at most its bytes and three separators.
    const qsizetype room = value ? value->size() + 3 : 0;
    const QByteArrayView gbk = in.ReadTextView();
    const ReportCellText::CellBytes bytes = ReportCellText::ScanCellBytes(gbk);
    if (!merge && !bytes.content.unclean && room > 0)
        return in.DecodeText(gbk, room);
    const ReportCellText::ByteContent content = merge ? ReportCellText::ScanBytes(*value) : ReportCellText::ByteContent();
    QString cell;
    if (bytes.content.unclean) {
        cell = ReportCellText::CleanCell(in.DecodeText(gbk));
    } else {
        char16_t* at = blocks.Room(gbk.size() + room);
        const qsizetype n = in.DecodeInto(gbk, at);
        if (n < 0) {
            cell = in.DecodeText(gbk, room);
        } else if (!merge) {
            return blocks.Take(n);
        } else {
            const qsizetype merged = ReportCellText::AppendChildValue(
                at, n, bytes, QLatin1StringView(value->data(), value->size()), content);
            if (merged >= 0)
                return blocks.Take(merged);
            cell = blocks.Take(n);
        }
    }
    if (merge)
        MergeValue(&cell, *value, content, decoder);
    return cell;
}

static_assert(sizeof(KvarPair) == 8, "a pair is written as its two values");

// The first count items of the list, `missing` for those it lacks.
template <typename T>
void WriteItems(CTableDumpWriter& out, const QList<T>& list, int count, T missing)
{
    const qsizetype stored = qMin(list.size(), qsizetype(count));
    out.WriteLongRun(list.constData(), stored * qsizetype(sizeof(T) / 4));
    for (qsizetype i = stored; i < count; ++i)
        out.WriteLongRun(&missing, sizeof(T) / 4);
}

void WriteLongs(CTableDumpWriter& out, const QList<qint32>& list, int count, qint32 missing = 0)
{
    WriteItems(out, list, count, missing);
}

void WritePairs(CTableDumpWriter& out, const QList<KvarPair>& list, int count, KvarPair missing = {})
{
    WriteItems(out, list, count, missing);
}

bool Refuse(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// Shows a failure unless the caller takes its text.
void Report(const QString& message, MsgIcon icon, QString* error)
{
    if (message.isEmpty())
        return;
    if (error)
        *error = message;
    else
        KvMessageBox(message, icon);
}

MsgIcon IconOf(const QString& message)
{
    return message == kNotReport || message == kEmpty || message == kEmptyNotSaved ? MsgIcon::Warning : MsgIcon::Error;
}

// The counts of a cell block: false (and *error set) for a count of 0 or
// less; raises CTableDumpError for more grid points than a sheet may have.
bool ReadCellCounts(CTableDumpReader& in, qint32* columns, qint32* rows, QString* error)
{
    *columns = in.ReadLong();
    if (*columns <= 0)
        return Refuse(error, kEmpty);
    *rows = in.ReadLong();
    if (*rows <= 0)
        return Refuse(error, kEmpty);
    if ((qint64(*rows) + 1) * (qint64(*columns) + 1) > CKvarData::kMaxPoints)
        throw CTableDumpError(kOpenFailed);
    return true;
}

} // namespace

void CKvarData::WriteHeader(CTableDumpWriter& out) const
{
    out.WriteText(Magic());
    out.WriteText(StoredPasswordForm(sWritePsd));
    out.WriteText(StoredPasswordForm(sReadPsd));
}

bool CKvarData::ReadHeader(CTableDumpReader& in, QString* error)
{
    const QByteArrayView magic = in.ReadTextView();
    if (QLatin1String(magic.data(), magic.size()) != Magic())
        return Refuse(error, kNotReport);
    sCopyRight = Magic();
    sWritePsd = in.ReadText();
    sReadPsd = in.ReadText();
    return true;
}

bool CKvarData::WriteCells(CTableDumpWriter& out, CellTexts texts) const
{
    if (nRowNum < 0 || nColNum < 0)
        return false;
    out.WriteLong(nColNum);
    out.WriteLong(nRowNum);
    const int cells = CellCount();
    const qsizetype stored = qMin<qsizetype>(cells, arText.size());
    for (qsizetype i = 0; i < stored; ++i) {
        const QString& cell = arText.at(i);
        switch (texts) {
        case CellTexts::Whole: out.WriteText(cell); break;
        case CellTexts::WithoutChildValue: out.WriteText(ReportCellText::WithoutChildValue(cell)); break;
        case CellTexts::ChildValue: out.WriteText(ReportCellText::PartView(cell, ReportCellText::ChildValue)); break;
        }
    }
    for (qsizetype i = stored; i < cells; ++i)
        out.WriteText(QStringView());
    return true;
}

bool CKvarData::ReadCells(CTableDumpReader& in, QString* error, const StoredCells* values)
{
    qint32 columns = 0, rows = 0;
    if (!ReadCellCounts(in, &columns, &rows, error))
        return false;
    in.RequireItems(qint64(rows) * columns, 1);
    QStringList texts(qint64(rows) * columns);
    QString* out = texts.data();
    // Values of the same counts merge into each cell while it is at hand.
    const bool merge = values && values->MergeWhileRead(columns, rows);
    CTableDumpReader decoder(values ? values->bytes.constData() : nullptr, values ? values->bytes.size() : 0);
    CStringBlocks blocks;
    for (qint32 r = 0; r < rows; ++r) {
        for (qint32 c = 0; c < columns; ++c, ++out) {
            const QByteArrayView* value = nullptr;
            if (values && r < values->nRowNum && c < values->nColNum)
                value = &values->texts.at(qsizetype(r) * values->nColNum + c);
            *out = ReadCellText(in, blocks, value, merge, decoder);
        }
    }
    nColNum = columns;
    nRowNum = rows;
    arText = std::move(texts);
    return true;
}

bool CKvarData::WriteReport(CTableDumpWriter& out, CellTexts texts) const
{
    WriteHeader(out);
    if (!WriteCells(out, texts))
        return false;
    const int cells = CellCount();
    const int points = PointCount();
    // Alignment, span start and span end of each cell, a block of cells at a time.
    KvarPair block[3 * 256];
    for (int first = 0; first < cells; first += 256) {
        const int n = qMin(256, cells - first);
        for (int i = 0; i < n; ++i) {
            block[3 * i] = At(arAlign, first + i);
            block[3 * i + 1] = At(arSpanStart, first + i);
            block[3 * i + 2] = At(arSpanEnd, first + i);
        }
        out.WriteLongRun(block, 6 * n);
    }
    WriteLongs(out, arBkColor, cells, 0xFFFFFF);
    WritePairs(out, arNumFormat, cells, {2, 2});
    WritePairs(out, arLineStyle, points, {1, 1});
    WritePairs(out, arLineColor, points);
    WriteLongs(out, arColWidth, nColNum);
    WriteLongs(out, arRowHeight, nRowNum);
    out.WriteLong(nLpFact);
    out.WriteLong(nScrFact);
    WritePair(out, ptCurCell);
    out.WriteLong(nTextScroll);
    out.WriteLong(nCaret);
    out.WriteLong(nSelMode);
    out.WriteLong(nTextSelStart);
    out.WriteLong(nTextSelEnd);
    WriteRect(out, rectSel);
    out.WriteLong(qint32(arSelAreas.size()));
    for (const KvarRect& area : arSelAreas)
        WriteRect(out, area);
    WriteRect(out, rectBound);
    WriteRect(out, rectStatic);
    KvarPair portrait = sizePaper;
    if (IsLandscape())
        std::swap(portrait.first, portrait.second);
    WritePair(out, portrait);
    out.WriteLong(qint32(arColBreak.size()));
    WriteLongs(out, arColBreak, int(arColBreak.size()));
    out.WriteLong(qint32(arRowBreak.size()));
    WriteLongs(out, arRowBreak, int(arRowBreak.size()));
    out.WriteLong(bIsRowFirst);
    out.WriteLong(vars.m_vars.GetSize());
    for (int i = 0; i < vars.m_vars.GetSize(); ++i) {
        const CFormulaVar& v = vars.m_vars[i];
        out.WriteText(v.m_sName);
        out.WriteText(v.m_sExpression);
        out.WriteLong(v.m_nType);
        out.WriteText(v.m_sNote);
    }
    return true;
}

bool CKvarData::ReadReport(CTableDumpReader& in, QString* error, const StoredCells* values)
{
    if (!ReadHeader(in, error) || !ReadCells(in, error, values))
        return false;
    const qint64 cells = CellCount();
    const qint64 points = PointCount();
    // Per cell its alignment, span start and span end, one after the other.
    const char* p = ReadRun(in, cells, 3 * 8);
    arAlign = QList<KvarPair>(cells);
    arSpanStart = QList<KvarPair>(cells);
    arSpanEnd = QList<KvarPair>(cells);
    KvarPair* align = arAlign.data();
    KvarPair* spanStart = arSpanStart.data();
    KvarPair* spanEnd = arSpanEnd.data();
    for (qint64 i = 0; i < cells; ++i, p += 3 * 8) {
        align[i] = PairAt(p);
        spanStart[i] = PairAt(p + 8);
        spanEnd[i] = PairAt(p + 16);
    }
    arBkColor = ReadLongs(in, cells);
    arNumFormat = ReadPairs(in, cells);
    arLineStyle = ReadPairs(in, points);
    arLineColor = ReadPairs(in, points);
    arColWidth = ReadLongs(in, nColNum);
    arRowHeight = ReadLongs(in, nRowNum);
    nLpFact = ZoomOf(in.ReadLong());
    nScrFact = ZoomOf(in.ReadLong());
    ptCurCell = ReadPair(in);
    nTextScroll = in.ReadLong();
    nCaret = in.ReadLong();
    nSelMode = in.ReadLong();
    nTextSelStart = in.ReadLong();
    nTextSelEnd = in.ReadLong();
    rectSel = ReadRect(in);
    // A list stored empty keeps what the sheet holds.
    if (const qint32 n = in.ReadLong())
        arSelAreas = ReadList<KvarRect>(in, n, 16, ReadRect);
    rectBound = ReadRect(in);
    rectStatic = ReadRect(in);
    sizePaper = ReadPair(in);
    if (const qint32 n = in.ReadLong())
        arColBreak = ReadLongs(in, n);
    if (const qint32 n = in.ReadLong())
        arRowBreak = ReadLongs(in, n);
    bIsRowFirst = in.ReadLong();
    if (IsLandscape())
        std::swap(sizePaper.first, sizePaper.second);
    const qint32 count = in.ReadLong();
    in.RequireItems(count, 1 + 1 + 4 + 1);
    for (int i = 0; i < count; ++i) {
        CFormulaVar v;
        v.m_sName = in.ReadText();
        v.m_sExpression = in.ReadText();
        v.m_nType = in.ReadLong();
        v.m_sNote = in.ReadText();
        if (i < vars.m_vars.GetSize())
            vars.m_vars.SetAt(i, v);
        else
            vars.m_vars.Add(v);
    }
    return true;
}

bool CKvarData::FileContent(const QString& path, QByteArray* bytes, QString* error, CellTexts texts) const
{
    const QString ext = GetFileExtension(path);
    QString message;
    if (ext != QLatin1String("JVQ") && ext != QLatin1String("BSJ")) {
        message = kBadName;
    } else if (nRowNum < 0 || nColNum < 0) {
        message = kEmptyNotSaved;
    } else {
        try {
            // The whole file in memory, to be written in one call.
            CTableDumpWriter out;
            if (ext == QLatin1String("JVQ"))
                WriteReport(out, texts);
            else
                WriteCells(out, texts);
            *bytes = out.TakeBytes();
        } catch (const CTableDumpError&) {
            message = kSaveFailed;
        } catch (const CDaoException& e) {
            message = e.message(); // a password that could not be digested
        }
    }
    Report(message, IconOf(message), error);
    return message.isEmpty();
}

bool CKvarData::WriteBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    // What a killed program left of its own writes in the folder goes first.
    CFileReplacement::RemoveLeftovers(QFileInfo(path).absolutePath());
    CFileReplacement file(path);
    QString message;
    if (!file.Open())
        message = kBadName;
    else if (!file.Commit(bytes))
        message = file.IsDiskFull() ? DiskFullMessage(path) : kSaveFailed;
    Report(message, IconOf(message), error);
    return message.isEmpty();
}

QString CKvarData::DiskFullMessage(const QString& path)
{
    return QStringLiteral("磁盘已满，不能写入文件“%1”！").arg(QDir::toNativeSeparators(path));
}

QByteArray CKvarData::FileMark(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256);
}

bool CKvarData::ReportFileCounts(const QByteArray& bytes, qint32* columns, qint32* rows)
{
    try {
        CTableDumpReader in(bytes.constData(), bytes.size());
        CKvarData header;
        return header.ReadHeader(in, nullptr) && ReadCellCounts(in, columns, rows, nullptr);
    } catch (const CTableDumpError&) {
        return false;
    }
}

bool CKvarData::WriteFile(const QString& path, QString* error, CellTexts texts) const
{
    QByteArray bytes;
    return FileContent(path, &bytes, error, texts) && WriteBytes(path, bytes, error);
}

bool CKvarData::ReadFile(const QString& path, bool headerOnly, QString* error)
{
    QString message;
    const bool ok = ReadFileContent(path, headerOnly, &message);
    if (!ok)
        Report(message, IconOf(message), error);
    return ok;
}

bool CKvarData::ReadWholeFile(const QString& path, QByteArray* bytes, QString* error)
{
    if (!FileBytes::Read(path, bytes)) {
        Report(kOpenFailed, IconOf(kOpenFailed), error);
        return false;
    }
    return !bytes->isEmpty();
}

bool CKvarData::ReadFileBytes(const QString& path, const QByteArray& bytes, bool headerOnly, QString* error,
                              const StoredCells* values)
{
    QString message;
    bool ok = false;
    try {
        ok = !bytes.isEmpty() && ReadContent(GetFileExtension(path), bytes, headerOnly, &message, values);
    } catch (const CTableDumpError&) {
        message = kOpenFailed;
    }
    if (!ok)
        Report(message, IconOf(message), error);
    return ok;
}

bool CKvarData::ReadFileContent(const QString& path, bool headerOnly, QString* error)
{
    const QString ext = GetFileExtension(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Refuse(error, kOpenFailed);
    const qint64 size = file.size();
    if (size == 0 || (!headerOnly && ext != QLatin1String("JVQ") && ext != QLatin1String("BSJ")))
        return false;
    // The passwords come first: their read takes the start of the file, the
    // rest only when they run past it.
    const qint64 wanted = headerOnly ? qMin(size, kHeaderBytes) : size;
    QByteArray content = file.read(wanted);
    if (content.size() != wanted)
        return Refuse(error, kOpenFailed);
    for (;;) {
        try {
            return ReadContent(ext, content, headerOnly, error);
        } catch (const CTableDumpError&) {
            if (content.size() == size)
                return Refuse(error, kOpenFailed);
            content += file.readAll();
            if (content.size() != size)
                return Refuse(error, kOpenFailed);
        }
    }
}

bool CKvarData::ReadContent(const QString& ext, const QByteArray& content, bool headerOnly, QString* error,
                            const StoredCells* values)
{
    if (!headerOnly && ext != QLatin1String("JVQ") && ext != QLatin1String("BSJ"))
        return false;
    CTableDumpReader in(content.constData(), content.size());
    if (headerOnly) {
        CKvarData header;
        if (!header.ReadHeader(in, error))
            return false;
        sCopyRight = header.sCopyRight;
        sWritePsd = header.sWritePsd;
        sReadPsd = header.sReadPsd;
        return true;
    }
    if (ext == QLatin1String("JVQ")) {
        CKvarData sheet(*this);
        sheet.vars = vars;
        if (!sheet.ReadReport(in, error, values))
            return false;
        CopyFrom(sheet);
        vars = sheet.vars;
    } else {
        CKvarData cells;
        if (!cells.ReadCells(in, error))
            return false;
        nColNum = cells.nColNum;
        nRowNum = cells.nRowNum;
        arText = cells.arText;
    }
    return true;
}

bool CKvarData::ReadStoredCells(const QString& path, StoredCells* cells, QString* error)
{
    if (!ReadWholeFile(path, &cells->bytes, error))
        return false;
    QString message;
    try {
        CTableDumpReader in(cells->bytes.constData(), cells->bytes.size());
        if (ReadCellCounts(in, &cells->nColNum, &cells->nRowNum, &message)) {
            const qint64 count = qint64(cells->nRowNum) * cells->nColNum;
            in.RequireItems(count, 1);
            cells->texts.resize(count);
            for (QByteArrayView& text : cells->texts)
                text = in.ReadTextView();
        }
    } catch (const CTableDumpError&) {
        message = kOpenFailed;
    }
    Report(message, IconOf(message), error);
    return message.isEmpty();
}

void CKvarData::ShowReadMessage(const QString& message)
{
    Report(message, IconOf(message), nullptr);
}

void CKvarData::MergeChildValues(const StoredCells& cells)
{
    CTableDumpReader decoder(cells.bytes.constData(), cells.bytes.size());
    QString* texts = arText.data();
    const QByteArrayView* values = cells.texts.data();
    for (int r = 0; r < cells.nRowNum; ++r)
        for (int c = 0; c < cells.nColNum; ++c, ++values)
            MergeValue(r < nRowNum && c < nColNum ? &texts[CellIndex(c, r)] : nullptr, *values,
                       ReportCellText::ScanBytes(*values), decoder);
}

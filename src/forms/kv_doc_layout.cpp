// Layout building, rows and cells, columns and note fields of CKvDoc.
#include "forms/kv_doc.h"

#include "core/db/fetch_run_cache.h"
#include "forms/designer/heading_cells.h"

#include <algorithm>
#include <charconv>
#include <typeinfo>

// Brings the document back to no columns, notes or rows. BuildLayout runs it before reading
// anything, so a rebuilt document keeps no rows whose cells were laid out for the earlier columns.
void CKvDoc::ClearLayout()
{
    InvalidateTotals();
    m_headNotes.Clear();
    m_tailNotes.Clear();
    ClearColumns();
    m_rows.clear();
}

void CKvDoc::ClearColumns()
{
    m_columns.Clear();
    m_aNumbersFormatted.clear();
}

// Works in a fixed order: read or default the template, settle which columns are shown, let
// OnTemplateLoaded change it, then derive the column order, attributes and note rows from the
// result. Steps that change t belong before SetShownOrder, since that takes its order from t's
// columns as they stand then.
void CKvDoc::BuildLayout()
{
    CFormTemplate& t = m_FormTemplate;
    t.Attach(Database(), m_nTemplateId, m_FormEntry.nForm);
    ClearLayout();

    // A stored layout is read in one read of the file, and taken as read
    // before while the file is unchanged.
    CDaoReadTransaction reads(Database());
    ReadWithLayout();
    // The key names the template and the form, so two forms of one template keep separate layouts.
    const QString layout = KeptKey(
        {QStringLiteral("CFormTemplate"), QString::number(m_nTemplateId), QString::number(m_FormEntry.nForm)});
    const std::shared_ptr<const CFormTemplate> kept = KeptFileData().Find<CFormTemplate>(Database(), layout);
    // ReadFormRow runs only when no kept copy was found; any result other than 1 counts as not
    // stored and leads to the default layout.
    const bool stored = kept || t.ReadFormRow() == 1;
    if (kept) {
        // The kept layout is shared and const, so the document works on a copy; the showing and
        // hiding below then stays its own.
        t = *kept;
    } else if (stored) {
        t.ReadColumns();
        t.ReadTopWords();
        t.ReadHeadNotes();
        // Kept before SelectShownColumns runs, so the cache holds the layout as read, and each
        // open decides anew which columns it shows.
        KeptFileData().Keep(Database(), layout, std::make_shared<CFormTemplate>(t));
    }
    if (stored)
        m_FormEntry.bPageSum = t.m_bPageSum;
    // The read ends here because the default path below goes on to write with Save.
    reads.Commit();
    if (!stored) {
        t.m_aColumns.clear();
        t.m_aTopWords.clear();
        t.m_aHeadNotes.clear();
        SetDefaultFormName(t);
        SetDefaultColumns(t);
        SetDefaultHeadNotes(t);
    } else {
        SelectShownColumns(t);
    }
    OnTemplateLoaded(t);
    // Without columns there is nothing to lay out: the note rows stay empty, and a default layout
    // is not saved, so the next open builds it again.
    if (t.m_aColumns.isEmpty())
        return;

    m_columns.SetShownOrder(t.m_aColumns);

    // A form gets its stored layout the first time it is opened.
    if (!stored) {
        // The headings need the final choice of shown columns, so they are made after
        // OnTemplateLoaded and just before the save.
        SetDefaultTopWords(t);
        t.Save();
    }
    OnLayoutBuilt(t);

    m_columns.DecodeAttributes(t.m_aColumns);

    BuildNoteRows(1, m_tailNotes);
    BuildNoteRows(0, m_headNotes);
}

// Makes one note row for each row number of the side, 0 for head and 1 for tail. If notes 0 and 2
// are system notes of head row 0 and note 1 belongs to the tail, head row 0 gets positions {0, 2},
// two empty texts and the mark "00".
void CKvDoc::BuildNoteRows(int side, CFormNoteRows& notes)
{
    const CFormTemplate& t = m_FormTemplate;
    const int rows = t.GetNoteRowCount(side, true);
    notes.Clear();
    for (int r = 0; r < rows; ++r) {
        QList<int> positions;
        QStringList texts;
        QString mark;
        for (int k = 0; k < t.m_aHeadNotes.size(); ++k) {
            const CFormHeadNote& n = t.m_aHeadNotes[k];
            if (n.bIsTail != side || n.nRow != r || !n.bIsSystem)
                continue;
            // The index into m_aHeadNotes is kept rather than the note itself; FindNoteField and
            // GetCellData use it to get back to the template, so that list must not be reordered
            // while the note rows are in use.
            positions.append(k);
            texts.append(QString());
            mark += QLatin1Char('0');
        }
        // A row without matching notes is appended too, which keeps the row index equal to nRow.
        notes.AppendRow(positions, texts, mark);
    }
}

void CKvDoc::SetNoteRows(const CFormNoteRows& head, const CFormNoteRows& tail)
{
    m_headNotes = head;
    m_tailNotes = tail;
}

void CKvDoc::SetNoteText(bool tail, int noteRow, int field, const QString& text)
{
    (tail ? m_tailNotes : m_headNotes).SetText(noteRow, field, text);
}

void CKvDoc::SetNoteFieldMark(bool tail, int noteRow, int field, bool marked)
{
    (tail ? m_tailNotes : m_headNotes).SetMark(noteRow, field, marked);
}

// Adds no columns itself; it only settles which of the columns already in t are shown.
void CKvDoc::SetDefaultColumns(CFormTemplate& t)
{
    SelectShownColumns(t);
}

// GetColumnShowMode answers 1 to show a column, 2 to leave it as the layout has it, and anything
// else to hide it. Columns with id 0 are not asked about and keep their state.
void CKvDoc::SelectShownColumns(CFormTemplate& t)
{
    // A column shown or hidden here (a warehouse added, an option turned
    // off) takes the heading along, so no word stands over another column.
    int shown = 0;
    for (int k = 0; k < t.m_aColumns.size(); ++k) {
        if (t.m_aColumns[k].Id() != 0) {
            const int mode = GetColumnShowMode(t, k);
            if (mode != 2)
                CHeadingCells::SetShown(t, k, mode == 1);
        }
        if (t.m_aColumns[k].IsShown())
            ++shown;
    }
    if (shown > 0)
        return;
    // With nothing shown, the first column that no rule hides is brought back, so one that was
    // switched off on purpose stays hidden. If each column is hidden by rule, none is shown.
    for (int k = 0; k < t.m_aColumns.size(); ++k) {
        if (t.m_aColumns[k].Id() == 0 || GetColumnShowMode(t, k) == 2) {
            CHeadingCells::SetShown(t, k, true);
            return;
        }
    }
}

// Gives each shown column its own name as heading. Positions count shown columns from 1: with the
// second of three columns hidden, the first gets position 1 and the third gets 2.
void CKvDoc::SetDefaultTopWords(CFormTemplate& t)
{
    t.m_aTopWords.clear();
    int p = 0;
    for (const CFormColumn& c : t.m_aColumns) {
        if (!c.IsShown())
            continue;
        ++p;
        CFormTopWord w;
        w.Set(p, 1, p, t.nTopNum, c.Name());
        t.m_aTopWords.append(w);
    }
}

// Adds to the headings already there. The index from GetShownColumnIndex starts at 0 and heading
// positions at 1, hence d + 1; ids that are absent or hidden are passed over.
void CKvDoc::AddColumnTopWords(CFormTemplate& t, std::initializer_list<int> ids)
{
    for (int id : ids) {
        const int d = GetShownColumnIndex(id, &t);
        const int k = FindColumn(id, &t);
        if (d < 0 || k < 0)
            continue;
        CFormTopWord w;
        w.Set(d + 1, 1, d + 1, t.nTopNum, t.m_aColumns[k].Name());
        t.m_aTopWords.append(w);
    }
}

// Counts shown columns only, so the result is a cell index in a row and not an index into
// m_aColumns. Only the last two digits of the id count: 203 finds the column with id 3. Gives -1
// when the column is hidden or absent; a null t means the document's own template.
int CKvDoc::GetShownColumnIndex(int id, const CFormTemplate* t) const
{
    const CFormTemplate& f = t ? *t : m_FormTemplate;
    int s = 0;
    for (const CFormColumn& c : f.m_aColumns) {
        if (!c.IsShown())
            continue;
        if (c.Id() == id % 100)
            return s;
        ++s;
    }
    return -1;
}

// Unlike GetShownColumnIndex this gives the place in m_aColumns, hidden columns included.
int CKvDoc::FindColumn(int id, const CFormTemplate* t) const
{
    const CFormTemplate& f = t ? *t : m_FormTemplate;
    for (int k = 0; k < f.m_aColumns.size(); ++k)
        if (f.m_aColumns[k].Id() == id % 100)
            return k;
    return -1;
}

// Tells whether the shown columns among ids stand side by side. Shown ids 1, 5, 6, 2 asked for {5,
// 6} give marks "0110", first 1 and true; shown ids 5, 1, 6 give "101" and false. The found ids
// come in shown order, and ids are compared whole, without the % 100 of FindColumn.
bool CKvDoc::GetColumnGroup(const CFormTemplate& t, int& first, QList<int>& found,
                            std::initializer_list<int> ids) const
{
    found.clear();
    first = -1;
    QString marks;
    int s = 0;
    for (const CFormColumn& c : t.m_aColumns) {
        if (!c.IsShown())
            continue;
        const auto it = std::find_if(ids.begin(), ids.end(), [&](int id) { return id == c.Id(); });
        if (it != ids.end()) {
            found.append(*it);
            if (first < 0)
                first = s;
            marks += QLatin1Char('1');
        } else {
            marks += QLatin1Char('0');
        }
        ++s;
    }
    // No match also returns true, with first at -1 and found empty, so a caller has to look at
    // first before using it.
    const qsizetype one = marks.indexOf(QLatin1Char('1'));
    if (one < 0)
        return true;
    qsizetype end = one;
    while (end < marks.size() && marks[end] == QLatin1Char('1'))
        ++end;
    return marks.indexOf(QLatin1Char('1'), end) < 0;
}

// The head is searched first, so a name used on both sides finds the head field. The output
// arguments are left untouched when nothing is found.
bool CKvDoc::FindNoteField(const QString& name, int& noteRow, int& position, bool& tail) const
{
    const CFormNoteRows* sides[2] = {&m_headNotes, &m_tailNotes};
    for (int side = 0; side < 2; ++side) {
        const CFormNoteRows& rows = *sides[side];
        for (int r = 0; r < rows.RowCount(); ++r) {
            for (int p = 0; p < rows.FieldCount(r); ++p) {
                if (m_FormTemplate.m_aHeadNotes[rows.Position(r, p)].sNote == name) {
                    noteRow = r;
                    position = p;
                    tail = side == 1;
                    return true;
                }
            }
        }
    }
    return false;
}

// The argument carries the field's name in and its text out; an unknown name comes back empty with
// false.
bool CKvDoc::GetNoteFieldText(QString& text) const
{
    int row = 0, pos = 0;
    bool tail = false;
    if (!FindNoteField(text, row, pos, tail)) {
        text.clear();
        return false;
    }
    text = NoteRows(tail).Text(row, pos);
    return true;
}

void CKvDoc::ExchangeNoteFields(int direction)
{
    // Each field's text goes in and comes back through a copy, head first.
    for (CFormNoteRows* rows : {&m_headNotes, &m_tailNotes}) {
        for (int r = 0; r < rows->RowCount(); ++r) {
            for (int p = 0; p < rows->FieldCount(r); ++p) {
                QString text = rows->Text(r, p);
                // The field is named by its template position, not by its place in the row.
                ExchangeNoteField(rows->Position(r, p), text, direction);
                rows->SetText(r, p, text);
            }
        }
    }
}

// ---- Rows and cells -----------------------------------------------------

QString CKvDoc::CellLayoutKey() const
{
    // Asked at every open: the numbers are written without a text of their own.
    QString key;
    key.reserve(48 + 40 * m_columns.ShownCount());
    const auto number = [&key](qint64 n) {
        // A 64-bit number takes at most 20 characters with its sign, so to_chars cannot run out of
        // room.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        key.append(QLatin1StringView(digits, end - digits));
    };
    // The key joins what decides how cells are laid out and written, so rows kept under one layout
    // are not taken for another. A shown column at template position 4 with id 12, kind 1, type
    // STRING, decimals 0 and 2 and scale 1 adds "|4:12:1:6#STRING:0:2:1".
    key.append(QLatin1StringView(typeid(*this).name()));
    key.append(u'|');
    number(m_columns.ShownCount());
    key.append(u'|');
    number(m_columns.ExtraCells());
    for (int s = 0; s < m_columns.ShownCount(); ++s) {
        const int t = m_columns.TemplatePosition(s);
        const QString type = m_columns.ValueType(t);
        key.append(u'|');
        number(t);
        key.append(u':');
        number(m_FormTemplate.m_aColumns.value(t).Id());
        key.append(u':');
        number(m_columns.Kind(t));
        key.append(u':');
        // The length goes before the type text, so a separator inside the type cannot make two
        // different layouts share a key.
        number(type.size());
        key.append(u'#');
        key.append(type);
        key.append(u':');
        number(m_columns.LessDecimals(t));
        key.append(u':');
        number(m_columns.MoreDecimals(t));
        key.append(u':');
        number(m_columns.Scale(t));
    }
    return key;
}

// On a hit build is not called, so it may do nothing the document needs beyond filling m_rows, and
// question has to name whatever the rows depend on besides the cell layout.
void CKvDoc::BuildRowsKept(const QString& question, const std::function<void()>& build)
{
    // The rows as a document built them (their marks with them), kept with
    // the figures they show.
    const std::shared_ptr<const CFormRows> kept = KeptFileData().FindOrRead<CFormRows>(
        Database(), KeptKey({QStringLiteral("rows"), question, CellLayoutKey()}), [&] {
            m_rows.clear();
            build();
            return m_rows;
        });
    // The document takes a copy, so later edits of its rows do not reach the kept ones.
    m_rows = *kept;
}

// Extra cells follow the shown ones and have no mark: 5 shown columns and 2 extra cells give 7
// cells and the mark "00000".
void CKvDoc::MakeBlankRow(QStringList& row, QString& mark)
{
    row = QStringList(m_columns.ShownCount() + m_columns.ExtraCells());
    mark = QString(m_columns.ShownCount(), QLatin1Char('0'));
}

void CKvDoc::AddEmptyRow()
{
    QStringList row;
    QString mark;
    MakeBlankRow(row, mark);
    m_rows.append(row, mark);
}

// A negative count takes rows off the end, and the table keeps at least one row: -8 on 3 rows
// removes all 3 and adds a blank one.
void CKvDoc::AppendRows(int count)
{
    InvalidateTotals();
    if (count > 0) {
        for (int i = 0; i < count; ++i)
            AddEmptyRow();
        return;
    }
    const int remove = std::min<int>(-count, int(m_rows.size()));
    m_rows.remove(m_rows.size() - remove, remove);
    if (m_rows.isEmpty())
        AddEmptyRow();
}

// Moves rows while keeping their number, since each branch removes as many as it inserts. index is
// the row before the change, -1 for the top.
void CKvDoc::InsertDeleteRows(int end, int index, int count)
{
    InvalidateTotals();
    // The blank rows go in at once, so inserting many rows takes time in
    // proportion to the rows.
    auto insertBlank = [this](int at, int n) {
        QStringList row;
        QString mark;
        MakeBlankRow(row, mark);
        m_rows.insert(at, n, row, mark);
    };
    auto removeRange = [this](int from, int n) { m_rows.remove(from, n); };
    const int rows = int(m_rows.size());
    if (count > 0) {
        // end is a position in the table after the removal. With 10 rows, index 2, count 2 and end
        // 8, rows 3 and 4 go and two blank rows follow the remaining 8.
        if (index < -1 || index + count >= rows || end < 0 || end > rows - count)
            return; // positions outside the rows: nothing moves
        removeRange(index + 1, count);
        insertBlank(end, count);
    } else if (count < 0) {
        const int n = -count;
        // Here end is counted in the lengthened table. With 10 rows, index 2, count -2 and end 12,
        // blanks become rows 3 and 4, and then rows 10 and 11 are removed.
        if (index < -1 || index >= rows || end - n < 0 || end > rows + n)
            return;
        insertBlank(index + 1, n);
        removeRange(end - n, n);
    }
}

void CKvDoc::GetCellData(int row, int column, const QString& area, QString& text, QString& mask, int& limit,
                         int& limit2, bool)
{
    if (area == FormArea::kText) {
        text = Rows().cell(row, column);
        // column counts shown columns, while the attributes are held by template position.
        const int t = m_columns.TemplatePosition(column);
        mask = m_columns.ValueType(t);
        limit = m_columns.EditWidth(t);
        limit2 = m_columns.MoreDecimals(t);
        return;
    }
    const bool head = area == FormArea::kHead;
    const int k = NoteRows(!head).Position(row, column);
    text = NoteRows(!head).Text(row, column);
    // A bare "STRING" mask refuses every typed character; note fields take
    // any text up to their edit length.
    mask = QStringLiteral("STRING NOT");
    // The division drops the remainder: 4050 gives a limit of 40.
    limit = m_FormTemplate.m_aHeadNotes[k].nColPecent / 100;
    limit2 = 0;
}

void CKvDoc::SetCellData(int row, int column, const QString& area, const QString& text)
{
    if (area == FormArea::kText) {
        // The old text is read before it is overwritten, because UpdateTotals takes both.
        const QString before = m_rows.cell(row, column);
        m_rows.setCell(row, column, text);
        UpdateTotals(row, column, before, text);
    } else
        SetNoteText(area != FormArea::kHead, row, column, text);
}

void CKvDoc::SetCellText(int row, int column, const QString& text)
{
    const QString before = m_rows.cell(row, column);
    m_rows.setCell(row, column, text);
    // Cells past the shown columns are extra cells and take no part in the totals.
    if (column < m_columns.ShownCount())
        UpdateTotals(row, column, before, text);
}

void CKvDoc::SetExtraCells(int row, const QStringList& extras)
{
    if (row < 0 || row >= GetRowCount() || extras.isEmpty())
        return;
    QStringList cells = m_rows.row(row);
    const int first = m_columns.ShownCount();
    // A row shorter than needed is padded first: with 5 shown columns and 2 extras it grows to 7
    // cells, and the extras land in cells 5 and 6. Extra cells beyond the given ones keep their
    // text.
    while (cells.size() < first + extras.size())
        cells.append(QString());
    for (int k = 0; k < extras.size(); ++k)
        cells[first + k] = extras[k];
    m_rows.setRow(row, cells);
}

void CKvDoc::SetRowMark(int row, const QString& mark)
{
    m_rows.setMark(row, mark);
}

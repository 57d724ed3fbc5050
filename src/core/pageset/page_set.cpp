/*
 * Moves one record of page settings between memory and three tables, all keyed by nFlag and
 * sFieldMode. Load first looks for a kept copy, and otherwise ReadStored fills the object from
 * page row, font rows and width rows in turn; Save deletes the rows of the key and inserts new
 * ones. Columns and values are paired by position only, so the name arrays, the table definitions
 * and the functions that list or take back the values must keep one order. Defaults come in two
 * layers: the general ones, then those the application supplies for the form kind.
 */
#include "core/pageset/page_set.h"

#include "core/app/kv_app.h"
#include "core/db/dao_database.h"
#include "core/db/fetch_run_cache.h"
#include "core/db/kv_dbset.h"
#include "core/path/common_tools.h"

namespace {

// The order must match StoredValues and SetStoredValues. A column added here also changes the
// count 19 used with this array and the 21 marks of the INSERT in Save.
const char* const kPageColumns[19] = {
    "AllPage",  "SelectPage", "MaxPage",   "FromPage",  "ToPage",    "PageRow",   "PageWidth",
    "PageLength", "PageLeft", "PageTop",   "PageRight", "PageBottom", "PageCopies", "TopicColor",
    "HeadColor", "TextColor", "TailColor", "OutBox",    "FormLine"};

// The order must match FontValues and SetFontValues, which address these columns by index 0 to 12.
const char* const kFontColumns[13] = {
    "lfHeight",   "lfWidth",        "lfEscapement",    "lfOrientation", "lfWeight",
    "lfItalic",   "lfUnderline",    "lfStrikeOut",     "lfCharSet",     "lfOutPrecision",
    "lfClipPrecision", "lfQuality", "lfPitchAndFamily"};

QStringList Names(const char* const* names, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QString::fromLatin1(names[i]);
    return out;
}

// Two key columns and 19 page values make 21 columns, the number of marks Save binds.
DaoTableDef PageTableDef()
{
    DaoTableDef def;
    def.name = QStringLiteral("KVPAGESET");
    def.fields << DaoLong(QStringLiteral("nFlag")) << DaoText(QStringLiteral("sFieldMode"), 20);
    for (const QString& c : Names(kPageColumns, 19))
        def.fields << DaoLong(c);
    return def;
}

DaoTableDef WidthTableDef()
{
    return {QStringLiteral("FIELDWIDTH"),
            {DaoLong(QStringLiteral("NFLAG")), DaoText(QStringLiteral("SFIELDMODE"), 20),
             DaoLong(QStringLiteral("NFIELD")), DaoLong(QStringLiteral("NWIDTH"))},
            {}};
}

// Three key columns, 13 numbers and the face make 17 columns, one row for each font of a record.
DaoTableDef FontTableDef()
{
    DaoTableDef def;
    def.name = QStringLiteral("KVFONT");
    def.fields << DaoLong(QStringLiteral("nFlag")) << DaoText(QStringLiteral("sFieldMode"), 20)
               << DaoLong(QStringLiteral("nOrd"));
    for (const QString& c : Names(kFontColumns, 13))
        def.fields << DaoLong(c);
    def.fields << DaoText(QStringLiteral("lfFaceName"), 60);
    return def;
}

// The byte fields widen to qint32 here, so all 13 go into the table as long values.
QList<qint32> FontValues(const LogFont& f)
{
    return {f.lfHeight,      f.lfWidth,        f.lfEscapement,    f.lfOrientation, f.lfWeight,
            f.lfItalic,      f.lfUnderline,    f.lfStrikeOut,     f.lfCharSet,     f.lfOutPrecision,
            f.lfClipPrecision, f.lfQuality,    f.lfPitchAndFamily};
}

// v must hold at least 13 values; ReadStored passes 14, and the last, nOrd, is not used here. The
// casts keep only the low eight bits: 134 stays 134, but 256 would become 0.
void SetFontValues(LogFont& f, const std::vector<qint32>& v, const QString& face)
{
    f.lfHeight = v[0];
    f.lfWidth = v[1];
    f.lfEscapement = v[2];
    f.lfOrientation = v[3];
    f.lfWeight = v[4];
    f.lfItalic = quint8(v[5]);
    f.lfUnderline = quint8(v[6]);
    f.lfStrikeOut = quint8(v[7]);
    f.lfCharSet = quint8(v[8]);
    f.lfOutPrecision = quint8(v[9]);
    f.lfClipPrecision = quint8(v[10]);
    f.lfQuality = quint8(v[11]);
    f.lfPitchAndFamily = quint8(v[12]);
    f.lfFaceName = face;
}

// Marks(3) gives "?,?,?"; n must equal the number of values bound to the statement.
QString Marks(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

} // namespace

// The page values have no initialisers of their own, so without this call they would be
// indeterminate.
CPageSet::CPageSet()
{
    SetDefaults();
}

// Comparing the stored form is enough for the page values: both sides swap width and length by
// their own PageCopies, which is itself compared.
bool CPageSet::operator!=(const CPageSet& o) const
{
    if (StoredValues() != o.StoredValues() || Widths != o.Widths)
        return true;
    for (int i = 0; i < FontCount; ++i)
        if (!(Fonts[i] == o.Fonts[i]))
            return true;
    return false;
}

// The sheet is 210 by 297 mm (A4) in portrait, with margins of 20 mm.
void CPageSet::SetDefaults()
{
    AllPage = 1;
    SelectPage = 0;
    MaxPage = 5;
    FromPage = 1;
    ToPage = 1;
    PageRow = 25;
    PageWidth = 2100;
    PageLength = 2970;
    PageLeft = 200;
    PageTop = 200;
    PageRight = 200;
    PageBottom = 200;
    PageCopies = 1;
    TopicColor = HeadColor = TextColor = TailColor = OutBox = FormLine = kWindowTextColor;

    // This must come before the lines below, which override only height and face; the text region
    // keeps the face it gets here.
    for (LogFont& f : Fonts)
        CCommonTools::GetDefaultFont(&f);
    Fonts[FontTopic].lfHeight = -29;
    Fonts[FontTopic].lfFaceName = QStringLiteral("黑体");
    Fonts[FontHead].lfHeight = -14;
    Fonts[FontHead].lfFaceName = QStringLiteral("楷体_GB2312");
    Fonts[FontText].lfHeight = -14;
    Fonts[FontTail].lfHeight = -14;
    Fonts[FontTail].lfFaceName = QStringLiteral("楷体_GB2312");
}

void CPageSet::Reset(int nFlag, const QString& sFieldMode)
{
    Reset(nFlag, sFieldMode, KvApp());
}

// The general defaults go first so that the application's values override them; with a null app
// they stand alone.
void CPageSet::Reset(int nFlag, const QString& sFieldMode, CKvApp* app)
{
    SetDefaults();
    if (app)
        app->GetDefaultPageSet(nFlag, sFieldMode, *this);
}

// A new CPageSet for each kind keeps one module's values out of the next. Each Save is its own
// transaction, so a failure part way leaves the kinds already saved in place.
void ResetPageSettings(CKvApp* app, CDaoDatabase* db, const QList<int>& formKinds)
{
    const QString layout = QStringLiteral("0");
    for (int kind : formKinds) {
        CPageSet ps;
        ps.Reset(kind, layout, app);
        ps.Save(db, kind, layout);
    }
}

int CPageSet::SetColumnWidths(CPageSet& set, const QList<qint32>& widths)
{
    if (widths.isEmpty())
        return 0;
    set.Widths = widths;
    return int(widths.size());
}

// A landscape page of 2970 by 2100 in memory is given as 2100, 2970, with PageCopies 0 to tell
// SetStoredValues to swap it back.
QList<qint32> CPageSet::StoredValues() const
{
    const bool landscape = PageCopies == 0;
    return {AllPage,
            SelectPage,
            MaxPage,
            FromPage,
            ToPage,
            PageRow,
            landscape ? PageLength : PageWidth,
            landscape ? PageWidth : PageLength,
            PageLeft,
            PageTop,
            PageRight,
            PageBottom,
            PageCopies,
            qint32(TopicColor),
            qint32(HeadColor),
            qint32(TextColor),
            qint32(TailColor),
            qint32(OutBox),
            qint32(FormLine)};
}

// v must hold at least 19 values, in the order of kPageColumns.
void CPageSet::SetStoredValues(const QList<qint32>& v)
{
    AllPage = v[0];
    SelectPage = v[1];
    MaxPage = v[2];
    FromPage = v[3];
    ToPage = v[4];
    PageRow = v[5];
    PageWidth = v[6];
    PageLength = v[7];
    PageLeft = v[8];
    PageTop = v[9];
    PageRight = v[10];
    PageBottom = v[11];
    PageCopies = v[12];
    TopicColor = ColorRef(v[13]);
    HeadColor = ColorRef(v[14]);
    TextColor = ColorRef(v[15]);
    TailColor = ColorRef(v[16]);
    OutBox = ColorRef(v[17]);
    FormLine = ColorRef(v[18]);
    // The test needs PageCopies already taken from v; a stored 2100 by 2970 with 0 becomes 2970
    // wide and 2100 long.
    if (PageCopies == 0)
        std::swap(PageWidth, PageLength);
}

void CPageSet::Load(CDaoDatabase* db, int nFlag, const QString& sFieldMode)
{
    // The page, its fonts and its column widths in one read of the file, and
    // taken as read before while the file is unchanged.
    CDaoReadTransaction reads(db);
    const QString key = KeptKey({QStringLiteral("CPageSet"), QString::number(nFlag), sFieldMode});
    // A kept copy replaces the whole object, fonts, FieldMode and widths included.
    if (const auto kept = KeptFileData().Find<CPageSet>(db, key)) {
        *this = *kept;
        reads.Commit();
        return;
    }
    // Only a record the file holds whole is kept: a missing row leaves a
    // value to the defaults or to what this object held.
    if (ReadStored(db, nFlag, sFieldMode))
        KeptFileData().Keep(db, key, std::make_shared<CPageSet>(*this));
    reads.Commit();
}

bool CPageSet::ReadStored(CDaoDatabase* db, int nFlag, const QString& sFieldMode)
{
    bool whole = true;
    const QStringList pageColumns = Names(kPageColumns, 19);
    {
        KV_Dbset rs(19, 0, 0, db);
        rs.SetNames(pageColumns, {}, {});
        rs.Open(QStringLiteral("SELECT %1 FROM KVPAGESET WHERE nFlag = ? AND sFieldMode = ?")
                    .arg(pageColumns.join(QLatin1Char(','))),
                {nFlag, sFieldMode});
        if (rs.IsEOF()) {
            // Reset also sets the fonts, so without a page row a missing font ends up with its
            // default, while with one it keeps what the object held before.
            Reset(nFlag, sFieldMode);
            whole = false;
        } else {
            SetStoredValues(QList<qint32>(rs.m_lValues.begin(), rs.m_lValues.end()));
        }
    }

    // The fonts in one statement; of two rows for one font the first
    // stored counts.
    {
        QStringList fontColumns = Names(kFontColumns, 13);
        // The 13 font numbers are followed by nOrd, which makes nOrd index 13 of the long values;
        // the face is the only text value.
        KV_Dbset rs(14, 0, 1, db);
        rs.SetNames(QStringList(fontColumns) << QStringLiteral("nOrd"), {}, {QStringLiteral("lfFaceName")});
        rs.Open(QStringLiteral("SELECT %1,nOrd,lfFaceName FROM KVFONT WHERE nFlag = ? AND sFieldMode = ? "
                               "AND nOrd IN (0, 1, 2, 3) ORDER BY nOrd, rowid")
                    .arg(fontColumns.join(QLatin1Char(','))),
                {nFlag, sFieldMode});
        static_assert(FontCount == 4, "the fonts' numbers in the statement");
        int last = -1;
        int fonts = 0;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const int ord = rs.m_lValues[13];
            // The sort puts rows of one font together, lowest rowid first, so the later ones are
            // skipped here. Rows with nOrd 0, 0, 1, 3 count as three fonts, and the record is not
            // whole.
            if (ord == last)
                continue;
            last = ord;
            ++fonts;
            SetFontValues(Fonts[ord], rs.m_lValues, rs.m_sValues[0]);
        }
        whole = whole && fonts == FontCount;
    }

    FieldMode = sFieldMode;
    // Old widths must go first, since the loop only appends. NFIELD gives just the order: rows
    // numbered 0 and 2 become entries 0 and 1. Having no widths does not make the record less
    // whole.
    Widths.clear();
    KV_Dbset rs(1, 0, 0, db);
    rs.m_lNames[0] = QStringLiteral("NWIDTH");
    rs.Open(QStringLiteral("SELECT NWIDTH FROM FIELDWIDTH WHERE NFLAG = ? AND SFIELDMODE = ? ORDER BY NFIELD"),
            {nFlag, sFieldMode});
    for (; !rs.IsEOF(); rs.MoveNext())
        Widths << rs.m_lValues[0];
    return whole;
}

// The rows go under the key passed in, not under FieldMode. Deleting first means fewer widths than
// before leave no old rows behind, and Commit comes last so that deletes and inserts take effect
// together.
void CPageSet::Save(CDaoDatabase* db, int nFlag, const QString& sFieldMode) const
{
    CDaoTransaction tr(db);
    db->Execute(QStringLiteral("DELETE FROM KVPAGESET WHERE nFlag = ? AND sFieldMode = ?"), {nFlag, sFieldMode});
    db->Execute(QStringLiteral("DELETE FROM KVFONT WHERE nFlag = ? AND sFieldMode = ?"), {nFlag, sFieldMode});
    db->Execute(QStringLiteral("DELETE FROM FIELDWIDTH WHERE NFLAG = ? AND SFIELDMODE = ?"), {nFlag, sFieldMode});

    QVariantList page{nFlag, sFieldMode};
    for (qint32 v : StoredValues())
        page << v;
    db->Execute(QStringLiteral("INSERT INTO KVPAGESET (nFlag,sFieldMode,%1) VALUES (%2)")
                    .arg(Names(kPageColumns, 19).join(QLatin1Char(',')), Marks(21)),
                page);

    // The 17 marks stand for three key values, 13 numbers and the face, in the order the row is
    // filled below.
    const QString fontSql = QStringLiteral("INSERT INTO KVFONT (nFlag,sFieldMode,nOrd,%1,lfFaceName) VALUES (%2)")
                                .arg(Names(kFontColumns, 13).join(QLatin1Char(',')), Marks(17));
    for (int ord = 0; ord < FontCount; ++ord) {
        QVariantList row{nFlag, sFieldMode, ord};
        for (qint32 v : FontValues(Fonts[ord]))
            row << v;
        row << Fonts[ord].lfFaceName;
        db->Execute(fontSql, row);
    }

    const QString widthSql =
        QStringLiteral("INSERT INTO FIELDWIDTH (NFLAG,SFIELDMODE,NFIELD,NWIDTH) VALUES (?,?,?,?)");
    // The index is stored as NFIELD, by which ReadStored sorts, so the column order survives; an
    // empty list writes no rows.
    for (int i = 0; i < Widths.size(); ++i)
        db->Execute(widthSql, {nFlag, sFieldMode, i, Widths[i]});
    tr.Commit();
}

void CPageSet::CreatePageTables(CDaoDatabase* db)
{
    db->CreateTable(PageTableDef());
    db->CreateTable(WidthTableDef());
}

// Load and Save use this table together with the two of CreatePageTables, so a file needs both
// calls.
void CPageSet::CreateFontTable(CDaoDatabase* db)
{
    db->CreateTable(FontTableDef());
}

// Opening a bill document, its note fields, the checks of its date and
// number cells, and the modified test.
#include "forms/kv_bill_doc.h"

#include "core/calendar/business_months.h"
#include "core/text/date_text.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "forms/form_host.h"
#include "forms/form_services.h"

namespace {
// Digits of a date part: the typed number, zero-padded to its width.
QString DatePart(QString text, int width)
{
    PadNumberText(&text, width, true);
    return text;
}
} // namespace

CKvBillDoc::CKvBillDoc(const QString& partyFieldTail, const QString& datePrefix)
    : m_partyFieldTail(partyFieldTail), m_datePrefix(datePrefix)
{
}

void CKvBillDoc::OnInitDocument()
{
    if (IFormHost* host = FormServices::Host()) {
        host->ShowInfoBox(true);
        // Without a host, or when it has no box, m_pInfoBox keeps pointing at the document's own
        // box.
        if (IInfoBox* box = host->InfoBox())
            m_pInfoBox = box;
    }
}

bool CKvBillDoc::RestoreQuery(QStringList strings)
{
    return strings.size() == 1 && LoadHeader(strings[0]);
}

void CKvBillDoc::NewDocument()
{
    AddEmptyRow();
    MakeNewHeader();
    // Remembered as the program's proposal, so a save may replace it with the next free number if
    // another bill takes it. It has to be read after MakeNewHeader, which sets up the edited
    // header.
    m_proposedNumber = Fields(Header::Edited).number;
    m_proposedFirstFree = true;
    m_storedMark.clear();
    m_sPartyName.clear();
    ExchangeNoteFields(kToFields);
}

void CKvBillDoc::ProposeNumber(bool firstFree)
{
    m_proposedNumber = FreeNumber(firstFree);
    m_proposedFirstFree = firstFree;
    Fields(Header::Edited).number = m_proposedNumber;
    ExchangeNoteFields(kToFields);
}

void CKvBillDoc::LoadRows()
{
    // The edited header must already hold the bill, as LoadHeader leaves it; the note fields,
    // party name and rows are all derived from it.
    m_sPartyName.clear();
    TakeLoadedHeader();
    ExchangeNoteFields(kToFields);
    const QString party = Fields(Header::Edited).party;
    if (!party.isEmpty())
        m_sPartyName = PartyName(party);
    MutableRows().clear();
    InvalidateTotals();
    LoadBillRows();
    // A later save compares this mark with the file's to notice that the bill was changed
    // elsewhere.
    m_storedMark = StoredMark(Fields(Header::Edited).number);
    // The number of a loaded bill is no proposal, so a save will not swap it for another.
    m_proposedNumber.clear();
}

void CKvBillDoc::ExchangeNoteField(int notePosition, QString& text, int direction)
{
    if (notePosition < 0 || notePosition >= FormTemplate().m_aHeadNotes.size())
        return;
    const QString& name = FormTemplate().m_aHeadNotes[notePosition].sNote;
    const bool toFields = direction == kToFields;
    // The struct is const but its members are references, so assigning to h.party, h.number or
    // h.date writes the edited header itself.
    const HeaderFields h = Fields(Header::Edited);
    // Characters from..from+width of the bill date.
    const auto datePart = [&](int from, int width) {
        if (toFields) {
            text = h.date.mid(from, width);
            return;
        }
        // The parts arrive one field at a time and are written at fixed places, so a date of any
        // other length first becomes 8 blanks. Month "3" typed into an empty date gives four
        // blanks, "03" and two blanks.
        if (h.date.size() != 8)
            h.date = QString(8, u' ');
        h.date.replace(from, width, DatePart(text, width));
    };
    // The first character of the field name is ignored, so names differing only there reach the
    // same party code.
    if (name.mid(1) == m_partyFieldTail) {
        if (toFields)
            text = h.party;
        else
            h.party = text;
    } else if (name == QStringLiteral("流水号")) {
        if (toFields) {
            text = h.number;
        } else {
            QString number = text;
            PadNumberText(&number, 6, false);
            h.number = number;
        }
    } else if (name == m_datePrefix + QStringLiteral("年")) {
        datePart(0, 4);
    } else if (name == m_datePrefix + QStringLiteral("月")) {
        datePart(4, 2);
    } else if (name == m_datePrefix + QStringLiteral("日")) {
        datePart(6, 2);
    } else {
        ExchangeOwnNoteField(name, text, toFields);
    }
}

QString CKvBillDoc::CheckDate()
{
    const QString date = Fields(Header::Edited).date;
    switch (CheckDateText(date)) {
    case -1: return QStringLiteral("时间位数不足");
    case -2: return QStringLiteral("年份太小");
    case -3: return QStringLiteral("月份超界");
    case -4: return QStringLiteral("日期超界");
    default: break;
    }
    // Reached only with a well-formed date; until then the header keeps its earlier business
    // month. The month is set even when it lies outside the year, before the refusal.
    const int month = GetBusinessMonth(Database(), date);
    SetBusinessMonth(month);
    if (month < 1 || month > 12)
        return QStringLiteral("时间不在本年度内");
    return CheckMonth(month);
}

QString CKvBillDoc::NumberCellFault(const QString& text, int id, bool sized) const
{
    const int t = FindColumn(id);
    // A column the template lacks leaves the name empty, and the width check below is skipped.
    const QString name = t >= 0 ? FormTemplate().m_aColumns[t].Name() : QString();
    if (!IsNumberText(text, -1, -1))
        return name + QStringLiteral("不是数字！");
    if (sized && t >= 0) {
        const CFormColumn& c = FormTemplate().m_aColumns[t];
        // A width of 12 with 2 decimals leaves 10 digits; a result of 0 or less means no limit is
        // checked.
        const int digits = c.EditWidth() - c.nMore;
        if (digits > 0 && !IsNumberText(text, digits, -1))
            return name + QStringLiteral("超出栏宽！");
    }
    return QString();
}

bool CKvBillDoc::IsDocModified(QString& prompt)
{
    prompt.clear();
    // Runs before the early return, so the read-only state is refreshed even when no view was
    // modified.
    UpdateReadOnly();
    if (!IsViewModified())
        return false;
    // The box shows the findings of this test until the next one.
    InfoBox().Clear();
    // Must come before StoredLinesDiffer, which compares the lines made last with the stored ones.
    const LineCount lines = CollectLines();
    if (lines.faulty > 0)
        return true;
    // A new bill without any line counts as unmodified, even if its header was filled in.
    if (!IsOpened() && lines.valid == 0)
        return false;
    // CheckHeader also takes the note fields into the edited header, so the number and the header
    // comparison below rely on it having run. A header that fails the check counts as modified, as
    // does a new bill with valid lines.
    if (!CheckHeader().isEmpty() || !IsOpened())
        return true;
    const QString number = Fields(Header::Edited).number;
    if (IsStored(number) && HeaderChanged())
        return true;
    return StoredLinesDiffer(number);
}

/*
 * Steers typing in the settlement bill's grid: it tells the base view which cells take input,
 * passes changed entries to the document, then repaints what may depend on them. Positions are
 * first turned into meaning, a head or foot cell into its note name and a body column into its
 * column id, and the cell handlers branch on that. Enter, F2 and the menu lead to the same
 * commands, which open a party or account dialog or fill numbers. A pick is stored first, then
 * goes through OnCellChanged like a typed entry, and only then is the current cell reloaded.
 */
#include "accounts_ui/kvon_view_money.h"

#include "accounts/frd.h"
#include "accounts/kvon_doc_money.h"
#include "accounts/money_account.h"
#include "accounts_ui/customer_catalog_dlg.h"
#include "accounts_ui/money_account_list_dlg.h"
#include "accounts_ui/party_picker.h"
#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "core/session/right_code.h"
#include "forms/form_host.h"
#include "forms/form_services.h"
#include "forms_ui/marked_cell_color.h"
#include "ui/frame/kv_command_table.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPainter>

namespace {
using C = CKvonDocMoney;

// Head and foot cells hold named note fields; body cells (FormArea::kText) are told apart by
// column id instead.
bool IsField(const QString& area)
{
    return area == FormArea::kHead || area == FormArea::kFoot;
}

const QString kSerialField = QStringLiteral("流水号");
} // namespace

CKvonViewMoney::CKvonViewMoney(CKvonDocMoney* doc, QWidget* parent) : CForthView(doc, parent) {}

CKvonDocMoney* CKvonViewMoney::Doc() const
{
    return static_cast<CKvonDocMoney*>(GetDocument());
}

QString CKvonViewMoney::NoteName(int row, int column, const QString& area) const
{
    const CKvonDocMoney* doc = Doc();
    if (!doc || !IsField(area))
        return QString();
    // Any area but the head is looked up among the foot rows. Both lookups give an index into the
    // one m_aHeadNotes list, and an index outside it yields an empty name.
    const int k = doc->NoteRows(area != FormArea::kHead).Position(row, column);
    return k >= 0 && k < doc->FormTemplate().m_aHeadNotes.size() ? doc->FormTemplate().m_aHeadNotes[k].sNote
                                                                 : QString();
}

// A shown column's position differs from its place in the template once columns are hidden or
// moved, so the id is read through TemplatePosition. Without a document or a template position the
// result is 0.
int CKvonViewMoney::ColumnId(int column) const
{
    const CKvonDocMoney* doc = Doc();
    const int t = doc ? doc->Columns().TemplatePosition(column) : -1;
    return t >= 0 ? doc->FormTemplate().m_aColumns[t].Id() : 0;
}

void CKvonViewMoney::Beep(bool beep)
{
    if (beep)
        QApplication::beep();
}

// The totals are invalidated before the repaint is requested, because a new party, account or
// goods bill can change amounts in several rows.
void CKvonViewMoney::RedrawAll()
{
    if (Doc())
        Doc()->InvalidateTotals();
    viewport()->update();
}

void CKvonViewMoney::InitLayout()
{
    m_layout.totalsRows = 1;
    CKvonDocMoney* doc = Doc();
    // Only a bill that was not opened from storage starts on the party field. The cursor is set
    // before the base lays out the form, and it stays where it was when the template has no such
    // field.
    if (doc && !doc->IsOpened()) {
        int row = 0, position = 0;
        bool tail = false;
        if (doc->FindNoteField(doc->PartyFieldName(), row, position, tail)) {
            CFormGridEditor::CursorState& cur = Cursor();
            cur.row = row;
            cur.column = position;
            cur.caret = 0;
            cur.area = tail ? FormArea::kFoot : FormArea::kHead;
        }
    }
    CForthView::InitLayout();
}

void CKvonViewMoney::GetCellData(int row, int column, const QString& area, QString& text, QString& mask,
                                 int& limit, int& limit2, bool entering)
{
    // The base fills in text, mask and limits first; the lines below then replace the mask of head
    // and foot fields. Called last, the base would overwrite them. Body cells keep what the base
    // gave.
    CForthView::GetCellData(row, column, area, text, mask, limit, limit2, entering);
    if (!IsField(area))
        return;
    if (C::IsPartyField(NoteName(row, column, area))) {
        // Party codes take their full 14 characters.
        mask = QStringLiteral("CLASSSTRING");
        limit = 14;
    } else {
        mask = QStringLiteral("STRING DIGIT");
    }
}

bool CKvonViewMoney::IsCellEditable(int row, int column, const QString& area)
{
    if (IsField(area))
        return true;
    const int id = ColumnId(column);
    // The ids from kAccountName to kSettledBefore, both ends included, are read-only in the body.
    // The test relies on the order of the ids, so a column id added between those two becomes
    // read-only as well.
    return id < C::kAccountName || id > C::kSettledBefore;
}

// Takes over an entry once the cell holds it: the document works out what follows from the new
// value, its result says whether to beep, and the repaint comes last so that it shows the derived
// values.
void CKvonViewMoney::OnCellChanged(const QString& text, int row, int column, const QString& area)
{
    CKvonDocMoney* doc = Doc();
    if (!doc)
        return;
    if (area == FormArea::kText) {
        switch (ColumnId(column)) {
        case C::kGoodsYear:
        case C::kGoodsNo:
            Beep(doc->OnGoodsBillChanged(row).beep);
            RedrawAll();
            break;
        case C::kAccountCode:
            Beep(doc->OnAccountCodeChanged(row).beep);
            RedrawAll();
            break;
        case C::kPaidNow:
            // The amount paid now fills in no other cells here, so redrawing the totals is enough.
            RedrawTotals();
            break;
        default:
            break;
        }
        return;
    }
    const QString name = NoteName(row, column, area);
    if (C::IsPartyField(name)) {
        Beep(doc->OnPartyChanged(text).beep);
        RedrawAll();
    } else if (name == kSerialField) {
        doc->OnSerialNoChanged();
        viewport()->update();
    }
}

void CKvonViewMoney::ShowInfo(const QStringList& lines)
{
    IFormHost* host = FormServices::Host();
    IInfoBox* box = host ? host->InfoBox() : nullptr;
    if (!box)
        return;
    box->Clear();
    for (const QString& line : lines)
        box->AddLine(line);
}

void CKvonViewMoney::ShowCellInfo(int row, int column, const QString& area)
{
    CKvonDocMoney* doc = Doc();
    QListWidget* list = GetInfoBoxList();
    // The lookup is skipped unless the info list is visible and the cell is a party field, so
    // moving through other cells costs no query.
    if (!doc || !list || !list->isVisible() || !C::IsPartyField(NoteName(row, column, area)))
        return;
    QString text, mask;
    int l1 = 0, l2 = 0;
    GetCellData(row, column, area, text, mask, l1, l2, false);
    bool found = false;
    const QStringList lines = doc->PartyInfo(text, found);
    // An unknown code beeps, while an empty field stays silent. The lines are shown in either
    // case, replacing those of the previous party.
    Beep(!found && !text.isEmpty());
    ShowInfo(lines);
}

void CKvonViewMoney::FormatNoteField(CFormHeadNote& note)
{
    if (note.sNote == QStringLiteral("出纳员") && Doc())
        note.sWords = Doc()->OperatorText();
}

ColorRef CKvonViewMoney::GetCellTextColor(int column, int row, const QString& area)
{
    return MarkedCellTextColor(*this, column, row, area);
}

// Returns true when the cell was drawn here; false means nothing was drawn and the cell is left to
// the caller.
bool CKvonViewMoney::DrawTextCell(QPainter* p, int row, int column, const QString& area)
{
    CKvonDocMoney* doc = Doc();
    if (!doc)
        return false;
    if (area == FormArea::kText) {
        // The account code cell is drawn specially only while the account name column is hidden,
        // and only for rows that exist in the document.
        if (ColumnId(column) != C::kAccountCode || doc->GetShownColumnIndex(C::kAccountName) >= 0
            || row >= doc->GetRowCount())
            return false;
        const int t = doc->Columns().TemplatePosition(column);
        // The text comes from the cell just past the shown columns: with 6 columns shown, at 0 to
        // 5, it is read from cell 6. Whoever builds the rows must keep that extra cell in place.
        OutputCellText(row, column, p, doc->Rows().cell(row, doc->Columns().ShownCount()), doc->Columns().Align(t),
                       area, 0);
        return true;
    }
    if (!IsField(area) || !C::IsPartyField(NoteName(row, column, area)))
        return false;
    // The field stores the party's code but shows the document's party name in its place.
    OutputCellText(row, column, p, doc->ShownPartyName(), QStringLiteral("FIELD"), area, 0);
    return true;
}

void CKvonViewMoney::AddCommands(CKvCommandTable& table)
{
    CForthView::AddCommands(table);
    // The enabled state is a callback, not a value fixed at registration, because it depends on
    // the cursor's area and field at the time of asking.
    const auto add = [&](int id, const QString& text, std::function<void()> handler) {
        return table.Add(id, text, Qt::WidgetShortcut, std::move(handler),
                         [this, id] { return IsContextCommandEnabled(id); });
    };
    // F2 is the pick key; the first-free item only shows it.
    add(CommandId::FindFirstFreeSerialNo, QStringLiteral("查找连续最大流水号(&Y)"), [this] {
        if (CurrentNoteName() == kSerialField)
            FillSerialNumber(true);
    });
    add(CommandId::FindMaxNumber, QStringLiteral("查找最大流水号(&M)\tCtrl+F2"), [this] { FillSerialNumber(false); });
    add(CommandId::CustomerCatalog, QStringLiteral("往来客户..."), [this] { OnPartyCatalogue(); });
    add(CommandId::MoneyAccounts, QStringLiteral("货币资金账户..."), [this] { OnMoneyAccounts(); });
    add(CommandId::AutoSettle, QStringLiteral("自动产生结算记录"), [this] { OnAutoGenerate(); });
    // The pick key is enabled everywhere, since OnPickKey itself decides by the cursor's place and
    // does nothing on other cells.
    table.Add(CommandId::PickKey, QStringLiteral("\tF2"), Qt::WidgetShortcut, [this] { OnPickKey(); }, [] { return true; });
}

// The view's own items go in front of Cut, in the order of the calls below. If the menu has no
// Cut, the null position makes Qt append them at the end.
void CKvonViewMoney::BuildContextMenu(QMenu* menu)
{
    QAction* cut = nullptr;
    for (QAction* a : menu->actions())
        if (a->data().toInt() == CommandId::EditCut)
            cut = a;
    const auto insert = [&](int id, const QString& text) {
        auto* a = new QAction(text, menu);
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
        menu->insertAction(cut, a);
    };
    insert(CommandId::FindFirstFreeSerialNo, QStringLiteral("查找连续最大流水号(&Y)\tF2"));
    insert(CommandId::FindMaxNumber, QStringLiteral("查找最大流水号(&M)\tCtrl+F2"));
    insert(CommandId::CustomerCatalog, QStringLiteral("往来客户..."));
    insert(CommandId::MoneyAccounts, QStringLiteral("货币资金账户..."));
    menu->insertSeparator(cut);
    insert(CommandId::AutoSettle, QStringLiteral("自动产生结算记录"));
    menu->insertSeparator(cut);
}

// Serial number commands need the cursor on the serial field, generation needs it in the body, and
// both need an editable bill. The two catalogues depend on rights alone, so they stay available on
// a read-only bill.
bool CKvonViewMoney::IsContextCommandEnabled(int command)
{
    const bool body = CurrentArea() == FormArea::kText;
    switch (command) {
    case CommandId::FindFirstFreeSerialNo:
    case CommandId::FindMaxNumber:
        return !body && IsEditable() && CurrentNoteName() == kSerialField;
    case CommandId::CustomerCatalog:
        return HasRight(8, QStringLiteral("01"));
    case CommandId::MoneyAccounts:
        return HasRight(8, QStringLiteral("02"));
    case CommandId::AutoSettle:
        return body && IsEditable();
    default:
        return true;
    }
}

// Returns true when Enter was spent on a pick command, false when the entry stands and the key
// keeps its usual effect.
bool CKvonViewMoney::OnEnterKey()
{
    CKvonDocMoney* doc = Doc();
    if (!doc)
        return false;
    if (C::IsPartyField(CurrentNoteName())) {
        // The typed text is moved into the bill header first; otherwise m_sFNo would still hold
        // the code from before the edit.
        doc->ExchangeNoteFields(C::kToDocument);
        const QString code = doc->BillHeader().m_sFNo;
        if (!code.isEmpty()) {
            CFrd probe(doc->Kind(), code);
            CKvDataArray found;
            // Exactly one match accepts the code. None, or several below the same code, lead to
            // the catalogue, as does an empty field.
            if (probe.SelectAll(doc->Database(), &found, kvWhereSubtree) == 1)
                return false;
        }
        RunCommand(CommandId::CustomerCatalog);
        return true;
    }
    if (CurrentArea() == FormArea::kText && ColumnId(CurrentColumn()) == C::kAccountCode) {
        std::optional<QString> cell = doc->Cell(CurrentRow(), C::kAccountCode);
        if (!cell)
            return false;
        *cell = CMoneyAccount::PadCode(*cell);
        // The padded code is written back before the lookup, so an unknown account also leaves it
        // in the cell, from where OnMoneyAccounts takes the row to start on.
        doc->SetCell(CurrentRow(), C::kAccountCode, *cell);
        LoadCurrentCell();
        CMoneyAccount account;
        if (!cell->isEmpty() && CMoneyAccount::Read(*cell, account, doc->Database()) > 0) {
            // The cell now counts as entered with its padded code: the change
            // (the account's name) is taken here, as leaving the cell does.
            OnCellChanged(*cell, CurrentRow(), CurrentColumn(), FormArea::kText);
            return false;
        }
        RunCommand(CommandId::MoneyAccounts);
        return true;
    }
    return false;
}

void CKvonViewMoney::FillSerialNumber(bool firstFree)
{
    CKvonDocMoney* doc = Doc();
    if (!doc)
        return;
    C::EntryResult r;
    // On failure the message is shown and the cell and the modified mark are left alone.
    if (!doc->FillSerialNumber(firstFree, r)) {
        KvMessageBox(r.message, MsgIcon::Warning);
        return;
    }
    LoadCurrentCell();
    SetModified(true);
    viewport()->update();
}

void CKvonViewMoney::OnPartyCatalogue()
{
    CKvonDocMoney* doc = Doc();
    if (!doc || !IsContextCommandEnabled(CommandId::CustomerCatalog))
        return;
    const bool onField = C::IsPartyField(CurrentNoteName());
    // Away from the party field, or on a read-only bill, the catalogue opens for upkeep and
    // nothing is taken from it.
    if (!onField || !IsEditable()) {
        // Keeping the parties of the bill's type.
        CCustomerCatalogDlg dlg(doc->Database(), 0, doc->Kind(), QString(), 0, this);
        dlg.exec();
        return;
    }
    // The field's text goes to the header so that the picker starts from the typed code. After the
    // pick the way is reversed: the code is set in the document, then copied back to the fields
    // before the change is handled.
    doc->ExchangeNoteFields(C::kToDocument);
    QString code = doc->BillHeader().m_sFNo;
    if (!PartyPicker::Pick(doc->Database(), this, PartyPicker::kParty, doc->Kind(), code))
        return;
    doc->SetPartyCode(code);
    doc->ExchangeNoteFields(C::kToFields);
    OnCellChanged(code, CurrentRow(), CurrentColumn(), CurrentArea());
    LoadCurrentCell();
    ShowCellInfo(CurrentRow(), CurrentColumn(), CurrentArea());
    SetModified(true);
    viewport()->update();
}

void CKvonViewMoney::OnMoneyAccounts()
{
    CKvonDocMoney* doc = Doc();
    if (!doc || !IsContextCommandEnabled(CommandId::MoneyAccounts))
        return;
    const bool onCode = CurrentArea() == FormArea::kText && ColumnId(CurrentColumn()) == C::kAccountCode;
    // Picking requires both the account code column and an editable bill. Otherwise the dialog
    // opens to maintain accounts, and its result is ignored below.
    const bool picking = onCode && IsEditable();
    QString code;
    if (picking)
        code = *doc->Cell(CurrentRow(), C::kAccountCode);
    CMoneyAccountListDlg dlg(doc->Database(), code, picking, this);
    if (dlg.exec() != QDialog::Accepted || !picking)
        return;
    // The cell must hold the new code before OnCellChanged, because the document is given only the
    // row and not the code.
    SetCellData(CurrentRow(), CurrentColumn(), FormArea::kText, dlg.Code());
    OnCellChanged(dlg.Code(), CurrentRow(), CurrentColumn(), FormArea::kText);
    LoadCurrentCell();
    ShowCellInfo(CurrentRow(), CurrentColumn(), CurrentArea());
    SetModified(true);
    viewport()->update();
}

void CKvonViewMoney::OnAutoGenerate()
{
    CKvonDocMoney* doc = Doc();
    if (!doc || !IsContextCommandEnabled(CommandId::AutoSettle))
        return;
    C::EntryResult r;
    const int added = doc->AutoGenerate(r);
    // A message may accompany rows that were added, so it is shown before the count is tested.
    if (!r.message.isEmpty())
        KvMessageBox(r.message, MsgIcon::Warning);
    if (added <= 0)
        return;
    Beep(r.beep);
    // The bills filled rows without undo records of their own.
    CellsChangedWithoutUndo();
    // The layout must know the new rows before the cursor moves there: 5 rows give bodyRows 5 and
    // put the cursor on row 4.
    m_layout.bodyRows = std::max(doc->GetRowCount(), 1);
    UpdateScrollSizes(true);
    MoveToCell(doc->GetRowCount() - 1, 0, 0, FormArea::kText, 0, 0, true);
    EnsureCellVisible();
    SetModified(true);
    RedrawAll();
}

void CKvonViewMoney::OnPickKey()
{
    const QString name = CurrentNoteName();
    if (name == kSerialField) {
        // The serial number is filled by a direct call, so editability is tested here; the two
        // catalogue handlers check their own conditions.
        if (IsEditable())
            FillSerialNumber(true);
    } else if (C::IsPartyField(name)) {
        RunCommand(CommandId::CustomerCatalog);
    } else if (CurrentArea() == FormArea::kText && ColumnId(CurrentColumn()) == C::kAccountCode) {
        RunCommand(CommandId::MoneyAccounts);
    }
}

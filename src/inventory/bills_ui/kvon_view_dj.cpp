/*
 * Lets the user fill in a goods bill and keeps the bill, the information box and the totals in
 * step with what is typed or picked. Cell handlers branch on the area, then on the column id or
 * note field name, and leave the meaning to m_editor, which works on the same document as m_pBill.
 * Menu commands, Enter and F2 meet in the same On... methods. The party code lives both in the
 * bill header and in a note field, so ExchangeNoteFields must run before the header is read and
 * after it is set.
 */
#include "inventory/bills_ui/kvon_view_dj.h"

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/text/chinese_figures.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "forms/form_data_type.h"
#include "forms/form_head_note.h"
#include "forms/grid_totals.h"
#include "inventory/bills/kvon_doc_dj.h"
#include "core/session/command_ids.h"
#include "inventory/bills_ui/goods_bill_pickers.h"
#include "forms_ui/marked_cell_color.h"
#include "ui/frame/kv_command_table.h"
#include "ui/sys/colours.h"
#include "ui/sys/print_scale.h"

#include <QListWidget>
#include <QMenu>
#include <QPainter>

#include <utility>

namespace {
using Col = CKvonDocDj::Column;

const QString kText = QStringLiteral("TEXT");
const QString kHead = QStringLiteral("HEAD");
const QString kFoot = QStringLiteral("FOOT");
const QString kSerialField = QStringLiteral("流水号");

// Does nothing when there is no application object or the module has no form data type.
void OpenThroughModule(int module, int templateId, int form, const QStringList& strings)
{
    if (!KvApp())
        return;
    if (auto* type = dynamic_cast<CFormDataType*>(KvApp()->FindDataType(module)))
        type->OpenFormWithParams(templateId, form, strings);
}

// One opener is shared by all views and is created on first use, so it does not depend on the
// order of static initialisation.
CKvonViewDj::FormOpener& Opener()
{
    static CKvonViewDj::FormOpener opener = OpenThroughModule;
    return opener;
}

// Without an application object no right is held, so the catalogue commands stay closed.
bool HasRight(const char* code)
{
    return KvApp() && KvApp()->HasRight(QString::fromLatin1(code));
}
} // namespace

CKvonViewDj::CKvonViewDj(CKvonDocDj* doc, QWidget* parent) : CForthView(doc, parent), m_pBill(doc), m_editor(*doc)
{
}

CKvonViewDj::FormOpener CKvonViewDj::SetFormOpener(FormOpener opener)
{
    // An empty opener restores the default, so the ledger commands can call Opener() without
    // testing it.
    return std::exchange(Opener(), opener ? std::move(opener) : FormOpener(OpenThroughModule));
}

// ---- Grid ----------------------------------------------------------------------------

void CKvonViewDj::InitLayout()
{
    m_layout.totalsRows = 1;
    // A bill that was not opened starts with the cursor on the field to fill in first: the party's
    // name, or the year for the remaining kinds. If the form lacks that field, the cursor stays
    // where it was.
    if (!m_pBill->IsOpened()) {
        QString name;
        if (m_pBill->Kind() == BILL_PURCHASE)
            name = QStringLiteral("供货方名称");
        else if (m_pBill->Kind() <= BILL_ISSUE)
            name = QStringLiteral("收货方名称");
        else
            name = QStringLiteral("开单年");
        int row = 0, position = 0;
        bool tail = false;
        if (m_pBill->FindNoteField(name, row, position, tail)) {
            CFormGridEditor::CursorState& cur = Cursor();
            cur.row = cur.anchorRow = row;
            cur.column = cur.anchorColumn = position;
            // The anchor moves together with the cursor in row, column, area and caret, so no
            // range is left between them.
            cur.area = cur.anchorArea = tail ? kFoot : kHead;
            cur.caret = cur.anchorCaret = 0;
        }
    }
    CForthView::InitLayout();
}

int CKvonViewDj::ColumnId(int shownPosition) const
{
    const int t = m_pBill->Columns().TemplatePosition(shownPosition);
    if (t < 0 || t >= m_pBill->FormTemplate().m_aColumns.size())
        return -1;
    // The last two digits of the template's column type are the id, so a type of 112 gives 12. A
    // position outside the template gives -1 above, which callers treat as no known column.
    return m_pBill->FormTemplate().m_aColumns[t].nType % 100;
}

bool CKvonViewDj::IsNoteArea(const QString& area) const
{
    return area == kHead || area == kFoot;
}

int CKvonViewDj::CurrentColumnId() const
{
    // Outside the body a column position means a note field, so no column id is looked up and the
    // result is -1.
    return Cursor().area == kText ? ColumnId(Cursor().column) : -1;
}

QString CKvonViewDj::CurrentFieldName() const
{
    const CFormGridEditor::CursorState& cur = Cursor();
    return IsNoteArea(cur.area) ? m_editor.NoteName(cur.row, cur.column, cur.area == kFoot) : QString();
}

void CKvonViewDj::GetCellData(int row, int column, const QString& area, QString& text, QString& mask, int& limit,
                              int& limit2, bool entering)
{
    // The base class fills in text, mask and limits first; the code below then replaces the mask,
    // and for party fields the limit, of named head and foot fields.
    CForthView::GetCellData(row, column, area, text, mask, limit, limit2, entering);
    if (!IsNoteArea(area))
        return;
    const QString name = m_editor.NoteName(row, column, area == kFoot);
    if (name.isEmpty())
        return;
    if (CGoodsBillEditor::IsPartyField(name)) {
        // Party codes are typed whole: up to the catalogue's 14 characters.
        mask = QStringLiteral("CLASSSTRING");
        limit = 14;
        return;
    }
    if (m_editor.IsHeaderNoteCaption(name))
        mask = QStringLiteral("STRING NOT |[]'\"");
    else
        mask = QStringLiteral("STRING DIGIT");
}

bool CKvonViewDj::IsCellEditable(int row, int column, const QString& area)
{
    // Cells outside the body are all accepted here; for body cells the editor decides by column
    // id.
    if (area != kText)
        return true;
    return m_editor.IsBodyCellEditable(ColumnId(column));
}

void CKvonViewDj::OnCellChanged(const QString& text, int row, int column, const QString& area)
{
    if (area == kText) {
        const int id = ColumnId(column);
        m_editor.OnBodyCellChanged(row, id, text);
        // Ids 10 to 49 are the ones whose change redraws the totals: an edit in column 12 does,
        // one in column 50 does not.
        if (id >= 10 && id <= 49)
            RedrawTotals();
    } else if (IsNoteArea(area)) {
        m_editor.OnNoteChanged(row, column, area == kFoot, text);
    }
    viewport()->update();
}

bool CKvonViewDj::IsInfoBoxShown() const
{
    QListWidget* list = GetInfoBoxList();
    return list && list->isVisible();
}

void CKvonViewDj::ShowInfoLines(const QStringList& lines)
{
    QListWidget* list = GetInfoBoxList();
    if (!list)
        return;
    list->clear();
    list->addItems(lines);
}

void CKvonViewDj::ShowCellInfo(int row, int column, const QString& area)
{
    // Leaves before any lookup while the box is hidden. This also means that PriceInfo, which can
    // propose a price, does not run then.
    if (!IsInfoBoxShown())
        return;
    if (area == kText) {
        const int id = ColumnId(column);
        // Columns with ids above 49 describe the row's item too, provided the item code column is
        // shown, since the code is read from there.
        if ((id == Col::kItemCode || id == Col::kItemName || id > 49) && m_editor.IsShown(Col::kItemCode))
            ShowInfoLines(m_editor.ItemInfo(m_editor.Cell(row, Col::kItemCode)));
        else if (id == Col::kWarehouse || id == Col::kTargetWarehouse)
            ShowInfoLines(m_editor.WarehouseInfo(m_editor.Cell(row, id)));
        else if (id == Col::kPrice) {
            QStringList lines;
            if (m_editor.PriceInfo(row, lines)) {
                ShowInfoLines(lines);
                // A proposed price is taken in when the cell is left.
                viewport()->update();
            }
        }
        return;
    }
    if (IsNoteArea(area) && CGoodsBillEditor::IsPartyField(m_editor.NoteName(row, column, area == kFoot))) {
        QString text, mask;
        int l1 = 0, l2 = 0;
        // Only the text is needed, so the base version is called directly and the mask rules of
        // this class are skipped.
        CForthView::GetCellData(row, column, area, text, mask, l1, l2, false);
        ShowInfoLines(m_editor.PartyInfo(text));
    }
}

void CKvonViewDj::OnLeaveCell(int row, int column, const QString& area)
{
    // The hints belong to the cell being left, so they are removed before the base class handles
    // the move.
    if (QListWidget* list = GetInfoBoxList(); list && list->isVisible())
        list->clear();
    CForthView::OnLeaveCell(row, column, area);
}

void CKvonViewDj::FormatNoteField(CFormHeadNote& note)
{
    if (note.sNote == QStringLiteral("开单员"))
        note.sWords = m_pBill->BillerText();
    else if (note.sNote == QStringLiteral("仓管员"))
        note.sWords = m_pBill->KeeperText();
}

ColorRef CKvonViewDj::GetCellTextColor(int column, int row, const QString& area)
{
    return MarkedCellTextColor(*this, column, row, area);
}

bool CKvonViewDj::DrawTextCell(QPainter* p, int row, int column, const QString& area)
{
    if (area == kText) {
        // The item name is drawn in the code column when the form has no name column. The result
        // is false where nothing is drawn here, including rows past the data, and true once the
        // text has been put out.
        if (ColumnId(column) != Col::kItemCode || m_editor.IsShown(Col::kItemName) || row >= m_pBill->GetRowCount())
            return false;
        const int t = m_pBill->Columns().TemplatePosition(column);
        // The name sits in the first stored cell behind the shown columns, hence the index
        // ShownCount().
        OutputCellText(row, column, p, m_pBill->Rows().cell(row, m_pBill->Columns().ShownCount()),
                       m_pBill->Columns().Align(t), area, 0);
        return true;
    }
    if (!IsNoteArea(area) || !CGoodsBillEditor::IsPartyField(m_editor.NoteName(row, column, area == kFoot)))
        return false;
    // Party fields show a text made by the editor, which can differ from the code that the cell
    // holds for typing.
    OutputCellText(row, column, p, m_editor.PartyFieldText(row, column, area == kFoot), QStringLiteral("FIELD"), area,
                   0);
    return true;
}

// Adds up the cell texts afresh on each call, so the result follows the latest edits; a bill
// without rows gives 0.
double CKvonViewDj::BillAmount() const
{
    double sum = 0;
    for (int r = 0; r < m_pBill->GetRowCount(); ++r)
        sum += TextToDouble(m_editor.Cell(r, Col::kAmount));
    return sum;
}

QString CKvonViewDj::CapitalAmountText() const
{
    return MoneyToChinese(BillAmount());
}

void CKvonViewDj::DrawTotalsCaption(QPainter* p)
{
    const QString capital = CapitalAmountText();
    if (m_pBill->Columns().ShownCount() < 1)
        return;
    OutputCellText(0, 0, p, QStringLiteral("合计"), QStringLiteral("MID"), QStringLiteral("FORMFOOT"), 0);
    // The figures start in column 1 and reach at most column 3. With three shown columns last is
    // 2; with a single one it is 0, and the caption stands alone.
    const int last = std::min(3, m_pBill->Columns().ShownCount() - 1);
    if (last >= 1 && !capital.isEmpty())
        DrawSpanText(p, capital, 1, 0, last, 0, QStringLiteral("FORMFOOT"), QStringLiteral("LEFT"));
}

void CKvonViewDj::DrawTotalsLines(QPainter* p)
{
    CForthView::DrawTotalsLines(p);
    // The caption's cell is framed too.
    if (m_pBill->Columns().ShownCount() < 1 || CGridTotals::IsTotalColumn(*m_pBill, 0))
        return;
    // The pen is changed between save and restore, so later drawing keeps its own.
    p->save();
    p->setPen(QPen(ToQColor(m_PageSet.FormLine), GetPrintScale(p->device()), Qt::SolidLine, Qt::FlatCap));
    DrawTotalsColumnLines(0, p);
    p->restore();
}

void CKvonViewDj::DrawTotalsValues(const QStringList& totals, QPainter* p)
{
    // Of the plain columns only the amounts and the tax are summed;
    // quantity and unit price are not.
    QStringList shown = totals;
    for (int s = 0; s < shown.size() && s < m_pBill->Columns().ShownCount(); ++s) {
        const int t = m_pBill->Columns().TemplatePosition(s);
        const int id = ColumnId(s);
        // Kind 0 marks the plain columns; totals of other kinds pass through unchanged.
        if (m_pBill->Columns().Kind(t) == 0 && id != Col::kAmount && id != Col::kGross && id != Col::kTax)
            shown[s].clear();
    }
    CForthView::DrawTotalsValues(shown, p);
}

// ---- Commands --------------------------------------------------------------------------

void CKvonViewDj::AddCommands(CKvCommandTable& table)
{
    CForthView::AddCommands(table);
    const struct
    {
        int id;
        const char* text;
        void (CKvonViewDj::*handler)();
    } commands[] = {
        {CommandId::FindFirstFreeSerialNo, "查找连续最大流水号(&Y)", &CKvonViewDj::OnFindFirstFreeNumber},
        {CommandId::FindMaxNumber, "查找最大流水号(&M)\tCtrl+F2", nullptr},
        {CommandId::CustomerCatalog, "往来客户...", &CKvonViewDj::OnPartyCatalogue},
        {CommandId::Warehouses, "存货仓库...", &CKvonViewDj::OnWarehouseList},
        {CommandId::GoodsCatalog, "存货目录...", &CKvonViewDj::OnCatalogue},
        {CommandId::QueryItemLedger, "查询明细账", &CKvonViewDj::OnQueryItemLedger},
        {CommandId::StockQuantity, "存货库存数量", &CKvonViewDj::OnStockQuantity},
        {CommandId::QueryAccountLedger, "查询往来账", &CKvonViewDj::OnQueryAccountLedger},
        {CommandId::PickKey, "选择\tF2", &CKvonViewDj::OnPickKey},
    };
    for (const auto& c : commands) {
        // The id and the handler are copied because the lambdas outlive this local array.
        const int id = c.id;
        auto handler = c.handler;
        table.Add(
            id, QString::fromUtf8(c.text),
            [this, id, handler] {
                if (id == CommandId::FindMaxNumber)
                    FillSerialNumber(1);
                else
                    (this->*handler)();
            },
            [this, id] { return IsCommandOpen(id); });
    }
}

bool CKvonViewDj::IsCommandOpen(int command)
{
    // These five depend on the current cell or on a user right; the other commands added above are
    // open at any time and check their own cell when run.
    switch (command) {
    case CommandId::FindFirstFreeSerialNo:
    case CommandId::FindMaxNumber:
    case CommandId::CustomerCatalog:
    case CommandId::Warehouses:
    case CommandId::GoodsCatalog:
        return IsContextCommandEnabled(command);
    default:
        return true;
    }
}

void CKvonViewDj::BuildContextMenu(QMenu* menu)
{
    const struct
    {
        int id;
        const char* text;
    } items[] = {
        {CommandId::FindFirstFreeSerialNo, "查找连续最大流水号(&Y)\tF2"},
        {CommandId::FindMaxNumber, "查找最大流水号(&M)\tCtrl+F2"},
        {CommandId::CustomerCatalog, "往来客户...\tCtrl+F2"},
        {CommandId::Warehouses, "存货仓库...\tCtrl+F2"},
        {CommandId::GoodsCatalog, "存货目录...\tCtrl+F2"},
        {CommandId::QueryItemLedger, "查询明细账"},
        {CommandId::StockQuantity, "存货库存数量"},
        {CommandId::QueryAccountLedger, "查询往来账"},
    };
    QAction* before = nullptr;
    // The new items go in front of Cut. If the menu has no such action, before stays null and
    // insertAction appends them at the end.
    for (QAction* a : menu->actions())
        if (a->data().toInt() == CommandId::EditCut)
            before = a;
    const int type = m_pBill->StoredType();
    for (const auto& item : items) {
        // The account ledger is offered just for purchase and sale bills.
        if (item.id == CommandId::QueryAccountLedger && type != BILL_PURCHASE && type != BILL_SALE)
            continue;
        auto* a = new QAction(QString::fromUtf8(item.text), menu);
        a->setData(item.id);
        const int id = item.id;
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
        menu->insertAction(before, a);
    }
    // Inserted before the same action as the items, so it ends up between them and Cut.
    auto* separator = new QAction(menu);
    separator->setSeparator(true);
    menu->insertAction(before, separator);
}

bool CKvonViewDj::IsContextCommandEnabled(int command)
{
    switch (command) {
    case CommandId::FindFirstFreeSerialNo:
    case CommandId::FindMaxNumber:
        // A serial number can be produced while the cursor is on the serial number field of a bill
        // that is not read-only.
        return !IsBodyCell() && !m_pBill->IsReadOnlyNow() && CurrentFieldName() == kSerialField;
    case CommandId::Warehouses:
        return HasRight("0701");
    case CommandId::GoodsCatalog:
        return HasRight("0702");
    case CommandId::CustomerCatalog:
        return HasRight("0801");
    default:
        return true;
    }
}

// Returns true when it has opened a picker in place of the normal Enter, and false when the code
// is already good or the cell takes no code.
bool CKvonViewDj::OnEnterKey()
{
    if (IsNoteArea(Cursor().area)) {
        if (!CGoodsBillEditor::IsPartyField(CurrentFieldName()))
            return false;
        // Brings the typed text into the header first; otherwise the check would test the previous
        // party code.
        m_pBill->ExchangeNoteFields(CKvonDocDj::kToDocument);
        if (m_editor.IsSinglePartyCode(m_pBill->BillHeader().m_sFNo))
            return false;
        OnPartyCatalogue();
        return true;
    }
    const int id = CurrentColumnId();
    const int row = Cursor().row;
    if (id == Col::kWarehouse || id == Col::kTargetWarehouse) {
        QString code = m_editor.Cell(row, id);
        PadNumberText(&code, 2, false);
        // The padded code is written back before the check, because OnWarehouseList reads the cell
        // again and should start from the same text.
        m_editor.SetCell(row, id, code);
        // Padding may change the length, so the caret is put at the new end.
        Cursor().caret = Cursor().anchorCaret = int(code.size());
        viewport()->update();
        if (m_editor.IsWarehouse(code))
            return false;
        OnWarehouseList();
        return true;
    }
    if (id == Col::kItemCode) {
        if (m_editor.IsSingleGoodsCode(m_editor.Cell(row, id)))
            return false;
        OnCatalogue();
        return true;
    }
    return false;
}

void CKvonViewDj::FillSerialNumber(int mode)
{
    // An empty result means success. On failure the reason goes to both the information box and a
    // message, and the bill is not marked as modified.
    const QString problem = m_editor.FillSerialNumber(mode);
    if (!problem.isEmpty()) {
        m_pBill->InfoBox().AddLine(problem);
        m_pBill->InfoBox().AddLine(QStringLiteral("无法产生流水号！"));
        KvMessageBox(problem + QStringLiteral("\n无法产生流水号！"), MsgIcon::Warning);
        return;
    }
    // The editor wrote the number into the bill, so the cell being edited has to be loaded again
    // to show it.
    LoadCurrentCell();
    SetModified(true);
    viewport()->update();
}

void CKvonViewDj::OnFindFirstFreeNumber()
{
    // Mode 0 looks for the first free number, and mode 1, used by the FindMaxNumber command, for
    // the highest. The mode is passed on to the editor.
    if (!IsBodyCell() && CurrentFieldName() == kSerialField)
        FillSerialNumber(0);
}

void CKvonViewDj::OnPickKey()
{
    if (!IsBodyCell()) {
        const QString name = CurrentFieldName();
        if (name == kSerialField)
            FillSerialNumber(0);
        else if (CGoodsBillEditor::IsPartyField(name))
            OnPartyCatalogue();
        return;
    }
    const int id = CurrentColumnId();
    // The order of the tests matters: ids below kItemCode go to the warehouse list first. Of the
    // rest, 10 to 49 ask for the stock quantity and the others open the item catalogue.
    if (id < Col::kItemCode)
        OnWarehouseList();
    else if (id < 10 || id > 49)
        OnCatalogue();
    else
        OnStockQuantity();
}

void CKvonViewDj::CommitPicked(const QString& text)
{
    // The text is stored before the change is reported, so that code reacting to the report finds
    // it in the cell. The cell is loaded again afterwards, as the report may have altered the row.
    SetCellData(Cursor().row, Cursor().column, Cursor().area, text);
    ReportCellChange(text, Cursor().row, Cursor().column, Cursor().area);
    LoadCurrentCell();
    ShowCellInfo(Cursor().row, Cursor().column, Cursor().area);
    SetModified(true);
    viewport()->update();
}

void CKvonViewDj::OnWarehouseList()
{
    // The right is tested here as well because Enter and F2 call this method directly, without
    // passing IsCommandOpen.
    if (!IsContextCommandEnabled(CommandId::Warehouses))
        return;
    const int id = CurrentColumnId();
    // Away from an editable warehouse cell the list opens just for looking, and its result is
    // dropped.
    const bool picking = Cursor().editable && (id == Col::kWarehouse || id == Col::kTargetWarehouse);
    QString code = picking ? m_editor.Cell(Cursor().row, id) : QString();
    if (GoodsBillPickers::PickWarehouse(m_pBill->Database(), code, picking, this) && picking)
        CommitPicked(code);
}

void CKvonViewDj::OnCatalogue()
{
    if (!IsContextCommandEnabled(CommandId::GoodsCatalog))
        return;
    // Picking requires the item code column itself; from any other cell the catalogue opens
    // without changing the bill.
    const bool picking = Cursor().editable && CurrentColumnId() == Col::kItemCode;
    QString code = picking ? m_editor.Cell(Cursor().row, Col::kItemCode) : QString();
    if (GoodsBillPickers::PickItem(m_pBill->Database(), code, picking, this) && picking)
        CommitPicked(code);
}

void CKvonViewDj::OnPartyCatalogue()
{
    if (!IsContextCommandEnabled(CommandId::CustomerCatalog))
        return;
    const bool picking = Cursor().editable && CGoodsBillEditor::IsPartyField(CurrentFieldName());
    QString code;
    if (picking) {
        // The code is taken from the header after the exchange, since the field on screen may show
        // more than the code.
        m_pBill->ExchangeNoteFields(CKvonDocDj::kToDocument);
        code = m_pBill->BillHeader().m_sFNo;
    }
    if (!GoodsBillPickers::PickParty(m_pBill->Database(), m_pBill->StoredType(), code, picking, this) || !picking)
        return;
    // The header gets the code first and the note fields are then filled from it, so CommitPicked,
    // which writes straight into the cell, is not used here.
    m_pBill->SetPartyCode(code);
    m_pBill->ExchangeNoteFields(CKvonDocDj::kToFields);
    ReportCellChange(code, Cursor().row, Cursor().column, Cursor().area);
    LoadCurrentCell();
    ShowCellInfo(Cursor().row, Cursor().column, Cursor().area);
    SetModified(true);
    viewport()->update();
}

void CKvonViewDj::OnStockQuantity()
{
    if (!IsBodyCell())
        return;
    // An empty message means there is nothing to tell, and no box appears.
    const QString message = m_editor.StockQuantityMessage(Cursor().row);
    if (!message.isEmpty())
        KvMessageBox(message, MsgIcon::Information);
}

void CKvonViewDj::OnQueryItemLedger()
{
    QStringList strings;
    // The item code comes first and the warehouse can only follow it, so the receiver can go by
    // position. Outside the body the list stays empty and the ledger opens without a preset item.
    if (m_editor.IsShown(Col::kItemCode) && IsBodyCell()) {
        strings << m_editor.Cell(Cursor().row, Col::kItemCode);
        if (m_editor.IsShown(Col::kWarehouse))
            strings << m_editor.Cell(Cursor().row, Col::kWarehouse);
    }
    Opener()(GoodsBill::kModuleId, 152, 0, strings);
}

void CKvonViewDj::OnQueryAccountLedger()
{
    const int type = m_pBill->StoredType();
    // The variable goes into GetNoteFieldText as the field's name and comes back as its text. A
    // form without that field opens no ledger.
    QString code = type == BILL_PURCHASE ? QStringLiteral("供货方名称") : QStringLiteral("收货方名称");
    if (!m_pBill->GetNoteFieldText(code))
        return;
    Opener()(8, 161, 0, {QString::number(type), code, QStringLiteral("0")});
}

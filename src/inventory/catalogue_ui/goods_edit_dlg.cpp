/*
 * Builds the entry editor from its setup, fills it from the database and, on OK, turns the fields
 * back into a catalogue record and, where the setup allows, an opening balance. The constructor
 * works out the code prefix and segment first, because the width of the code field depends on
 * them, and then creates the edits and decides which are enabled. The constructor, the handlers
 * that keep price and amount in step, and CheckInput share control ids, which are the object names
 * of the edits. CheckInput writes the catalogue record before the balance, each only with its own
 * right.
 */
#include "inventory/catalogue_ui/goods_edit_dlg.h"

#include "core/app/db_error_report.h"
#include "core/app/message_sink.h"
#include "core/coded/catalogue_browse.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "inventory/catalogue/goods_catalogue.h"
#include "inventory/catalogue/goods_entry.h"
#include "inventory/catalogue/opening_balance.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {
const QString kTextMask = QStringLiteral("STRING NOT |[]'");

// The id becomes the object name, which is how Edit() finds the edit later. A length of 0 sets no
// maximum length here, as for the reference cost.
CMaskEdit* MakeEdit(QWidget* parent, int id, const QString& mask, int limit, int limit2, int length)
{
    auto* edit = new CMaskEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->SetMask(mask, limit, limit2);
    if (length > 0)
        edit->setMaxLength(length);
    return edit;
}
} // namespace

CGoodsEditDlg::CGoodsEditDlg(CDaoDatabase* db, const CGoodsEditSetup& setup, QWidget* parent)
    : CPlacedDlg(918, parent), m_pDb(db), m_setup(setup)
{
    // A class has neither notes nor an opening balance. Clearing both in the dialog's own copy
    // makes WritesBalance() false for a class whatever the rights are.
    if (!m_setup.isItem) {
        m_setup.noteCaptions.clear();
        m_setup.opening = false;
    }
    // At the top level the prefix is empty and the segment is the whole code; under level 01 the
    // prefix is "01-".
    m_sPrefix = setup.level.isEmpty() ? QString() : setup.level + u'-';
    QString segment;
    KvRunReportingDbErrors([&] {
        if (!setup.code.isEmpty()) {
            m_entry.SetCode(setup.code);
            // A code that is not found falls back to a blank record. For a new entry this loads
            // the selected entry, so its name, tax rate and notes become the starting values.
            if (m_entry.Select(db, kvWhereSelf, false) == 0)
                m_entry = CChSubt();
        }
        if (setup.isNew) {
            QString next;
            CChSubt(setup.level).GetNextChildCode(&next, db);
            m_nSegmentLength = CatalogueBrowse::SegmentLength(true, m_sPrefix, QString(), 0);
            // The next code is a full one: with prefix "01-", a next code of 01-003 gives the
            // segment 003. A segment too long for the field keeps its rightmost characters.
            segment = next.mid(m_sPrefix.size());
            if (segment.size() > m_nSegmentLength)
                segment = segment.right(m_nSegmentLength);
            m_entry.SetCode(m_sPrefix + segment);
            m_entry.SetText(CChSubt::kIsGoods, setup.isItem ? QStringLiteral("1") : QStringLiteral("0"));
        } else {
            // The record as loaded is kept apart, because Store takes it beside the edited one.
            m_old = m_entry;
            segment = m_entry.Code().mid(m_sPrefix.size());
            m_nSegmentLength = CatalogueBrowse::SegmentLength(false, m_sPrefix, segment, m_entry.GetMaxCodeLength(db));
        }
    });

    auto* code = MakeEdit(this, 1001, QStringLiteral("STRING DIGIT"), m_nSegmentLength, -1, m_nSegmentLength);
    code->setText(segment);
    auto* tax = MakeEdit(this, 1094, QStringLiteral("NUMBER"), 8, 4, 8);
    tax->setText(FormatPlainNumber(m_entry.TaxRate(), 2, 2));
    auto* name = MakeEdit(this, 1003, kTextMask, 50, -1, 50);
    name->setText(m_entry.Name());
    auto* cost = MakeEdit(this, 1026, QStringLiteral("NUMBER"), 14, -1, 0);
    cost->setText(FormatPlainNumber(m_entry.Double(CChSubt::kReferenceCost), 2, 2));
    auto* quantity = MakeEdit(this, 1057, QStringLiteral("NUMBER"), 16, 4, 16);
    auto* price = MakeEdit(this, 1058, QStringLiteral("NUMBER"), 16, 4, 16);
    auto* amount = MakeEdit(this, 1059, QStringLiteral("NUMBER"), 16, 2, 16);

    auto* form = new QFormLayout;
    auto* codeRow = new QHBoxLayout;
    auto* prefix = new QLabel(m_sPrefix, this);
    prefix->setObjectName(QStringLiteral("1024"));
    codeRow->addWidget(prefix);
    codeRow->addWidget(code, 1);
    codeRow->addWidget(new QLabel(QStringLiteral("税率："), this));
    codeRow->addWidget(tax);
    codeRow->addWidget(new QLabel(QStringLiteral("％"), this));
    form->addRow(QStringLiteral("代  码:"), codeRow);
    form->addRow(QStringLiteral("名  称:"), name);
    form->addRow(QStringLiteral("参考成本:"), cost);
    form->setRowVisible(cost, m_setup.isItem);
    // Note i has the id 1004 + i and the field kFirstNote + i, so the captions must come in field
    // order. CheckInput counts the same way.
    for (int i = 0; i < m_setup.noteCaptions.size(); ++i) {
        m_notes << MakeEdit(this, 1004 + i, kTextMask, 50, -1, 50);
        m_notes.last()->setText(m_entry.Text(CChSubt::kFirstNote + i));
        form->addRow(m_setup.noteCaptions[i], m_notes.last());
    }
    form->addRow(QStringLiteral("数   量："), quantity);
    form->addRow(QStringLiteral("单价："), price);
    form->addRow(QStringLiteral("金额："), amount);
    KvLayOutWithOkCancel(this, form);

    const bool balance = WritesBalance();
    for (CMaskEdit* e : {quantity, price, amount})
        e->setEnabled(balance);
    // Without the catalogue right CheckInput skips Store, so edits to these fields would be lost;
    // they are disabled to match.
    if (m_setup.opening && m_setup.isItem && !MayEditCatalogue()) {
        for (CMaskEdit* e : {code, name, cost, tax})
            e->setEnabled(false);
        for (CMaskEdit* e : m_notes)
            e->setEnabled(false);
    }
    setWindowTitle(setup.isNew ? (m_setup.isItem ? QStringLiteral("新增存货...") : QStringLiteral("新增类组..."))
                               : (m_setup.isItem ? QStringLiteral("修改存货...") : QStringLiteral("修改类组...")));
    // A new item has no balance to read, so its three fields start blank. The price is worked out
    // from quantity and amount, the only two figures that are written back.
    if (m_setup.opening && !setup.isNew) {
        CStockValue value;
        KvRunReportingDbErrors([&] { value.ReadOpening(m_setup.warehouse, m_entry.Code(), db); });
        quantity->setText(FormatPlainNumber(value.m_dQuantity, 0, 4));
        price->setText(GoodsCatalogue::UnitPriceText(value.m_dQuantity, value.m_dAmount));
        amount->setText(FormatPlainNumber(value.m_dAmount, 2, 2));
    }
    connect(quantity, &QLineEdit::editingFinished, this, &CGoodsEditDlg::OnQuantityOrAmountLeft);
    connect(amount, &QLineEdit::editingFinished, this, &CGoodsEditDlg::OnQuantityOrAmountLeft);
    connect(price, &QLineEdit::editingFinished, this, &CGoodsEditDlg::OnPriceLeft);
}

CMaskEdit* CGoodsEditDlg::Edit(int id) const
{
    // Null when the dialog has no such edit, for example 1004 on a class.
    return findChild<CMaskEdit*>(QString::number(id));
}

void CGoodsEditDlg::OnQuantityOrAmountLeft()
{
    // setText does not emit editingFinished, so setting the price here does not set off
    // OnPriceLeft, and the two handlers cannot trigger each other in a loop.
    Edit(1058)->setText(GoodsEntry::PriceText(TextToDouble(Edit(1057)->text()), TextToDouble(Edit(1059)->text())));
}

void CGoodsEditDlg::OnPriceLeft()
{
    const QString price = Edit(1058)->text();
    // A blank price leaves the amount as it was typed.
    if (!price.trimmed().isEmpty())
        Edit(1059)->setText(GoodsEntry::AmountText(TextToDouble(price), TextToDouble(Edit(1057)->text())));
}

bool CGoodsEditDlg::CheckInput()
{
    // The normalized segment goes back into the field, so the operator sees the code that is used,
    // even if a later check keeps the editor open.
    const QString segment = CatalogueBrowse::NormalizeSegment(Edit(1001)->text());
    Edit(1001)->setText(segment);
    const double rate = TextToDouble(Edit(1094)->text());
    if (!GoodsEntry::IsTaxRateValid(rate)) {
        KvMessageBox(QStringLiteral("税率不合理！"), MsgIcon::Warning);
        Edit(1094)->setFocus();
        return false;
    }
    // The fields go into a copy, so a save that is refused leaves m_entry as loaded and OK can be
    // pressed again.
    CChSubt entry = m_entry;
    entry.SetCode(m_sPrefix + segment);
    entry.SetName(Edit(1003)->text());
    // A new class may have started from a selected item; the zero keeps it from inheriting that
    // item's cost.
    entry.SetDouble(CChSubt::kReferenceCost, m_setup.isItem ? TextToDouble(Edit(1026)->text()) : 0);
    entry.SetDouble(CChSubt::kTaxRate, rate);
    for (int i = 0; i < m_notes.size(); ++i)
        entry.SetText(CChSubt::kFirstNote + i, m_notes[i]->text());
    bool stored = false;
    const bool ok = KvRunReportingDbErrors([&] {
        // With the balance right alone the && skips Store, and stored becomes true without a
        // catalogue write. When Store refuses, the balance is not written either.
        if (MayEditCatalogue() && !GoodsEntry::Store(entry, m_old, m_setup.isNew, m_pDb))
            return;
        stored = true;
        if (WritesBalance()) {
            GoodsEntry::Balance b;
            b.warehouse = m_setup.warehouse;
            b.item = entry.Code();
            b.bookStart = m_setup.bookStart;
            b.operatorNo = m_setup.operatorNo;
            b.quantity = TextToDouble(Edit(1057)->text());
            b.amount = TextToDouble(Edit(1059)->text());
            GoodsEntry::WriteBalance(b, m_pDb);
        }
    });
    // A balance that failed after the entry was stored closes the editor
    // (the entry stands); a failed balance alone keeps it open.
    if (!stored || (!ok && !MayEditCatalogue()))
        return false;
    m_sCode = entry.Code();
    return true;
}

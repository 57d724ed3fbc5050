/*
 * Extends Qt's file dialog with a read-only check box and with filters given as a bar-separated
 * list. The choice is taken over from the box in accept, so a cancelled dialog keeps the earlier
 * one.
 */
#include "report/engine_ui/kvar_file_dialog.h"

#include <QCheckBox>
#include <QGridLayout>

CKvarFileDialog::CKvarFileDialog(QFileDialog::AcceptMode mode, const QString& filter, QWidget* parent)
    : QFileDialog(parent), m_pReadOnly(new QCheckBox(QStringLiteral("以只读方式打开"), this))
{
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ReadOnly, false);
    setAcceptMode(mode);
    // Patterns match names in any case (the dialog's default).
    setNameFilters(FilterList(filter));
    m_pReadOnly->setObjectName(QStringLiteral("1089"));
    // The grid belongs to Qt's own dialog, hence the option set first. The box takes a new last
    // row across all columns.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_pReadOnly, grid->rowCount(), 0, 1, -1);
    m_pReadOnly->setVisible(mode == QFileDialog::AcceptOpen);
}

void CKvarFileDialog::SetReadOnlyChosen(bool on)
{
    m_bReadOnly = on;
    m_pReadOnly->setChecked(on);
}

QStringList CKvarFileDialog::FilterList(const QString& filter)
{
    QStringList out;
    const QStringList parts = filter.split(u'|');
    // "Report (x)|*.a;*.b||" gives "Report (*.a *.b)": the bracketed part is rebuilt from the
    // patterns. An empty text ends the list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts.at(i).isEmpty())
            break;
        QString text = parts.at(i);
        const qsizetype paren = text.indexOf(u'(');
        const QString patterns = QString(parts.at(i + 1)).replace(u';', u' ');
        out << (paren >= 0 ? text.left(paren) : text) + u'(' + patterns + u')';
    }
    return out;
}

void CKvarFileDialog::accept()
{
    m_bReadOnly = m_pReadOnly->isChecked();
    QFileDialog::accept();
}

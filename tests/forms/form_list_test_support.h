#pragma once

#include "core/pageset/page_set.h"
#include "form_test_support.h"
#include "forms/form_list_ops.h"
#include "forms/form_template.h"

// The form test application with the page tables, an operator holding the
// rights of the first kind only, and helpers that store forms directly.
class FormListTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        CPageSet::CreatePageTables(db);
        CPageSet::CreateFontTable(db);
        TestYearFile(db).Grant(QStringLiteral("101"), {QStringLiteral("0713"), QStringLiteral("0720")});
        app.GetEnv().SetFileAndOperator(db->GetName(), QStringLiteral("101"));
        app.GetEnv().LoadRights();
    }

    // Stores a form with one column named after the form and page widths
    // {width, 30}.
    static void Store(CDaoDatabase* d, int templateId, int form, const QString& stored, int open, int width = 10)
    {
        CFormTemplate t;
        t.Attach(d, templateId, form);
        t.SetStoredName(stored);
        t.nOpen = open;
        t.nTopNum = 1;
        CFormColumn c;
        c.Set(101, 1010, 0, 0, stored.trimmed() + QStringLiteral("/STRING/LEFT/00/0/"));
        t.m_aColumns.append(c);
        t.Save();
        CPageSet pages;
        pages.Widths = {width, 30};
        pages.Save(d, templateId, QString::number(form));
    }

    static QString StoredName(CDaoDatabase* d, int templateId, int form)
    {
        return DaoSelectString(d, QStringLiteral("SELECT sFna FROM KvFormList WHERE nFlag = ? AND nForm = ?"),
                               {templateId, form});
    }
    static long OpenFlag(CDaoDatabase* d, int templateId, int form)
    {
        return DaoSelectLong(d, QStringLiteral("SELECT nOpen FROM KvFormList WHERE nFlag = ? AND nForm = ?"),
                             {templateId, form});
    }
    static QList<qint32> Widths(CDaoDatabase* d, int templateId, int form)
    {
        CPageSet p;
        p.Load(d, templateId, QString::number(form));
        return p.Widths;
    }

    // Names of the module's list rows.
    QStringList Rows() const
    {
        QStringList out;
        int id = 0;
        CFormEntry e;
        for (int i = 0; module->GetFormEntryAt(i, id, e); ++i)
            out << QStringLiteral("%1/%2 %3%4").arg(id).arg(e.nForm).arg(e.sName, e.bUserForm ? "*" : "");
        return out;
    }
};

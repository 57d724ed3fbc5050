#pragma once

#include "forms/form_text_export.h"

#include <QWizard>
#include <QWizardPage>

class CKvDoc;
class CMaskEdit;
class QPlainTextEdit;
class QTreeWidget;

// Page 1: the shown columns of the form, checked when chosen.
class CSaveAsTextPage1 : public QWizardPage
{
    Q_OBJECT

public:
    CSaveAsTextPage1(CFormTextExport* exporter, QWidget* parent = nullptr);
    QTreeWidget* List() const { return m_pList; }
    QList<int> Chosen() const;
    void initializePage() override;
    bool isComplete() const override;

private:
    CFormTextExport* m_pExport;
    QTreeWidget* m_pList;
};

// Page 2: the preview of the text to be written.
class CSaveAsTextPage2 : public QWizardPage
{
    Q_OBJECT

public:
    CSaveAsTextPage2(CFormTextExport* exporter, CSaveAsTextPage1* columns, QWidget* parent = nullptr);
    QPlainTextEdit* Preview() const { return m_pPreview; }
    void initializePage() override;

private:
    CFormTextExport* m_pExport;
    CSaveAsTextPage1* m_pColumns;
    QPlainTextEdit* m_pPreview;
};

// Page 3: the file name; Finish writes the file and stores the choice.
class CSaveAsTextPage3 : public QWizardPage
{
    Q_OBJECT

public:
    CSaveAsTextPage3(CFormTextExport* exporter, CSaveAsTextPage1* columns, QWidget* parent = nullptr);
    CMaskEdit* FileEdit() const { return m_pFile; }
    void initializePage() override;
    bool validatePage() override;

private:
    CFormTextExport* m_pExport;
    CSaveAsTextPage1* m_pColumns;
    CMaskEdit* m_pFile;
};

// The "保存为文本文档" wizard of a form document.
class CSaveAsTextSheet : public QWizard
{
    Q_OBJECT

public:
    CSaveAsTextSheet(CKvDoc* doc, QWidget* parent = nullptr);

    CSaveAsTextPage1* Page1() const { return m_pPage1; }
    CSaveAsTextPage2* Page2() const { return m_pPage2; }
    CSaveAsTextPage3* Page3() const { return m_pPage3; }

private:
    CFormTextExport m_export;
    CSaveAsTextPage1* m_pPage1;
    CSaveAsTextPage2* m_pPage2;
    CSaveAsTextPage3* m_pPage3;
};

#pragma once

#include <QWidget>

class CFormPropsModel;
class CMaskEdit;
class QCheckBox;
class QLineEdit;
class QSpinBox;

// The general page ("综合设置"): name, form number, heading rows and the
// per-page-sums option.
class CKvPublicPage1 : public QWidget
{
    Q_OBJECT
public:
    CKvPublicPage1(CFormPropsModel* model, QWidget* parent = nullptr);

    // The heading rows cannot be set below the rows the words use.
    void OnSetActive();
    // Copies the controls into the model; returns the heading row text.
    QString TakeOver();

    CMaskEdit* NameEdit() const { return m_pName; }
    QLineEdit* NumberEdit() const { return m_pNumber; }
    QSpinBox* TopRows() const { return m_pTopRows; }
    QCheckBox* PageSum() const { return m_pPageSum; }

private:
    CFormPropsModel* m_pModel;
    CMaskEdit* m_pName;
    QLineEdit* m_pNumber;
    QSpinBox* m_pTopRows;
    QCheckBox* m_pPageSum;
};

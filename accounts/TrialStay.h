#pragma once
// 试住收费: TFhandin_tryfee. Charges a resident on trial stay for the days of
// the trial at a daily rate and records the payment at once.
#include <QDialog>
#include <QDate>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFhandin_tryfee : public QDialog
{
    Q_OBJECT
public:
    // Works on this resident from opening to saving, whatever list is current.
    explicit TFhandin_tryfee(qint64 elderId, QWidget *parent = nullptr);
    static void open(qint64 elderId, QWidget *parent);
    qint64 elderId() const { return m_elderId; }

    QLabel *Lname = nullptr;
    QLabel *Lcare = nullptr;
    QLineEdit *Edays = nullptr;
    QLineEdit *Erate = nullptr;
    QLineEdit *Edue = nullptr;
    QLineEdit *Echarged = nullptr;
    QDateEdit *Dfirst = nullptr;
    QDateEdit *Dlast = nullptr;
    QRadioButton *rbCash = nullptr;
    QRadioButton *rbCard = nullptr;
    QRadioButton *rbTransfer = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    void save(); // "确定"

private:
    void datesChanged();
    // `typed`: the field the operator typed in (none when a date moved it).
    void amountsFromDays(QLineEdit *typed = nullptr);

    qint64 m_elderId = 0;
    QString m_contract;
    QString m_goodDays, m_goodRate; // the last texts whose product was an amount
};

#pragma once
// "老人退住": records that a current resident moved out, was transferred or
// died, and frees the bed. Opened from the resident list's records menu for
// one resident, modeless. The money side is the move-out settlement.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TFelder_quit : public QDialog
{
    Q_OBJECT
public:
    explicit TFelder_quit(QWidget *parent = nullptr);
    // Builds the dialog for a resident (kept as "Felder_quit"), presets it
    // and shows it; nullptr when there is no such resident.
    static TFelder_quit *open(qint64 elderId, QWidget *parent);
    bool preset(qint64 elderId);

    qint64 cur_elder_id = 0;
    qint64 cur_bed_id = 0;

    QLineEdit *Edit1 = nullptr;            // "老人": contract and name
    QDateEdit *DateTimePicker1 = nullptr;  // "退住日期"
    QComboBox *ComboBox1 = nullptr;        // "退住类型": 退住, 转院, 死亡
    QLineEdit *Edit2 = nullptr;            // "退住原因"
    QLineEdit *Edit3 = nullptr;            // "备注"
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    // The types in the order of the states they store (退住 2, 转院 3, 死亡 4).
    static QStringList types();

public slots:
    void confirm(); // "确定"
};

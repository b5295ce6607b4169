#pragma once
// "变更床位": moves a current resident to another bed chosen in the bed
// picker. Opened from the resident list's records menu for one resident, modeless.
#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TFquery_bed;
struct BedChoice;

class TFchg_bed : public QDialog
{
    Q_OBJECT
public:
    explicit TFchg_bed(QWidget *parent = nullptr);
    // Builds the window for a resident (the one kept as "Fchg_bed"), presets
    // it from the resident's row and shows it; nullptr when there is no such resident.
    static TFchg_bed *open(qint64 elderId, QWidget *parent);
    // Fills the fields and the old bed's labels from the resident's row.
    bool preset(qint64 elderId);

    qint64 cur_elder_id = 0;
    qint64 old_bed_id = 0;
    qint64 new_bed_id = 0;
    QString cur_elder_name;
    QString cur_contract;
    QString old_bed_code;

    QLabel *oldzone = nullptr;
    QLabel *oldfloor = nullptr;
    QLabel *oldroom = nullptr;
    QLabel *newzone = nullptr;
    QLabel *newfloor = nullptr;
    QLabel *newroom = nullptr;
    QLineEdit *Edit1 = nullptr;    // "床位号"
    QToolButton *bedButton = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    TFquery_bed *bedPicker() const { return m_picker.data(); }

public slots:
    void chooseBed();                         // the button of "床位号"
    void setChosenBed(const BedChoice &bed);  // what the bed picker hands over
    void confirm();                           // "确定"

private:
    QPointer<TFquery_bed> m_picker;
};

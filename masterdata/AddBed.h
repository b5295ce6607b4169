#pragma once
#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "床位编辑": adds a bed (edit_mode 1) or changes the bed cur_bed_id (edit_mode 2).
// A new one for each use, shown modally by the bed list.
class TFadd_bed : public QDialog
{
    Q_OBJECT
public:
    explicit TFadd_bed(QWidget *parent = nullptr);

    int edit_mode = 1;
    int cur_bed_id = 0;
    // Told "操作成功" after a save; the bed lists reload through the data bus.
    QPointer<QWidget> opener;

    QLineEdit *e_code = nullptr;
    QComboBox *cb_type = nullptr;
    QLineEdit *e_price = nullptr;
    QComboBox *cb_room = nullptr; // shows building and room code, carries the room id
    QComboBox *cb_state = nullptr;
    QPlainTextEdit *m_remark = nullptr;
    QLabel *l_zone = nullptr;
    QLabel *l_floor = nullptr;
    QPushButton *sb_save = nullptr;
    QPushButton *sb_exit = nullptr;

    void load(); // what showing the dialog does

public slots:
    void save();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void showRoom();
    struct RoomInfo
    {
        QString zone;
        QString floor;
    };
    QHash<qint64, RoomInfo> m_rooms;
};

#pragma once
#include "ui/EntryDialog.h"
#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "床位编辑": adds a bed or changes one. A new one for each use, shown modally
// by the bed list:
//   TFadd_bed d; d.start(EntryMode::Edit, bedId); d.exec();
class TFadd_bed : public TEntryDialog
{
    Q_OBJECT
public:
    explicit TFadd_bed(QWidget *parent = nullptr);

    // Sets the mode and the bed, and fills the fields ("空闲" for a new bed).
    void start(EntryMode mode, qint64 bedId = 0);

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

protected:
    StoreResult persist(const ColumnValues &values) override;

private:
    void showRoom();
    struct RoomInfo
    {
        QString zone;
        QString floor;
    };
    QHash<qint64, RoomInfo> m_rooms;
};

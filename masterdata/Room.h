#pragma once
#include "ui/FieldList.h"
#include "ui/ResultBar.h"
#include <QDialog>

class ListGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// "房间管理": the rooms of the home's buildings, kept in "dict_room". A dialog of
// the main menu, built once and shown modally each time.
class TFroom : public QDialog
{
    Q_OBJECT
public:
    explicit TFroom(QWidget *parent = nullptr);

    QLineEdit *e_code = nullptr;
    QComboBox *cb_roomtype = nullptr; // items carry the dictionary entry's id
    QComboBox *cb_zone = nullptr;     // items carry the building's id
    QComboBox *cb_floor = nullptr;
    QLineEdit *e_bedcnt = nullptr;
    QComboBox *cb_direction = nullptr;
    QComboBox *cb_state = nullptr;
    QPlainTextEdit *m_remark = nullptr;
    QPushButton *sb_add = nullptr;
    QPushButton *sb_modify = nullptr;
    QPushButton *sb_del = nullptr;
    QPushButton *sb_exit = nullptr;
    ListGrid *DBGridEh1 = nullptr;
    QMenu *pm_list = nullptr;

    int cur_room_id = 0; // the room last clicked; kept across openings
    QString statusText() const;
    const FieldList &fields() const { return m_fields; }

public slots:
    void fillLists();
    void fillFloors();
    void rowClicked(int row);
    void addRoom();
    void modifyRoom();
    void deleteRoom();
    void showResidents();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void setStatus(const QString &text);
    bool choicesMissing(); // type or building not chosen: says so and focuses it
    bool readRoom(ColumnValues *values); // the checked columns of the inputs
    ResultBar *m_result = nullptr;
    FieldList m_fields;
};

#pragma once
#include <QDialog>

class ListGrid;

// "房间老人信息" / "楼宇老人信息": the residents whose stored bed lies in one room
// or one building, of every state (a moved-out resident keeps the bed id).
class TFroom_elder : public QDialog
{
    Q_OBJECT
public:
    explicit TFroom_elder(QWidget *parent = nullptr);

    int scope_kind = 1; // 1 one room, 2 one building
    int scope_id = 0;   // the room's or the building's id

    ListGrid *DBGridEh1 = nullptr;

public slots:
    void load();

protected:
    void showEvent(QShowEvent *e) override;
};

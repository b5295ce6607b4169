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

    enum Scope { Room = 1, Building = 2 };
    int scope_kind = Room; // 1 one room, 2 one building
    int scope_id = 0;      // the room's or the building's id

    // Shows the residents of one room or building, modal; captioned
    // "楼宇老人信息" for a building. Nothing opens without an id.
    static void open(Scope scope, qint64 id, QWidget *parent);

    ListGrid *DBGridEh1 = nullptr;

public slots:
    void load();

protected:
    void showEvent(QShowEvent *e) override;
};

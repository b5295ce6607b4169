#pragma once
// "床位查询": finds a bed and hands it to the window that asked for it — the
// resident record choosing a bed for a new resident (caller_kind 1), or the
// bed change (caller_kind 2, through the bedChosen signal). Writes nothing.
#include <QMetaType>
#include <QString>
#include <QWidget>

class ListGrid;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class ArrowTitles;

// What the bed picker hands over for one bed.
struct BedChoice
{
    qint64 bedId = 0;
    QString zoneName, floor, roomCode, bedCode, state;
};

class TFquery_bed : public QWidget
{
    Q_OBJECT
public:
    explicit TFquery_bed(QWidget *parent = nullptr);

    int caller_kind = 0;     // 1 the resident record, 2 the bed change; anything else: "确定" does nothing
    qint64 cur_bed_id = 0;   // the row last clicked
    qint64 cur_room_id = 0;
    qint64 cur_zone_id = 0;

    QComboBox *cb_bed = nullptr;
    QComboBox *cb_room = nullptr;
    QComboBox *cb_bedtype = nullptr;
    QComboBox *cb_zone = nullptr;
    QLineEdit *e_floor = nullptr;
    QComboBox *cb_state = nullptr;
    QPushButton *sb_query = nullptr;
    QPushButton *sb_ok = nullptr;
    QPushButton *sb_close = nullptr;
    QPushButton *sb_refresh = nullptr;
    ListGrid *grid = nullptr;
    QMenu *popup = nullptr;

    static QString baseStatement(); // every bed of "v_bed"
    // The title a column shows, with its sort arrow.
    QString columnTitle(int column) const;

public slots:
    void query();             // "查询"
    bool confirm();           // "确定" and a double-click; true when a bed was handed over
    void refresh();           // "刷新": all beds again
    void rowClicked(int row);
    void roomResidents();     // "房间所住老人"
    void zoneResidents();     // "楼宇所住老人"

signals:
    void bedChosen(const BedChoice &bed);

protected:
    void showEvent(QShowEvent *e) override;

private:
    ArrowTitles *m_titles = nullptr;
    bool m_placed = false;
};

Q_DECLARE_METATYPE(BedChoice)

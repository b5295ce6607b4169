#include "Mansion.h"
#include "LayoutCommon.h"
#include "ui/EntryDialog.h"
#include "RoomElder.h"
#include "core/Database.h"
#include "core/DataBus.h"
#include "core/Messages.h"
#include "core/Text.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
enum Col { ColNo, ColName, ColFloors, ColRooms, ColDesc, ColId, ColCount };
}

TFmansion::TFmansion(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("楼宇管理"));
    resize(680, 480);

    e_name = new QLineEdit(this);
    e_floor = new QLineEdit(this);
    e_room = new QLineEdit(this);
    NumberKeys::install(e_floor);
    NumberKeys::install(e_room);
    m_desc = new QPlainTextEdit(this);
    m_desc->setFixedHeight(60);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("楼宇名称："), e_name);
    form->addRow(QStringLiteral("楼层数："), e_floor);
    form->addRow(QStringLiteral("房间数："), e_room);
    form->addRow(QStringLiteral("简介："), m_desc);

    sb_add = new QPushButton(QStringLiteral("增加"), this);
    sb_del = new QPushButton(QStringLiteral("删除"), this);
    sb_modify = new QPushButton(QStringLiteral("修改"), this);
    sb_exit = new QPushButton(QStringLiteral("退出"), this);
    for (QPushButton *b : {sb_add, sb_del, sb_modify, sb_exit})
        b->setAutoDefault(false);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {sb_add, sb_del, sb_modify, sb_exit})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addLayout(buttons);

    sg_list = new QTableWidget(0, ColCount, this);
    sg_list->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("楼层数"),
                                        QStringLiteral("房间数"), QStringLiteral("简介"), QStringLiteral("ID")});
    const int widths[] = {47, 120, 64, 64, 257, 55};
    for (int c = 0; c < ColCount; ++c)
        sg_list->setColumnWidth(c, widths[c]);
    sg_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg_list->setSelectionMode(QAbstractItemView::SingleSelection);
    sg_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg_list->verticalHeader()->hide();

    pm_list = attachButtonMenu(sg_list, {sb_add, sb_del, sb_modify});
    m_result = new ResultBar(this);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(sg_list, 1);
    lay->addWidget(m_result);

    connect(sb_add, &QPushButton::clicked, this, &TFmansion::addBuilding);
    connect(sb_del, &QPushButton::clicked, this, &TFmansion::deleteBuilding);
    connect(sb_modify, &QPushButton::clicked, this, &TFmansion::modifyBuilding);
    connect(sb_exit, &QPushButton::clicked, this, &QDialog::close);
    connect(sg_list, &QTableWidget::cellClicked, this, [this](int row, int) { selectRow(row); });
    // Moving to another row with the keys selects it too, so "删除" and "修改"
    // act on the row the operator sees highlighted.
    connect(sg_list, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row >= 0 && row != previous)
            selectRow(row);
    });
    connect(sg_list, &QTableWidget::cellDoubleClicked, this, [this](int, int) { showResidents(); });
}

QString TFmansion::statusText() const { return m_result->result(); }
void TFmansion::setStatus(const QString &text) { m_result->setResult(text); }

void TFmansion::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    reload();
}

void TFmansion::reload()
{
    m_row = -1;
    QSignalBlocker quiet(sg_list);
    sg_list->setCurrentCell(-1, -1);
    sg_list->clearSelection();
    const auto rows = DM.rows(QStringLiteral("select id,[name],[desc],floor_cnt,room_cnt from dict_zone"));
    sg_list->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const QSqlRecord &r = rows[i];
        const QString texts[ColCount] = {QString::number(i + 1),           r.value("name").toString(),
                                         r.value("floor_cnt").toString(), r.value("room_cnt").toString(),
                                         r.value("desc").toString(),      r.value("id").toString()};
        for (int c = 0; c < ColCount; ++c)
            sg_list->setItem(i, c, new QTableWidgetItem(texts[c]));
    }
}

void TFmansion::selectRow(int row)
{
    e_name->clear();
    e_floor->clear();
    e_room->clear();
    m_desc->clear();
    m_row = (row >= 0 && row < sg_list->rowCount()) ? row : -1;
    if (m_row < 0)
        return;
    {
        QSignalBlocker quiet(sg_list);
        sg_list->selectRow(m_row);
    }
    e_name->setText(sg_list->item(m_row, ColName)->text());
    e_floor->setText(sg_list->item(m_row, ColFloors)->text());
    e_room->setText(sg_list->item(m_row, ColRooms)->text());
    m_desc->setPlainText(sg_list->item(m_row, ColDesc)->text());
    cur_zone_id = sg_list->item(m_row, ColId)->text().toInt();
}

void TFmansion::addBuilding()
{
    const QString name = Text::trim(e_name->text());
    // Latin letters in a name match whatever their case, as the names were always compared.
    const int same = DM.scalar(QStringLiteral("select count(*) from dict_zone where [name]=:name collate nocase"),
                               {{":name", name}})
                         .toInt();
    if (same > 0) {
        Msg::info(QStringLiteral("名称重复请检查"), this);
        e_name->clear();
        e_name->setFocus();
        return;
    }
    if (name.isEmpty()) {
        setStatus(QStringLiteral("名称不能为空，请填写"));
        e_name->setFocus();
        return;
    }
    DM.insert(QStringLiteral("insert into dict_zone([name],`desc`,floor_cnt,room_cnt) values(:name,:desc,:floors,:rooms)"),
              {{":name", name},
               {":desc", Text::trim(m_desc->toPlainText())},
               {":floors", Layout::numberOrNull(e_floor->text())},
               {":rooms", Layout::numberOrNull(e_room->text())}});
    setStatus(QStringLiteral("添加成功"));
    reload();
    DataBus::notifyChanged(QStringLiteral("dict_zone"));
}

void TFmansion::deleteBuilding()
{
    if (m_row < 0) {
        setStatus(QStringLiteral("没选中项，不能删除"));
        return;
    }
    if (!Msg::ask(QStringLiteral("确定要删除此记录吗?"), this))
        return;
    const int zoneId = sg_list->item(m_row, ColId)->text().toInt();
    const bool hasRooms = DM.scalar(QStringLiteral("select id from dict_room where zone_id=:id limit 1"), {{":id", zoneId}}).isValid();
    if (!hasRooms) {
        DM.execute(QStringLiteral("delete from dict_zone where id=:id"), {{":id", zoneId}});
        setStatus(QStringLiteral("删除成功"));
        DataBus::notifyChanged(QStringLiteral("dict_zone"));
    } else {
        Msg::info(QStringLiteral("此楼宇有房间信息，请先删除房间资料?"), this);
    }
    reload();
}

void TFmansion::modifyBuilding()
{
    if (m_row < 0)
        return;
    const QString name = Text::trim(e_name->text());
    if (name.isEmpty()) {
        setStatus(QStringLiteral("名称不能为空，请输入"));
        e_name->setFocus();
        return;
    }
    const int zoneId = sg_list->item(m_row, ColId)->text().toInt();
    // No building may take a name another building already bears. Keeping its
    // own name is fine, even where older data gave another building the same
    // name: changing the floors must not force a rename.
    const QString stored = DM.scalar(QStringLiteral("select [name] from dict_zone where id=:id"), {{":id", zoneId}}).toString();
    const int others = DM.scalar(QStringLiteral("select count(*) from dict_zone where [name]=:name collate nocase and id<>:id"),
                                 {{":name", name}, {":id", zoneId}})
                           .toInt();
    if (others > 0 && name != stored) {
        Msg::info(QStringLiteral("名称重复请检查"), this);
        e_name->clear();
        e_name->setFocus();
        return;
    }
    const QString desc = Text::trim(m_desc->toPlainText());
    const QString floors = Text::trim(e_floor->text());
    const QString rooms = Text::trim(e_room->text());
    DM.execute(QStringLiteral("update dict_zone set [name]=:name,`desc`=:desc,floor_cnt=:floors,room_cnt=:rooms where id=:id"),
               {{":name", name},
                {":desc", desc},
                {":floors", Layout::numberOrNull(floors)},
                {":rooms", Layout::numberOrNull(rooms)},
                {":id", zoneId}});
    setStatus(QStringLiteral("修改成功"));
    sg_list->item(m_row, ColName)->setText(name);
    sg_list->item(m_row, ColFloors)->setText(floors);
    sg_list->item(m_row, ColRooms)->setText(rooms);
    sg_list->item(m_row, ColDesc)->setText(desc);
    DataBus::notifyChanged(QStringLiteral("dict_zone"));
}

void TFmansion::showResidents()
{
    if (cur_zone_id <= 0)
        return;
    TFroom_elder w(this);
    w.scope_kind = 2;
    w.scope_id = cur_zone_id;
    w.setWindowTitle(QStringLiteral("楼宇老人信息"));
    w.exec();
}

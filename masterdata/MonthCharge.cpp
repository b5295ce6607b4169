#include "MonthCharge.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Text.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <stdexcept>

QPointer<TFmonth_charge> Fmonth_charge;

namespace {
const QString kTable = QStringLiteral("fix_charge");

ListColumn fee(const char *field, const char16_t *title)
{
    return {.field = QString::fromLatin1(field), .title = QString::fromUtf16(title), .width = 80,
            .align = Qt::AlignRight | Qt::AlignVCenter};
}

// A fee text as a whole number for the total; anything else is refused before any row is written.
qint64 wholeNumber(const QString &text)
{
    bool ok = Text::isAllDigits(text) && text.size() <= 15;
    const qint64 v = ok ? text.toLongLong(&ok) : 0;
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' 不是有效的整数").arg(text).toStdString());
    return v;
}

void fillDictionary(QComboBox *box, const QString &code)
{
    for (const QSqlRecord &r :
         DM.rows(QStringLiteral("select id,name from dict_comm where cat_code=:code order by ordernum"), {{":code", code}}))
        box->addItem(r.value(1).toString(), r.value(0));
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}
}

TFmonth_charge::TFmonth_charge(QWidget *parent) : TListWindow(parent)
{
    setWindowTitle(QStringLiteral("月收费标准设置"));
    addTool(ListTool::Add);
    addTool(ListTool::Delete);
    addTool(ListTool::Modify);
    addTool(ListTool::Refresh);
    addToolDivider();
    addTool(ListTool::Print);
    addTool(ListTool::Export);
    addTool(ListTool::Preview);
    addToolDivider();
    addTool(ListTool::Close);
    // The popup menu reads 增加, 修改, 删除, 刷新 whatever the toolbar's order.
    QMenu *menu = gridMenu();
    menu->clear();
    for (ListTool t : {ListTool::Add, ListTool::Modify, ListTool::Delete, ListTool::Refresh})
        menu->addAction(toolAction(t));
    setStatusCaption(QStringLiteral("操作内容："));
    setExportName(QStringLiteral("月收费标准"));
    setDeleteStatement(QStringLiteral("delete from fix_charge where id=:id"));
    watchTable(kTable);

    grid()->setColumns({
        {.field = "id", .title = "id", .visible = false},
        {.field = "tend_level", .title = "护理级别", .width = 110, .footer = {FooterKind::Text, "合计："}},
        {.field = "room_type", .title = "房间类型", .width = 110, .footer = {FooterKind::Count}},
        fee("bed_fee", u"床位费"),
        fee("food_fee", u"伙食费"),
        fee("tend_fee", u"护理费"),
        fee("manage_fee", u"管理费"),
        fee("total_fee", u"合计"),
        {.field = "memo", .title = "说明", .width = 220, .sortable = false},
    });
    // The current id is always the id of the row the grid shows as current, so
    // "修改" changes the row the operator sees, and no row after a reload.
    connect(grid(), &ListGrid::currentRowChanged, this, [this](int row) {
        const QVariant id = row >= 0 ? grid()->value(row, QStringLiteral("id")) : QVariant();
        cur_id = id.isNull() ? 0 : id.toLongLong();
    });
    edit_mode = 0;
    cur_id = 0;
    Fmonth_charge = this;
    // The table opens when the window is shown (and each time it is shown again).
}

TFmonth_charge::~TFmonth_charge() = default;

void TFmonth_charge::reopen() { grid()->setStatement(QStringLiteral("select * from fix_charge")); }

void TFmonth_charge::showEvent(QShowEvent *e)
{
    TListWindow::showEvent(e);
    if (!e->spontaneous())
        reopen();
}

void TFmonth_charge::addRecord()
{
    edit_mode = 1;
    TFadd_monthcharge dlg(1, 0, this);
    dlg.exec();
}

void TFmonth_charge::modifyRecord()
{
    const int row = grid()->currentRow();
    if (cur_id <= 0 || row < 0) {
        Msg::info(QStringLiteral("没选中要修改的记录"), this);
        return;
    }
    edit_mode = 2;
    TFadd_monthcharge dlg(2, cur_id, this);
    auto text = [&](const char *field) { return Text::trim(grid()->value(row, QString::fromLatin1(field)).toString()); };
    dlg.edit1->setEditText(text("tend_level"));
    dlg.ComboBox1->setCurrentIndex(dlg.ComboBox1->findText(text("room_type")));
    dlg.ComboBox1->setEditText(text("room_type"));
    dlg.Edit2->setText(text("bed_fee"));
    dlg.Edit3->setText(text("food_fee"));
    dlg.Edit4->setText(text("tend_fee"));
    dlg.Edit5->setText(text("manage_fee"));
    dlg.Memo1->setPlainText(text("memo"));
    dlg.exec();
}

// ---------------------------------------------------------------------------

TFadd_monthcharge::TFadd_monthcharge(int mode, qint64 id, QWidget *parent) : TEntryDialog(parent), m_id(id)
{
    setWindowTitle(QStringLiteral("月费用编辑"));
    auto *form = new QFormLayout;
    edit1 = new QComboBox(this);
    ComboBox1 = new QComboBox(this);
    for (QComboBox *c : {edit1, ComboBox1}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    fillDictionary(edit1, QStringLiteral("carelevel"));
    fillDictionary(ComboBox1, QStringLiteral("roomcat"));
    form->addRow(QStringLiteral("护理级别"), edit1);
    form->addRow(QStringLiteral("房间类型"), ComboBox1);
    QLineEdit **fees[] = {&Edit2, &Edit3, &Edit4, &Edit5};
    const char16_t *labels[] = {u"床位费", u"伙食费", u"护理费", u"管理费"};
    for (int i = 0; i < 4; ++i) {
        *fees[i] = new QLineEdit(QStringLiteral("0"), this);
        NumberKeys::install(*fees[i], NumberKeys::Point);
        form->addRow(QString::fromUtf16(labels[i]), *fees[i]);
    }
    Memo1 = new QPlainTextEdit(this);
    Memo1->setFixedHeight(70);
    form->addRow(QStringLiteral("说明"), Memo1);

    bt_save = new QPushButton(QStringLiteral("保存"), this);
    bt_return = new QPushButton(QStringLiteral("返回"), this);
    layOut(form, bt_save, bt_return);
    connect(bt_save, &QPushButton::clicked, this, &TFadd_monthcharge::save);
    setMode(mode == 2 ? EntryMode::Edit : EntryMode::Add);
    setDialogFrame(this);
}

void TFadd_monthcharge::save()
{
    if (!requireText(edit1, QStringLiteral("请选择护理级别")))
        return;
    if (!requireText(ComboBox1, QStringLiteral("请选择房间类型")))
        return;
    const int i = ComboBox1->findText(ComboBox1->currentText());
    if (i >= 0)
        ComboBox1->setCurrentIndex(i);
    QStringList feeTexts;
    for (QLineEdit *e : {Edit2, Edit3, Edit4, Edit5}) {
        if (Text::trim(e->text()).isEmpty())
            e->setText(QStringLiteral("0"));
        feeTexts << Text::trim(e->text());
    }
    qint64 total = 0;
    for (const QString &t : feeTexts)
        total += wholeNumber(t);

    const SqlParams params{{":tend_level", fieldText(edit1)},    {":room_type", fieldText(ComboBox1)},
                           {":bed_fee", feeTexts[0]},            {":food_fee", feeTexts[1]},
                           {":tend_fee", feeTexts[2]},           {":manage_fee", feeTexts[3]},
                           {":total_fee", total},                {":memo", fieldText(Memo1)}};
    if (mode() == EntryMode::Add) {
        DM.insert(QStringLiteral("insert into fix_charge(tend_level,room_type,bed_fee,food_fee,tend_fee,manage_fee,"
                                 "total_fee,memo) values(:tend_level,:room_type,:bed_fee,:food_fee,:tend_fee,"
                                 ":manage_fee,:total_fee,:memo)"),
                  params);
    } else {
        SqlParams p = params;
        p.append({":id", m_id});
        DM.execute(QStringLiteral("update fix_charge set tend_level=:tend_level,room_type=:room_type,bed_fee=:bed_fee,"
                                  "food_fee=:food_fee,tend_fee=:tend_fee,manage_fee=:manage_fee,total_fee=:total_fee,"
                                  "memo=:memo where id=:id"),
                   p);
    }
    DataBus::notifyChanged(kTable);
    if (Fmonth_charge) {
        Fmonth_charge->setResult(QStringLiteral("操作成功"));
        Fmonth_charge->edit_mode = 0;
        Fmonth_charge->cur_id = 0;
    }
    accept();
}

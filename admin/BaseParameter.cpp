#include "BaseParameter.h"
#include "AdminShared.h"
#include "ParameterStore.h"
#include "ui/FieldList.h"
#include "ui/ListGrid.h"
#include "ui/EntryDialog.h"
#include "core/Messages.h"
#include "core/Text.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// The plain Yes/No question of this window: captioned "提示", without an icon.
bool askPlain(const QString &text, QWidget *parent)
{
    return Msg::show({QMessageBox::NoIcon, QStringLiteral("提示"), text, QMessageBox::Yes | QMessageBox::No}, parent)
        == QMessageBox::Yes;
}

// The list's statement: the upload password's value leaves the engine as one
// "*" per character, so no cell, print or export of the grid holds it in clear.
const QString kSelect = QStringLiteral(
    "select id,cat_id,name,remark,"
    "CASE WHEN cat_id=1 AND substr(name,1,1)='p' THEN replace(hex(zeroblob(length(value))),'00','*') ELSE value END as value,"
    "comment from dict_sysparam");
}

bool TFbaseparameter::isSecret(int catId, const QString &name) { return ParameterStore::isSecret(catId, name); }

TFbaseparameter::TFbaseparameter(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("基本参数管理"));

    auto *group = new QGroupBox(QStringLiteral("基本参数管理"), this);
    edit1 = new QLineEdit(group);
    edit2 = new QLineEdit(group);
    Memo1 = new QPlainTextEdit(group);
    Memo1->setFixedHeight(56);
    bt_add = new QPushButton(QStringLiteral("添加"), group);
    bt_delete = new QPushButton(QStringLiteral("删除"), group);
    bt_modify = new QPushButton(QStringLiteral("修改"), group);
    bt_exit = new QPushButton(QStringLiteral("退出"), group);
    // The window reads and checks the parameter's fields itself: the field list only lays them out.
    FieldList form;
    form.add({.widget = edit1, .label = "名称"})
        .add({.widget = edit2, .label = "值"})
        .add({.widget = Memo1, .label = "说明", .wide = true});
    QGridLayout *g = form.form(group, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {bt_add, bt_delete, bt_modify, bt_exit})
        buttons->addWidget(b);
    g->addLayout(buttons, g->rowCount(), 0, 1, g->columnCount());
    group->setLayout(g);

    q_parameters = new ListGrid(this);
    q_parameters->setObjectName(QStringLiteral("q_parameters"));
    ListColumn id = listColumn("id", u"id", 40, false);
    id.visible = false;
    ListColumn cat = listColumn("cat_id", u"cat_id", 40, false);
    cat.visible = false;
    // Wide enough for the service's address and the longest explanation shipped.
    q_parameters->setColumns({id, cat, listColumn("remark", u"名称", 130), listColumn("value", u"值", 300),
                              listColumn("comment", u"说明", 640)});

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(group);
    lay->addWidget(q_parameters, 1);
    Admin::noDefaultButtons(this);
    // Centred once its final size is known.
    setDialogFrame(this, QSize(1120, 560));

    // A row chosen by the mouse or the keys fills the fields.
    // With no row chosen, "修改" and "删除" have nothing to act on.
    connect(q_parameters, &ListGrid::rowChosen, this, [this](int row) {
        if (row >= 0)
            rowClicked(row);
        else
            m_id = 0;
    });
    // A title click runs the list again in its new order: the current row stays chosen.
    // A click on the chosen row shows it again as stored, dropping unsaved edits.
    connect(q_parameters, &ListGrid::rowClicked, this, [this](int row) {
        if (q_parameters->currentRow() == row)
            rowClicked(row);
    });
    connect(q_parameters, &ListGrid::loaded, this, &TFbaseparameter::chooseCurrentRow);
    connect(bt_add, &QPushButton::clicked, this, &TFbaseparameter::addParameter);
    connect(bt_delete, &QPushButton::clicked, this, &TFbaseparameter::deleteParameter);
    connect(bt_modify, &QPushButton::clicked, this, &TFbaseparameter::modifyParameter);
    connect(bt_exit, &QPushButton::clicked, this, &QDialog::close);
    reload();
}

int TFbaseparameter::rowOfId(int id) const
{
    for (int r = 0; r < q_parameters->rowCount(); ++r)
        if (q_parameters->value(r, QStringLiteral("id")).toInt() == id)
            return r;
    return -1;
}

void TFbaseparameter::reload()
{
    const QSignalBlocker block(q_parameters);
    q_parameters->setStatement(kSelect);
    chooseCurrentRow();
}

void TFbaseparameter::chooseCurrentRow()
{
    const QSignalBlocker block(q_parameters);
    const int row = rowOfId(m_id);
    q_parameters->setCurrentRow(row);
    // A row no longer listed is not what "修改" or "删除" may act on.
    if (row < 0)
        m_id = 0;
}

void TFbaseparameter::rowClicked(int row)
{
    if (row < 0 || row >= q_parameters->rowCount())
        return;
    // The fields read the row from the table: the grid never holds the secret in clear.
    const auto p = ParameterStore::load(q_parameters->value(row, QStringLiteral("id")).toInt());
    if (!p)
        return;
    m_id = p->id;
    m_catId = p->catId;
    m_name = p->name;
    m_remark = p->remark;
    // Empty the value before switching its echo, so a secret is never drawn in clear.
    edit2->clear();
    edit2->setEchoMode(isSecret(m_catId, p->name) ? QLineEdit::Password : QLineEdit::Normal);
    edit1->setText(m_remark);
    edit2->setText(p->value);
    Memo1->setPlainText(p->comment);
}

void TFbaseparameter::addParameter()
{
    const QString name = Text::trim(edit1->text());
    const QString value = Text::trim(edit2->text());
    if (name.isEmpty() || value.isEmpty()) {
        Msg::info(QStringLiteral("信息不完整!"), this);
        return;
    }
    if (ParameterStore::remarkTaken(name)) {
        Msg::info(QStringLiteral("已有的参数!"), this);
        return;
    }
    const QString comment = Text::trim(Memo1->toPlainText());
    if (comment.isEmpty() && !askPlain(QStringLiteral("确定不需要参数说明吗?!"), this))
        return;
    ParameterStore::add(name, value, comment, edit1->text());
    reload();
}

void TFbaseparameter::deleteParameter()
{
    if (m_id == 0) {
        Msg::info(QStringLiteral("请先选择参数"), this);
        return;
    }
    if (m_catId < 2) {
        Msg::info(QStringLiteral("无法删除参数，系统需要这个参数!"), this);
        return;
    }
    if (!askPlain(QStringLiteral("确定要删除这个参数吗?"), this))
        return;
    if (ParameterStore::remove(m_id, m_remark).isGone())
        Msg::info(QStringLiteral("该参数已不存在，请刷新后重试"), this);
    m_id = 0;
    m_catId = 0;
    m_name.clear();
    m_remark.clear();
    edit1->clear();
    edit2->clear();
    edit2->setEchoMode(QLineEdit::Normal);
    Memo1->clear();
    reload();
}

void TFbaseparameter::modifyParameter()
{
    // A change needs a row: without one nothing is changed, and nothing logged.
    if (m_id == 0) {
        Msg::info(QStringLiteral("请先选择参数"), this);
        return;
    }
    if (Text::trim(edit1->text()).isEmpty() || Text::trim(edit2->text()).isEmpty()) {
        Msg::info(QStringLiteral("信息不完整!"), this);
        return;
    }
    if (Text::trim(edit1->text()) != m_remark)
        Msg::info(QStringLiteral("名字无法修改!"), this);
    // A value its readers take as a whole number is checked whole, however it
    // got into the field (typed or pasted).
    if (ParameterStore::holdsWholeNumber(m_catId, m_name)) {
        FieldList number;
        number.add({edit2, QStringLiteral("value"), FieldKind::Int, QStringLiteral("值")});
        ColumnValues checked;
        if (!number.read(&checked))
            return;
    }
    if (Text::trim(Memo1->toPlainText()).isEmpty() && !askPlain(QStringLiteral("确定不需要参数说明吗?!"), this))
        return;
    if (ParameterStore::modify(m_id, edit2->text(), Memo1->toPlainText(), m_remark).isGone())
        Msg::info(QStringLiteral("该参数已不存在，请刷新后重试"), this);
    reload();
}

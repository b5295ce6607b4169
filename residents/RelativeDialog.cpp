/*
 * Lets the operator edit one relative in a form and passes the result on through the rowConfirmed
 * signal. setRow fills the fields and keeps the row's id, and row reads both back. confirm and
 * reject are the two places that emit, and m_handedOver keeps a row given out on closing from
 * going out again in a later reject.
 */
#include "RelativeDialog.h"
#include "calendar/IdNumber.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "ui/Combos.h"
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

TFrelation_add::TFrelation_add(int mode, QWidget *parent) : TEntryForm(parent), edit_mode(mode)
{
    setWindowTitle(QStringLiteral("亲属编辑"));
    DBEdit1 = new QLineEdit(this);
    DBComboBox1 = new QComboBox(this);
    DBComboBox1->addItems({QStringLiteral("男"), QStringLiteral("女")});
    // Adding items to an empty combo box selects the first one, so without this a new relative
    // would start as "男".
    DBComboBox1->setCurrentIndex(-1);
    DBComboBox2 = new QComboBox(this);
    DBComboBox2->setEditable(true);
    Combos::fillFromDictionary(DBComboBox2, QStringLiteral("relation"), false);
    DBComboBox2->setEditText(QString());
    DBEdit2 = new QLineEdit(this);
    DBEdit3 = new QLineEdit(this);
    DBEdit4 = new QLineEdit(this);
    DBEdit5 = new QLineEdit(this);
    DBEdit6 = new QLineEdit(this);
    DBEdit2->installEventFilter(this);

    // Room for an 18-digit ID number and for a unit or an address written out
    // in full (some twenty characters); the other fields take the same width.
    const QFontMetrics fm(DBEdit5->font());
    // Twenty-two full-width characters plus 12 pixels: in a font where one takes 14 pixels that is
    // 22 * 14 + 12 = 320.
    DBEdit5->setMinimumWidth(fm.horizontalAdvance(QString(22, QChar(0x56FD))) + 12);
    fields().setTable(QStringLiteral("elder_relation"));
    fields()
        .add({DBEdit1, "name", FieldKind::Text, QStringLiteral("姓名")})
        .add({DBComboBox1, "gender", FieldKind::Text, QStringLiteral("性别")})
        .add({DBComboBox2, "relation", FieldKind::Text, QStringLiteral("关系")})
        .add({DBEdit2, "id_code", FieldKind::Text, QStringLiteral("身份证号")})
        .add({DBEdit3, "telephone", FieldKind::Text, QStringLiteral("联系电话")})
        .add({DBEdit4, "workunit", FieldKind::Text, QStringLiteral("工作单位")})
        .add({DBEdit5, "addr", FieldKind::Text, QStringLiteral("住址")})
        .add({DBEdit6, "remark", FieldKind::Text, QStringLiteral("备注")});
    sb_save = new QPushButton(QStringLiteral("确定"), this);
    sb_abort = new QPushButton(QStringLiteral("取消"), this);
    layOutWithButtons(this, fields().form(this), sb_save, sb_abort);
    // Drops any connection from this button to the dialog that the layout helper made, so a click
    // runs abort alone.
    disconnect(sb_abort, nullptr, this, nullptr);
    connect(sb_save, &QPushButton::clicked, this, &TFrelation_add::confirm);
    connect(sb_abort, &QPushButton::clicked, this, &TFrelation_add::abort);

    setDialogFrame(this);
}

void TFrelation_add::setRow(const RelativeRow &r)
{
    m_rowId = r.id;
    DBEdit1->setText(r.name);
    // findText gives -1 for a text outside the two choices, which leaves the box blank; the
    // relation below takes any text.
    DBComboBox1->setCurrentIndex(DBComboBox1->findText(r.gender));
    DBComboBox2->setEditText(r.relation);
    DBEdit2->setText(r.idCode);
    DBEdit3->setText(r.telephone);
    DBEdit4->setText(r.workunit);
    DBEdit5->setText(r.addr);
    DBEdit6->setText(r.remark);
}

RelativeRow TFrelation_add::row()
{
    RelativeRow r;
    r.id = m_rowId;
    auto text = [this](const QString &c) { return fields().value(c).toString(); };
    r.name = text(QStringLiteral("name"));
    r.gender = text(QStringLiteral("gender"));
    r.relation = text(QStringLiteral("relation"));
    r.idCode = text(QStringLiteral("id_code"));
    r.telephone = text(QStringLiteral("telephone"));
    r.workunit = text(QStringLiteral("workunit"));
    r.addr = text(QStringLiteral("addr"));
    r.remark = text(QStringLiteral("remark"));
    return r;
}

void TFrelation_add::confirm()
{
    const RelativeRow r = row();
    // A row that came with an id, say 7, is sent even when its fields were emptied; a blank row
    // with id 0 isn't.
    if (!r.isEmpty() || r.id > 0)
        emit rowConfirmed(r);
    // m_handedOver stays false here, so text typed for the next relative still goes out on cancel.
    // The id returns to 0, or the next row would carry the id of the one before.
    if (edit_mode == 1) {
        // The next relative starts on an empty form.
        m_rowId = 0;
        fields().clear();
        DBComboBox1->setCurrentIndex(-1);
        DBEdit1->setFocus();
        return;
    }
    m_handedOver = true;
    accept();
}

void TFrelation_add::abort() { reject(); }

void TFrelation_add::reject()
{
    // What was typed stays as the row, as with the bound fields it came from.
    if (!m_handedOver) {
        m_handedOver = true;
        const RelativeRow r = row();
        if (!r.isEmpty() || r.id > 0)
            emit rowConfirmed(r);
    }
    TEntryForm::reject();
}

// Only informs: the number stays as typed, and confirm doesn't test it.
void TFrelation_add::identLeft()
{
    TIDNumInfo info;
    if (!ParseIdNumber(Text::trim(DBEdit2->text()), info))
        Msg::info(QStringLiteral("输入的身份证号不正确"), this);
}

bool TFrelation_add::eventFilter(QObject *o, QEvent *e)
{
    if (o == DBEdit2 && e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(e)->reason();
        // Switching to another window or opening a context menu also takes the focus, though the
        // operator hasn't left the field. The visibility test keeps the message from appearing
        // over a dialog that is closing.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible())
            identLeft();
    }
    return TEntryForm::eventFilter(o, e);
}

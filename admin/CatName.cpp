/*
 * Edits one dict_comm row in a form. The constructor declares which widget holds which column,
 * then sets the mode and record id before loadRecord runs. On saving, persist receives the column
 * values and picks the insert or the update in DictionaryStore.
 */
#include "CatName.h"
#include "AdminShared.h"
#include "DictionaryStore.h"
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TFcatname::TFcatname(Mode mode, int catId, const QString &catCode, int itemId, QWidget *parent)
    : TEntryDialog(parent), m_catId(catId), m_catCode(catCode)
{
    setWindowTitle(QStringLiteral("项目编辑"));
    Edit1 = new QLineEdit(this);
    Ememo = new QPlainTextEdit(this);
    Ememo->setFixedHeight(70);
    fields().setTable(QStringLiteral("dict_comm"));
    fields()
        .add({.widget = Edit1, .column = "name", .kind = FieldKind::Text, .label = QStringLiteral("名称"),
              .required = mode == Mode::Add ? QStringLiteral("添加名称不能为空") : QStringLiteral("名称不能为空"),
              .caption = QStringLiteral("名称：")})
        .add({.widget = Ememo, .column = "memo", .kind = FieldKind::Text, .label = QStringLiteral("备注"),
              .caption = QStringLiteral("备注：")});
    layOut(bt_ok = new QPushButton(QStringLiteral("确定"), this), bt_cancel = new QPushButton(QStringLiteral("取消"), this));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // A fixed single border, centred on the desktop.
    setDialogFrame(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    setMode(mode);
    // Adding starts from record id 0, so an itemId passed along with Mode::Add has no effect.
    setRecordId(mode == Mode::Add ? 0 : itemId);
    loadRecord();

    connect(Edit1, &QLineEdit::returnPressed, Ememo, qOverload<>(&QWidget::setFocus));
    // Enter in the memo goes through the button's click, so keyboard and mouse confirm take the
    // same path.
    Admin::onEnter(Ememo, [this] { bt_ok->click(); });
}

StoreResult TFcatname::persist(const ColumnValues &values)
{
    // Values are matched by column name, so their order does not matter; a column that is absent
    // leaves its text empty.
    QString name, memo;
    for (const auto &[column, value] : values) {
        if (column == QLatin1String("name"))
            name = value.toString();
        else if (column == QLatin1String("memo"))
            memo = value.toString();
    }
    // Category id and code go in only with the insert; an update leaves the item in its category.
    if (mode() == Mode::Add)
        return DictionaryStore::addItem(m_catId, m_catCode, name, memo);
    return DictionaryStore::updateItem(recordId(), name, memo);
}

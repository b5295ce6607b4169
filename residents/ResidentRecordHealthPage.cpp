// "健康档案", the record's second page: the body, the illness list and the
// other health notes.
#include "ResidentRecord.h"
#include "ResidentRecordForm.h"
#include "codes/ResidentTypes.h"
#include "ui/EntryDialog.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace RecordForm;

// Stacks three group boxes: the body grid, the illness checkboxes and the free notes. Only the
// notes box is added with a stretch of 1, so it takes the spare height when the window grows.
void TFelder::buildHealthPage(QWidget *page)
{
    auto *lay = new QVBoxLayout(page);
    auto *box = new QGroupBox(QStringLiteral("基本体格"), page);
    auto *g = new QGridLayout(box);
    e_height = new QLineEdit(box);
    NumberKeys::install(e_height, NumberKeys::Point);
    e_weight = new QLineEdit(box);
    NumberKeys::install(e_weight, NumberKeys::Point);
    // These combos get no initial text, so combo() finds index -1 and clears the edit line. The
    // field opens blank, and an answer nobody gave does not show up as the first item, here "A".
    // Being editable, they also accept text outside the list.
    cb_blood = combo(box, {"A", "B", "AB", "O", QStringLiteral("其他")}, true);
    cb_press = combo(box, {QStringLiteral("正常"), QStringLiteral("偏高"), QStringLiteral("偏低")}, true);
    cb_eye = combo(box,
                   {QStringLiteral("正常"), QStringLiteral("近视"), QStringLiteral("远视"), QStringLiteral("轻度近视"),
                    QStringLiteral("轻度远视"), QStringLiteral("高度近视"), QStringLiteral("高度远视"), QStringLiteral("视盲")},
                   true);
    cb_memory = combo(box, {QStringLiteral("好"), QStringLiteral("一般"), QStringLiteral("差"), QStringLiteral("较差"),
                            QStringLiteral("很差")},
                      true);
    cb_ear = combo(box, {QStringLiteral("好"), QStringLiteral("一般"), QStringLiteral("差"), QStringLiteral("较差"),
                         QStringLiteral("很差"), QStringLiteral("完全聋")},
                   true);
    cb_sanity = combo(box, {QStringLiteral("清醒"), QStringLiteral("偶尔清醒"), QStringLiteral("不清醒")}, true);
    e_pulse = new QLineEdit(box);
    NumberKeys::install(e_pulse);
    cb_relive = combo(box, {QStringLiteral("正常"), QStringLiteral("失禁"), QStringLiteral("其他")}, true);
    e_sensitive = new QLineEdit(box);
    e_drug = new QLineEdit(box);
    // put() turns each logical column into a label and a field column: column 2 lands in grid
    // columns 4 and 5.
    put(g, 0, 0, QStringLiteral("身高(厘米)"), e_height);
    put(g, 0, 1, QStringLiteral("体     重(公斤)"), e_weight);
    put(g, 0, 2, QStringLiteral("血型"), cb_blood);
    put(g, 1, 0, QStringLiteral("血压"), cb_press);
    put(g, 1, 1, QStringLiteral("视力"), cb_eye);
    put(g, 1, 2, QStringLiteral("记忆力"), cb_memory);
    put(g, 2, 0, QStringLiteral("听力"), cb_ear);
    put(g, 2, 1, QStringLiteral("神智"), cb_sanity);
    put(g, 2, 2, QStringLiteral("脉搏(次/分)"), e_pulse);
    put(g, 3, 0, QStringLiteral("大小便"), cb_relive);
    put(g, 3, 1, QStringLiteral("药物过敏史"), e_sensitive);
    put(g, 3, 2, QStringLiteral("常服药名"), e_drug);
    lay->addWidget(box);

    auto *gb_ill = new QGroupBox(QStringLiteral("病史"), page);
    auto *il = new QGridLayout(gb_ill);
    // The order of ill_boxes is what gives currentIllFlags() its positions, so boxes must be
    // appended in index order and the page built once per window. Five go in a row: i = 7 lands in
    // row 1, column 2.
    for (int i = 0; i < Illness::Count; ++i) {
        auto *c = new QCheckBox(Illness::names().at(i), gb_ill);
        ill_boxes << c;
        il->addWidget(c, i / 5, i % 5);
    }
    lay->addWidget(gb_ill);

    auto *elseBox = new QGroupBox(QStringLiteral("其他健康情况"), page);
    auto *e = new QVBoxLayout(elseBox);
    else_health = new QPlainTextEdit(elseBox);
    e->addWidget(else_health);
    lay->addWidget(elseBox, 1);
}

// Builds one character per checkbox, in the order of ill_boxes: with only the first and third
// ticked the string starts with "101". Reordering Illness::names() would change which illness a
// position stands for. Before the page is built the result is empty.
QString TFelder::currentIllFlags() const
{
    QString f;
    for (QCheckBox *c : ill_boxes)
        f += c->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return f;
}

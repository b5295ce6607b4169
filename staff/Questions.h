#pragma once
// "问卷问题管理": the questions of one questionnaire, with the dialogs that
// add ("添加新问题") and change ("问题编辑") one question.
#include "QuestionnaireStore.h"
#include <QDialog>

class ListGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class TFaddq : public QDialog
{
    Q_OBJECT
public:
    TFaddq(qint64 titleId, const QString &title, QWidget *parent = nullptr);

    QLabel *lb_title = nullptr;
    ListGrid *grid = nullptr;
    QPushButton *sb_add = nullptr;    // 增加
    QPushButton *sb_delete = nullptr; // 删除
    QPushButton *sb_modify = nullptr; // 修改
    QPushButton *sb_close = nullptr;  // 关闭
    QMenu *popup = nullptr;

    qint64 currentId() const;

public slots:
    void addQuestion();
    void deleteQuestion();
    void modifyQuestion();

private:
    qint64 m_titleId;
    QString m_title;
};

// The fields both question dialogs share, and their checks.
class TQuestionForm : public QDialog
{
    Q_OBJECT
public:
    QLabel *lb_heading = nullptr;
    QLineEdit *e_name = nullptr;         // 问题名称
    QPlainTextEdit *m_script = nullptr;  // 话述脚本
    QComboBox *cb_use = nullptr;         // 是否禁用: 禁用 启用
    QComboBox *cb_style = nullptr;       // 问题样式: 文本框 单选框 多选框
    QPlainTextEdit *m_options = nullptr; // 式样内容, one option a line
    QPushButton *sb_ok = nullptr;
    QPushButton *sb_cancel = nullptr;

    // The question as the fields hold it.
    QuestionnaireStore::Question question() const;

protected:
    TQuestionForm(const QString &caption, const QString &note, const QString &confirm, QWidget *parent);
    // The three checks in order; `inBox` shows them in boxes captioned "提示"
    // with `mark` ending each text, otherwise as plain messages.
    bool checks(bool inBox, const QString &mark);
};

class TFnewquestion : public TQuestionForm
{
    Q_OBJECT
public:
    TFnewquestion(qint64 titleId, const QString &title, QWidget *parent = nullptr);

public slots:
    bool save();

private:
    qint64 m_titleId;
};

class TFeidtquestion : public TQuestionForm
{
    Q_OBJECT
public:
    explicit TFeidtquestion(QWidget *parent = nullptr);
    // Fills the fields from the question; false when it is gone.
    bool load(qint64 id);

public slots:
    bool save();

private:
    QuestionnaireStore::Question m_question;
};

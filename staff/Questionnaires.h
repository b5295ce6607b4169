#pragma once
// "满意度调查": the questionnaires, by caption, class and file:
//   "问卷调查管理" (the menu's modal window)  TFquestiontitle   Questionnaires.cpp
//   "添加问卷调查" / "编辑问卷标题"             TFaddtitle, TFedittitle
//   "问卷问题管理", "添加新问题", "问题编辑"    TFaddq, TFnewquestion, TFeidtquestion   Questions.cpp
//   "问题预览"                                TFviewquestion    QuestionPages.cpp
//   "答卷"                                    TFanswerquestion  QuestionnaireAnswer.cpp
//   "问卷统计", the answers of a question,
//   "结束问卷调查" and its report             TFcountquestion, TFcountdetail   QuestionnaireReport.cpp
// The tables and their rules: QuestionnaireStore.cpp.
#include <QDialog>

class ListGrid;
class QLineEdit;
class QMenu;
class QPushButton;

class TFquestiontitle : public QDialog
{
    Q_OBJECT
public:
    explicit TFquestiontitle(QWidget *parent = nullptr);

    ListGrid *grid = nullptr;
    QPushButton *sb_add = nullptr;     // 增加
    QPushButton *sb_delete = nullptr;  // 删除
    QPushButton *sb_modify = nullptr;  // 修改
    QPushButton *sb_preview = nullptr; // 预览
    QPushButton *sb_close = nullptr;   // 关闭
    QPushButton *sb_edit = nullptr;    // 编辑
    QPushButton *sb_count = nullptr;   // 统计
    QPushButton *sb_answer = nullptr;  // 答卷
    QMenu *popup = nullptr;

    // The questionnaire of the grid's current row; 0 without one.
    qint64 currentId() const;

public slots:
    void addTitle();
    void deleteTitle();
    void modifyTitle();
    void preview();
    void editQuestions();
    void count();
    void answer();
    void endSurvey();
    void reload();

protected:
    void showEvent(QShowEvent *e) override;
};

class TFaddtitle : public QDialog
{
    Q_OBJECT
public:
    explicit TFaddtitle(QWidget *parent = nullptr);
    QLineEdit *e_title = nullptr;  // 问卷标题
    QLineEdit *e_remark = nullptr; // 备注
    QPushButton *sb_ok = nullptr;
    QPushButton *sb_cancel = nullptr;

public slots:
    bool save();

protected:
    TFaddtitle(QWidget *parent, const QString &caption);
};

class TFedittitle : public TFaddtitle
{
    Q_OBJECT
public:
    explicit TFedittitle(QWidget *parent = nullptr);
    // Reads the questionnaire into the edits; false when it is gone.
    bool load(qint64 id);

public slots:
    bool saveChange();

private:
    qint64 m_id = 0;
};

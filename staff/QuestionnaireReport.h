#pragma once
// "问卷统计": how many sheets chose each option of the enabled choice
// questions and what share of the sheets that is; a click on a free-text
// question lists its answers in a window beside it (TFcountdetail).
// "结束问卷调查": the report of the same figures written to a text file, then
// the answers deleted and the count of sheets set back to 0 (SurveyEnd).
#include <QDialog>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

class TFcountdetail : public QWidget
{
    Q_OBJECT
public:
    explicit TFcountdetail(QWidget *parent = nullptr);
    QPlainTextEdit *memo = nullptr;
    // Lists the answers of a question under the caption.
    void showAnswers(qint64 questionId, const QString &caption);
};

class TFcountquestion : public QDialog
{
    Q_OBJECT
public:
    // Opens the counts of a questionnaire and waits until they close; refused
    // with a message while no sheet is counted.
    static void open(qint64 titleId, QWidget *parent = nullptr);

    TFcountquestion(qint64 titleId, QWidget *parent = nullptr);

    QScrollArea *area = nullptr;
    QLabel *lb_title = nullptr;
    QLabel *lb_times = nullptr; // 已统计问卷 n 份.
    // The answers window, kept from its first use on (shared by every opening).
    static TFcountdetail *detail();

public slots:
    // A click on a free-text question's label.
    void showAnswers(qint64 questionId, QLabel *label);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void done(int r) override;

private:
    void placeDetail();
    int m_times = 0;
};

namespace SurveyEnd {
// Ends the survey of a questionnaire: asks for the report's file, writes it,
// deletes the answers and sets the count back to 0. True when it ended.
bool run(qint64 titleId, QWidget *parent = nullptr);
}

#pragma once
// "老人生日提醒": the current residents whose birthday falls within the next
// days, by the solar or the lunar calendar as each resident keeps it. A kept
// dialog; the list is read anew each time it is shown.
#include "StatisticsStore.h"
#include <QDialog>

class ListGrid;
class QLabel;

class TFelder_birth : public QDialog
{
    Q_OBJECT
public:
    explicit TFelder_birth(QWidget *parent = nullptr);

    ListGrid *DBGridEh1 = nullptr;
    // What the list covers, and why it may leave residents out.
    QLabel *l_window = nullptr;

    BirthdayReads::LookAhead lookAhead() const { return m_lookAhead; }
    BirthdayReads::Window window() const { return m_window; }

public slots:
    // Reads the look-ahead and the residents again, from today.
    void reload();
    // A double click: the resident's record, for viewing only.
    void viewRow(int row);

protected:
    void showEvent(QShowEvent *e) override;

private:
    BirthdayReads::LookAhead m_lookAhead;
    BirthdayReads::Window m_window;
};

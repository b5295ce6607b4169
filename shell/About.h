#pragma once
#include <QDialog>

// "关于": what the program is and where its makers are found.
class TFabout : public QDialog
{
    Q_OBJECT
public:
    explicit TFabout(QWidget *parent = nullptr);
};

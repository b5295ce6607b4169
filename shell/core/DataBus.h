#pragma once
#include <QObject>
#include <QString>

// Tells every live window that a table's rows changed, so each list that
// shows them reloads, whichever window made the change.
class DataBus : public QObject
{
    Q_OBJECT
public:
    static DataBus &instance();
    static void notifyChanged(const QString &table) { emit instance().tableChanged(table); }

signals:
    void tableChanged(const QString &table);
};

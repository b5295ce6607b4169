#pragma once
#include <QObject>
#include <QString>

// Tells every live window that a table's rows changed, so each list that
// shows them reloads, whichever window made the change. A change reported
// inside a transaction is announced when it commits, and never when it rolls back.
class DataBus : public QObject
{
    Q_OBJECT
public:
    static DataBus &instance();
    static void notifyChanged(const QString &table);
    // Emits at once (the transaction calls it after its commit).
    static void announce(const QString &table) { emit instance().tableChanged(table); }

signals:
    void tableChanged(const QString &table);
};

#pragma once
#include <QObject>
#include <QString>

// Tells every live window that a table's rows changed, so each list that
// shows them reloads, whichever window made the change. Nobody announces a
// save by hand: the data module learns the changed tables from the connection
// and announces them after the commit, never after a rollback.
class DataBus : public QObject
{
    Q_OBJECT
public:
    static DataBus &instance();
    // Emits at once: the transaction after its commit, and a restore for
    // every table of the file it swapped in.
    static void announce(const QString &table) { emit instance().tableChanged(table); }

signals:
    void tableChanged(const QString &table);
};

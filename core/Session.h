#pragma once
#include <QString>

// The logged-in operator, set once by a successful login and read by every
// window that stamps a row with the operator or checks who is at the keyboard.
// No window reads another window for it.
struct Operator
{
    int id = 0;
    QString account;        // as typed at login, trimmed
    QString name;
    int roleId = 0;
    QString passwordDigest; // lower-case MD5Hex of the password typed at login
};

namespace Session {
// Starts the session of an operator who has just logged in.
void begin(const Operator &op);
// Ends it (the next login starts a new one; tests start afresh).
void end();
bool isActive();
const Operator &current(); // an empty operator (id 0) when nobody is logged in
int opId();
QString opName();
// After the operator's own password change succeeded.
void setPasswordDigest(const QString &digest);

// One row of the operator log for the logged-in operator. Runs inside the
// caller's transaction when there is one, so the log row and the save it
// reports are written together or not at all.
void log(const QString &menu, const QString &content);
}

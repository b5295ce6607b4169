/*
 * Keeps the logged-in operator in one shared copy that begin fills and end resets; log stamps its
 * rows from it, so it belongs between those two calls.
 */
#include "Session.h"
#include "OpLog.h"

namespace {
Operator g_op;
bool g_active = false;
}

namespace Session {
void begin(const Operator &op)
{
    g_op = op;
    g_active = true;
}

void end()
{
    g_op = Operator();
    g_active = false;
}

bool isActive() { return g_active; }
const Operator &current() { return g_op; }
int opId() { return g_op.id; }
QString opName() { return g_op.name; }
void setPasswordDigest(const QString &digest) { g_op.passwordDigest = digest; }

void log(const QString &menu, const QString &content) { WriteOpLog(g_op.id, g_op.name, menu, content); }
}

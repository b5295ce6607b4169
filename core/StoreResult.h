#pragma once
// What a store's write comes to, the one answer every store gives a window:
//
//   done     the write is committed; id() is the row written where there is one
//   gone     the row is no longer there (deleted elsewhere): nothing changed
//   refused  a rule of the store says no: nothing changed; message() says why
//            in the operator's words, field() names the column it concerns
//            (empty when it concerns none), so an entry dialog can put the
//            focus there
//
//   StoreResult r = BuildingStore::removeRoom(id);
//   if (!r) { Msg::info(r.message()); return; }
//
// A failed statement is not an answer: it throws DbError as every statement does.
#include <QString>

class StoreResult
{
public:
    enum class Kind { Done, Gone, Refused };

    static StoreResult done(qint64 id = 0) { return StoreResult(Kind::Done, id, {}, {}); }
    static StoreResult gone() { return StoreResult(Kind::Gone, 0, {}, {}); }
    static StoreResult refused(const QString &message, const QString &field = QString())
    {
        return StoreResult(Kind::Refused, 0, message, field);
    }
    // A store's yes-or-gone: done when a write found its row, gone when it changed none.
    static StoreResult changed(int rows, qint64 id = 0) { return rows > 0 ? done(id) : gone(); }

    Kind kind() const { return m_kind; }
    bool isDone() const { return m_kind == Kind::Done; }
    bool isGone() const { return m_kind == Kind::Gone; }
    bool isRefused() const { return m_kind == Kind::Refused; }
    explicit operator bool() const { return isDone(); }

    qint64 id() const { return m_id; }
    // Refused: the store's message. Gone: the standard text (goneText()). Done: empty.
    QString message() const { return m_kind == Kind::Gone ? goneText() : m_message; }
    QString field() const { return m_field; }

    static QString goneText() { return QStringLiteral("该记录已不存在，请刷新后重试"); }

private:
    StoreResult(Kind kind, qint64 id, const QString &message, const QString &field)
        : m_kind(kind), m_id(id), m_message(message), m_field(field) {}
    Kind m_kind;
    qint64 m_id;
    QString m_message;
    QString m_field;
};

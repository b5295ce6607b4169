#pragma once

#include <QString>
#include <stdexcept>

namespace qvprint {

// Every failure of the library's core reaches its caller as this one error
// type, carrying the text to show the user.
class TPrintError : public std::runtime_error {
public:
    explicit TPrintError(const QString &text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &Text() const { return m_text; }

private:
    QString m_text;
};

} // namespace qvprint

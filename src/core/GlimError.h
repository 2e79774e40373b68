#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the program. It carries the message the user sees in the
// error box; every handler entry point catches it (see shell/Guard.h).
class GlimError : public std::runtime_error {
public:
    explicit GlimError(const QString &message);
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

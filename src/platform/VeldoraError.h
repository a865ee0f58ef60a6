#pragma once

#include <QString>

#include <stdexcept>

// The one error type of the program: a failed file, store or platform operation throws it
// with the message the user is shown. Commands let it pass; the application object shows it.
class VeldoraError : public std::runtime_error
{
public:
    explicit VeldoraError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) { }

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

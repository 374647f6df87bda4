#pragma once

#include <QString>

#include <exception>
#include <string>

// An error that ends a command and is shown to the user in an error box. The
// explanation, where there is one, says in plain Polish why it happened: the
// box's second line, and all that the command line prints.
class AppError : public std::exception {
public:
    explicit AppError(QString message, QString explanation = {})
        : m_message(std::move(message)), m_explanation(std::move(explanation)), m_utf8(m_message.toStdString())
    {
    }
    const QString& message() const { return m_message; }
    const QString& explanation() const { return m_explanation; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    QString m_explanation;
    std::string m_utf8;
};

// The text of the error box: the message, followed by a full stop when its last
// character sorts after ".".
inline QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

// What a reader needs to know of an error in one line: its explanation, or
// else its message as the error box shows it.
inline QString ErrorReason(const AppError& error)
{
    return error.explanation().isEmpty() ? ErrorBoxText(error.message()) : error.explanation();
}

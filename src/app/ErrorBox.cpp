/*
 * Builds the program's message boxes, each captioned "Varnel" with one OK button and run through
 * RunMessageBox; both other error forms pass on to the one that takes advice.
 */
#include "ErrorBox.h"

#include "AppError.h"
#include "MessageBoxRun.h"

void ShowErrorBox(QWidget* parent, const QString& message)
{
    ShowErrorBox(parent, message, QString());
}

void ShowErrorBox(QWidget* parent, const QString& message, const QString& advice)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Varnel"), ErrorBoxText(message), QMessageBox::Ok, parent);
    // An empty advice leaves the box without informative text, so no blank second line shows.
    if (!advice.isEmpty())
        box.setInformativeText(advice);
    RunMessageBox(box);
}

void ShowErrorBox(QWidget* parent, const AppError& error)
{
    ShowErrorBox(parent, error.message(), error.explanation());
}

void ShowNoticeBox(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, QStringLiteral("Varnel"), text, QMessageBox::Ok, parent);
    RunMessageBox(box);
}

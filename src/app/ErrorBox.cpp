#include "ErrorBox.h"

#include "AppError.h"

#include <QMessageBox>

void ShowErrorBox(QWidget* parent, const QString& message)
{
    QMessageBox::critical(parent, QStringLiteral("Varnel"), ErrorBoxText(message));
}

void ShowErrorBox(QWidget* parent, const QString& message, const QString& advice)
{
    if (advice.isEmpty()) {
        ShowErrorBox(parent, message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Varnel"), ErrorBoxText(message), QMessageBox::Ok, parent);
    box.setInformativeText(advice);
    box.exec();
}

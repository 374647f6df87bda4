#include "ErrorBox.h"

#include "AppError.h"

#include <QMessageBox>

void ShowErrorBox(QWidget* parent, const QString& message)
{
    QMessageBox::critical(parent, QStringLiteral("Varnel"), ErrorBoxText(message));
}

/*
 * Builds the box on the stack and leaves showing it to RunMessageBox.
 */
#include "Warning.h"

#include "MessageBoxRun.h"

#include <QMessageBox>

void ShowWarning(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Uwaga"), text, QMessageBox::Ok, parent);
    RunMessageBox(box);
}

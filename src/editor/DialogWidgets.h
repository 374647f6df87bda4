#pragma once

#include <QString>

#include <QPoint>

class QCheckBox;
class QDialog;
class QWidget;

// Builders for the controls of the two small event dialogs, placed at fixed
// positions as the dialogs lay them out.

// A check box at (left, top), sized to its caption.
QCheckBox* MakeDialogCheckBox(QWidget* parent, const QString& name, const QString& caption, int left, int top);

// The dialog's two closing buttons: "OK" (BitBtn1, the default, accepts) and
// "Anuluj" (BitBtn2, rejects) at their places, after `previous` in the tab order.
void AddOkAndCancel(QDialog* dialog, QWidget* previous, QPoint ok, QPoint cancel);

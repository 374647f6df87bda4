/*
 * Builds dialog controls at fixed places: check boxes sized to their caption, and an OK/Anuluj
 * pair wired to accept and reject and chained after a given widget.
 */
#include "DialogWidgets.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

QCheckBox* MakeDialogCheckBox(QWidget* parent, const QString& name, const QString& caption, int left, int top)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->move(left, top);
    // The box grows to fit its caption from the given top-left corner.
    box->adjustSize();
    return box;
}

void AddOkAndCancel(QDialog* dialog, QWidget* previous, QPoint ok, QPoint cancel)
{
    const auto make = [dialog](const QString& name, const QString& caption, QPoint at) {
        auto* button = new QPushButton(caption, dialog);
        button->setObjectName(name);
        // Both buttons share one fixed 89 × 25 size; only their positions differ.
        button->setGeometry(at.x(), at.y(), 89, 25);
        return button;
    };
    QPushButton* okButton = make(QStringLiteral("BitBtn1"), QStringLiteral("OK"), ok);
    QPushButton* cancelButton = make(QStringLiteral("BitBtn2"), QStringLiteral("Anuluj"), cancel);
    // As the default button, OK is the one Enter presses in the dialog.
    okButton->setDefault(true);
    // The tab order becomes previous, then OK, then Anuluj.
    QWidget::setTabOrder(previous, okButton);
    QWidget::setTabOrder(okButton, cancelButton);
    QObject::connect(okButton, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
}

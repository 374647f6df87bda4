#include "DialogWidgets.h"

#include <QCheckBox>
#include <QPushButton>

QCheckBox* MakeDialogCheckBox(QWidget* parent, const QString& name, const QString& caption, int left, int top)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->move(left, top);
    box->adjustSize();
    return box;
}

QPushButton* MakeDialogButton(QWidget* parent, const QString& name, const QString& caption, int left, int top)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(left, top, 89, 25);
    return button;
}

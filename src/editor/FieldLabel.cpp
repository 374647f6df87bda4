#include "FieldLabel.h"

#include <QLabel>

QLabel* PlaceLabel(QWidget* parent, const QString& text, int left, int top, int width, QWidget* control)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(left, top, width, label->sizeHint().height());
    if (control) {
        label->setBuddy(control);
        NameForAccess(control, text);
    }
    return label;
}

void NameForAccess(QWidget* control, const QString& name)
{
    control->setAccessibleName(name);
}

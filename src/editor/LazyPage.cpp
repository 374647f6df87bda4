#include "LazyPage.h"

LazyPage::LazyPage(SettingsModel& model, const QString& name, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(name);
}

void LazyPage::ensureBuilt()
{
    if (m_built)
        return;
    m_built = true;
    build();
    // Children made inside a page already shown are shown with it, unless hidden on purpose.
    if (!isVisible())
        return;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            child->show();
}

void LazyPage::showEvent(QShowEvent* event)
{
    ensureBuilt();
    QWidget::showEvent(event);
}

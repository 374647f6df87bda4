#include "LazyPage.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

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
    if (m_area) {
        // Put in once the controls are made, so that the area takes the size they need.
        m_area->setWidget(m_body);
        m_body->setAutoFillBackground(false);
    }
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

QWidget* LazyPage::body()
{
    if (m_body)
        return m_body;
    // No frame, no focus and no background of its own: while the controls
    // fit, nothing tells the area from the page.
    m_area = new QScrollArea(this);
    QScrollArea* area = m_area;
    area->setObjectName(objectName() + QStringLiteral("Area"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->viewport()->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(area);
    m_body = new QWidget(this);
    m_body->setObjectName(objectName() + QStringLiteral("Body"));
    ScrollToFocus(area);
    return m_body;
}

void ScrollToFocus(QScrollArea* area)
{
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (now && area->widget() && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });
}

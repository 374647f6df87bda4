#include "SettingsPages.h"

#include "BasicPage.h"
#include "EventSets.h"
#include "InputsPage.h"
#include "LazyPage.h"
#include "NotificationDialog.h"
#include "OutputsPage.h"
#include "PhonesPage.h"
#include "ReactionDialog.h"
#include "SettingBinders.h"
#include "SettingsCatalog.h"
#include "SettingsModel.h"
#include "SpecialInputsPage.h"

#include <QApplication>
#include <QTabBar>

#include <iterator>

SettingsPages::SettingsPages(SettingsModel& model, QWidget* parent)
    : QTabWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("PageControl2"));
    UseFocusTakingTabs();
    const auto openEvent = [this](const SettingEntry& entry) { OpenEventDialog(entry); };
    m_basic = new BasicPage(model);
    // The tabs are the catalog's sections, in its order.
    const QStringList& sections = SettingSections();
    QWidget* const tabs[] = {m_basic, new PhonesPage(model), new InputsPage(model, openEvent),
                             new SpecialInputsPage(model, openEvent), new OutputsPage(model, openEvent)};
    for (int i = 0; i < int(std::size(tabs)); ++i)
        addTab(tabs[i], sections.at(i));
    setCurrentIndex(0);
}

void SettingsPages::UseFocusTakingTabs()
{
    // When the page changes while the focus is on the page left, Qt moves the
    // focus into a field of the page shown, one the user never entered, and
    // leaving that field would run its check. So the tabs take the focus
    // first: on a click or the wheel, as a page control does, and on Ctrl+Tab
    // before the new page is shown (this handler is connected before the one
    // that shows the page).
    auto* tabs = new QTabBar(this);
    tabs->setObjectName(QStringLiteral("qt_tabwidget_tabbar"));
    tabs->setDrawBase(false);
    tabs->setFocusPolicy(Qt::WheelFocus);
    connect(tabs, &QTabBar::currentChanged, tabs, [this, tabs] {
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus != tabs && isAncestorOf(focus))
            tabs->setFocus(Qt::TabFocusReason);
    });
    setTabBar(tabs);
}

void SettingsPages::setDialogs(TFconfigNumberWeRe* reactionDialog, TFConfigWorkWeRe* notificationDialog)
{
    m_reactionDialog = reactionDialog;
    m_notificationDialog = notificationDialog;
}

void SettingsPages::Reveal(const SettingEntry& entry, std::uint8_t mask)
{
    for (int i = 0; i < count(); ++i) {
        if (tabText(i) != entry.section)
            continue;
        if (auto* page = qobject_cast<LazyPage*>(widget(i)))
            page->ensureBuilt();
        setCurrentIndex(i);
        if (QWidget* control = BoundControl(widget(i), entry, mask))
            control->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void SettingsPages::OpenEventDialog(const SettingEntry& entry)
{
    // The dialogs read the event's byte and the users from the model and
    // write the byte back through it.
    if (entry.eventOf.part == EventPart::Reaction && m_reactionDialog)
        m_reactionDialog->EditEvent(m_model, entry);
    else if (entry.eventOf.part == EventPart::Notification && m_notificationDialog)
        m_notificationDialog->EditEvent(m_model, entry);
}

#include "SettingsPages.h"

#include "BasicPage.h"
#include "EventButtonName.h"
#include "EventSets.h"
#include "InputsPage.h"
#include "NotificationDialog.h"
#include "OutputsPage.h"
#include "PhonesPage.h"
#include "ReactionDialog.h"
#include "SettingsCatalog.h"
#include "SpecialInputsPage.h"
#include "TextCodec.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <iterator>

namespace {
const QString InputsContainer = QStringLiteral("ScrollBox1");
const QString SpecialInputsContainer = QStringLiteral("TabSheet4");
const QString OutputsContainer = QStringLiteral("GroupBox11");

bool InContainer(const QWidget* button, const QString& container)
{
    const QWidget* parent = button->parentWidget();
    return parent && parent->objectName().compare(container, Qt::CaseInsensitive) == 0;
}

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}
}

SettingsPages::SettingsPages(TConfigRecord& config, QWidget* parent)
    : QTabWidget(parent), m_config(config)
{
    setObjectName(QStringLiteral("PageControl2"));
    UseFocusTakingTabs();
    m_basic = new BasicPage;
    m_phones = new PhonesPage;
    m_inputs = new InputsPage;
    m_specialInputs = new SpecialInputsPage;
    m_outputs = new OutputsPage;
    // The tabs are the catalog's sections, in its order.
    const QStringList& sections = SettingSections();
    QWidget* const tabs[] = {m_basic, m_phones, m_inputs, m_specialInputs, m_outputs};
    for (int i = 0; i < int(std::size(tabs)); ++i)
        addTab(tabs[i], sections.at(i));
    setCurrentIndex(0);
    ConnectDialogButtons();

    for (int n = 1; n <= 8; ++n)
        for (int m = 1; m <= 2; ++m)
            m_inputSmsText[n - 1][m - 1] = m_inputs->SmsTextEdit(n, m);
    for (int k = 1; k <= 6; ++k)
        for (int m = 1; m <= 2; ++m)
            m_specialSmsText[k - 1][m - 1] =
                k <= OutputsPage::OutputCount ? m_outputs->SmsTextEdit(k, m) : m_specialInputs->SmsTextEdit(k, m);
    // The output flags live on the outputs page; the basic page stores them too.
    m_basic->setOutputFlagBoxes({m_outputs->FlagBox(0), m_outputs->FlagBox(1), m_outputs->FlagBox(2), m_outputs->FlagBox(3)});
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

void SettingsPages::ConnectDialogButtons()
{
    // The family is told by the start of the name; the longer prefixes first.
    using Handler = void (SettingsPages::*)(QObject*);
    const std::pair<QString, Handler> families[] = {
        {QStringLiteral("BB_ConfigNumerSpecWe"), &SettingsPages::BB_ConfigNumerSpecWe1Re1Click},
        {QStringLiteral("BB_ConfigNumerWe"), &SettingsPages::BB_ConfigNumerWe1Re1Click},
        {QStringLiteral("BBConfigWorkSpecWe"), &SettingsPages::BBConfigWorkSpecWe1Re1Click},
        {QStringLiteral("BBConfigWorkWe"), &SettingsPages::BBConfigWorkWe1Re1Click},
    };
    const auto buttons = findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        for (const auto& [prefix, handler] : families) {
            if (button->objectName().startsWith(prefix, Qt::CaseInsensitive)) {
                connect(button, &QPushButton::clicked, this, [this, button, handler] { (this->*handler)(button); });
                break;
            }
        }
    }
}

void SettingsPages::setDialogs(TFconfigNumberWeRe* reactionDialog, TFConfigWorkWeRe* notificationDialog)
{
    m_reactionDialog = reactionDialog;
    m_notificationDialog = notificationDialog;
}

void SettingsPages::LoadPages(const TConfigRecord& config)
{
    LoadSmsTexts(config);
    LoadReactionTimes(config);
    LoadLockTimes(config);
    LoadUserPhones(config);
    LoadOutputs(config);
    LoadBasicSettings(config);
}

void SettingsPages::StorePages(TConfigRecord& config) const
{
    StoreSmsTexts(config);
    StoreReactionTimes(config);
    StoreLockTimes(config);
    StoreUserPhones(config);
    StoreOutputs(config);
    StoreBasicSettings(config);
}

void SettingsPages::LoadSmsTexts(const TConfigRecord& config)
{
    for (int n = 1; n <= 8; ++n)
        for (int m = 1; m <= 2; ++m)
            m_inputSmsText[n - 1][m - 1]->setText(CountedToText(config.InputSmsText[n - 1][m - 1]));
    for (int k = 1; k <= 6; ++k)
        for (int m = 1; m <= 2; ++m)
            m_specialSmsText[k - 1][m - 1]->setText(CountedToText(config.SpecialSmsText[k - 1][m - 1]));
}

void SettingsPages::StoreSmsTexts(TConfigRecord& config) const
{
    for (int n = 1; n <= 8; ++n)
        for (int m = 1; m <= 2; ++m)
            TextToCounted(m_inputSmsText[n - 1][m - 1]->text(), config.InputSmsText[n - 1][m - 1]);
    for (int k = 1; k <= 6; ++k)
        for (int m = 1; m <= 2; ++m)
            TextToCounted(m_specialSmsText[k - 1][m - 1]->text(), config.SpecialSmsText[k - 1][m - 1]);
}

void SettingsPages::LoadReactionTimes(const TConfigRecord& config) { m_inputs->LoadReactionTimes(config); }
void SettingsPages::StoreReactionTimes(TConfigRecord& config) const { m_inputs->StoreReactionTimes(config); }
void SettingsPages::LoadLockTimes(const TConfigRecord& config) { m_inputs->LoadLockTimes(config); }
void SettingsPages::StoreLockTimes(TConfigRecord& config) const { m_inputs->StoreLockTimes(config); }
void SettingsPages::LoadUserPhones(const TConfigRecord& config) { m_phones->LoadUserPhones(config); }
void SettingsPages::StoreUserPhones(TConfigRecord& config) const { m_phones->StoreUserPhones(config); }
void SettingsPages::LoadOutputs(const TConfigRecord& config) { m_outputs->LoadOutputs(config); }
void SettingsPages::StoreOutputs(TConfigRecord& config) const { m_outputs->StoreOutputs(config); }
void SettingsPages::LoadBasicSettings(const TConfigRecord& config) { m_basic->LoadBasicSettings(config); }
void SettingsPages::StoreBasicSettings(TConfigRecord& config) const { m_basic->StoreBasicSettings(config); }
void SettingsPages::LoadUserDirectory(const TUserDirectory& users) { m_phones->LoadUserDirectory(users); }
void SettingsPages::StoreUserDirectory(TUserDirectory& users) const { m_phones->StoreUserDirectory(users); }
bool SettingsPages::UsersNumbersValid() const { return m_phones->UsersNumbersValid(); }

void SettingsPages::RunOutputEnablingHandlers()
{
    m_outputs->ChBFlags_0Click();
    m_outputs->ChBFlags_2Click();
    m_outputs->ChBFlags_1Click();
    m_outputs->ChBFlags_3Click();
}

void SettingsPages::BB_ConfigNumerWe1Re1Click(QObject* sender)
{
    auto* button = qobject_cast<QWidget*>(sender);
    if (!button || !m_reactionDialog)
        return;
    const EventNumbers e = EventNumbersFromName(button->objectName(), InputReactionDigit);
    if (!InRange(e.source, 1, 8) || !InRange(e.reaction, 1, 2))
        return;
    if (InContainer(button, InputsContainer))
        m_reactionDialog->setWindowTitle(TFconfigNumberWeRe::InputCaption(e.source, e.reaction));
    m_reactionDialog->ShowOptionsFor(ReactionEventKind::Input);
    m_reactionDialog->EditReactionSet(InputReaction(m_config, e.source, e.reaction));
}

void SettingsPages::BB_ConfigNumerSpecWe1Re1Click(QObject* sender)
{
    auto* button = qobject_cast<QWidget*>(sender);
    if (!button || !m_reactionDialog)
        return;
    const EventNumbers e = EventNumbersFromName(button->objectName(), SpecialReactionDigit);
    // Only the tamper and the blocking input have reactions to edit.
    if ((e.source != TamperSource && e.source != BlockingSource) || !InRange(e.reaction, 1, 2))
        return;
    if (InContainer(button, SpecialInputsContainer))
        m_reactionDialog->setWindowTitle(TFconfigNumberWeRe::SpecialCaption(e.source, e.reaction));
    m_reactionDialog->ShowOptionsFor(e.source == BlockingSource ? ReactionEventKind::Blocking : ReactionEventKind::Tamper);
    m_reactionDialog->EditReactionSet(SpecialReaction(m_config, e.source, e.reaction));
}

void SettingsPages::BBConfigWorkWe1Re1Click(QObject* sender)
{
    auto* button = qobject_cast<QWidget*>(sender);
    if (!button || !m_notificationDialog)
        return;
    const EventNumbers e = EventNumbersFromName(button->objectName(), InputNotificationDigit);
    if (!InRange(e.source, 1, 8) || !InRange(e.reaction, 1, 2))
        return;
    std::uint8_t& set = InputNotification(m_config, e.source, e.reaction);
    m_notificationDialog->ShowClipColumn(true);
    m_notificationDialog->setWindowTitle(TFConfigWorkWeRe::InputCaption(e.source, e.reaction));
    m_notificationDialog->LoadNotificationSet(set);
    ShowUsersIn(m_notificationDialog);
    m_notificationDialog->EditNotificationSet(set);
}

void SettingsPages::BBConfigWorkSpecWe1Re1Click(QObject* sender)
{
    auto* button = qobject_cast<QWidget*>(sender);
    if (!button || !m_notificationDialog)
        return;
    const EventNumbers e = EventNumbersFromName(button->objectName(), SpecialNotificationDigit);
    const bool isOutput = e.source == Output1Source || e.source == Output2Source;
    const bool isInput = e.source == TamperSource || e.source == BlockingSource;
    // Sources 4 and 6 have no notifications to edit.
    if ((!isOutput && !isInput) || !InRange(e.reaction, 1, 2))
        return;
    const bool inOutputsGroup = InContainer(button, OutputsContainer);
    std::uint8_t& set = SpecialNotification(m_config, e.source, e.reaction);
    m_notificationDialog->ShowClipColumn(!inOutputsGroup);
    if ((isInput && InContainer(button, SpecialInputsContainer)) || (isOutput && inOutputsGroup))
        m_notificationDialog->setWindowTitle(TFConfigWorkWeRe::SpecialCaption(e.source, e.reaction));
    m_notificationDialog->LoadNotificationSet(set);
    ShowUsersIn(m_notificationDialog);
    m_notificationDialog->EditNotificationSet(set);
}

void SettingsPages::ShowUsersIn(TFConfigWorkWeRe* dialog) const
{
    // The names and numbers as they stand on the phone page now, saved or not.
    for (int u = 1; u <= PhonesPage::UserCount; ++u)
        dialog->ShowUser(u, m_phones->NameEdit(u)->text(), m_phones->NumberEdit(u)->text());
}

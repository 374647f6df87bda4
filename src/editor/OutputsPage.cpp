/*
 * Builds the outputs page on first need. build() places one group per output and a confirmation
 * group in the scrolling body, ties each control to its catalog setting and chains the tab order
 * across all of them. The code edits get a check when the focus leaves them, and the public
 * accessors call ensureBuilt first, so they return live controls even before the page was ever
 * shown.
 */
#include "OutputsPage.h"

#include "CatalogSetting.h"
#include "FocusExit.h"
#include "PageWidgets.h"
#include "SettingBinders.h"
#include "SettingRules.h"
#include "SpinEdit.h"
#include "TypingLimit.h"
#include "Warning.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>
#include <utility>

namespace {
// Example: OutputSetting(2, "off_time") looks up "outputs.2.off_time".
const SettingEntry& OutputSetting(int o, const QString& field)
{
    return EditedSetting(QStringLiteral("outputs.%1.").arg(o) + field);
}

QString EventKey(int m)
{
    // m of 1 maps to the "on." keys; any other value maps to "off.".
    return m == 1 ? QStringLiteral("on.") : QStringLiteral("off.");
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    // The label's text doubles as the buddy control's accessible name.
    buddy->setAccessibleName(text);
    return label;
}

QLineEdit* MakeCodeEdit(QWidget* parent, const SettingEntry& setting)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(setting.control);
    edit->setFixedWidth(41);
    LimitTyping(edit, setting.typingLimit);
    return edit;
}
}

OutputsPage::OutputsPage(SettingsModel& model, EventDialogOpener openEvent, QWidget* parent)
    : LazyPage(model, QStringLiteral("TabSheet5"), parent), m_openEvent(std::move(openEvent))
{
}

void OutputsPage::build()
{
    auto* grid = new QGridLayout(body());
    grid->setContentsMargins(40, 8, 8, 8);
    grid->addWidget(MakeOutputGroup(1), 0, 0);
    grid->addWidget(MakeOutputGroup(2), 0, 1);
    grid->addWidget(MakeConfirmationGroup(), 1, 0, 1, 2);
    // Stretching the empty third row and column keeps the groups packed in the top-left corner.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(2, 1);

    // Tab order: output 1's SMS flag, codes, timer flag and time, then the same for output 2, then
    // each confirmation button followed by its SMS text. m_flag's index order (SMS 1, SMS 2, timer
    // 1, timer 2) differs from this visiting order.
    QWidget* order[] = {m_flag[0], m_output[0].onCode, m_output[0].offCode, m_flag[2], m_output[0].offTime,
                        m_flag[1], m_output[1].onCode, m_output[1].offCode, m_flag[3], m_output[1].offTime,
                        m_confirmation[0][0], m_smsText[0][0], m_confirmation[0][1], m_smsText[0][1],
                        m_confirmation[1][0], m_smsText[1][0], m_confirmation[1][1], m_smsText[1][1]};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QGroupBox* OutputsPage::MakeOutputGroup(int o)
{
    const SettingEntry& smsControl = OutputSetting(o, QStringLiteral("sms_control"));
    const SettingEntry& onCode = OutputSetting(o, QStringLiteral("on_code"));
    const SettingEntry& offCode = OutputSetting(o, QStringLiteral("off_code"));
    const SettingEntry& timedOff = OutputSetting(o, QStringLiteral("timed_off"));
    const SettingEntry& offTime = OutputSetting(o, QStringLiteral("off_time"));
    auto* group = new QGroupBox(smsControl.group, body());
    group->setObjectName(QStringLiteral("GroupBoxWy%1").arg(o));
    group->setMinimumSize(249, 177);
    OutputControls& c = m_output[o - 1];

    QCheckBox*& smsFlag = m_flag[o - 1];
    smsFlag = new QCheckBox(smsControl.caption, group);
    smsFlag->setObjectName(smsControl.control);
    // Timer flags sit after both SMS flags: output 1 uses index 2 and output 2 uses index 3,
    // matching FlagBox's bits.
    QCheckBox*& timeFlag = m_flag[o + 1];
    timeFlag = new QCheckBox(timedOff.caption, group);
    timeFlag->setObjectName(timedOff.control);

    c.onCode = MakeCodeEdit(group, onCode);
    c.offCode = MakeCodeEdit(group, offCode);
    // Object names are numbered per output: on-code labels Label43 and Label44, off-code Label45
    // and Label46, off-time Label24 and Label25, units Label47 and Label48.
    c.onCodeLabel = MakeLabel(group, QStringLiteral("Label%1").arg(42 + o), onCode.caption, c.onCode);
    c.offCodeLabel = MakeLabel(group, QStringLiteral("Label%1").arg(44 + o), offCode.caption, c.offCode);
    c.offTime = MakeSettingSpin(group, offTime);
    c.offTime->setFixedWidth(56);
    c.offTimeLabel = MakeLabel(group, QStringLiteral("Label%1").arg(23 + o), offTime.caption, c.offTime);
    c.offTimeUnit = new QLabel(offTime.unitLabel, group);
    c.offTimeUnit->setObjectName(QStringLiteral("Label%1").arg(46 + o));

    // Both code edits share one exit handler, which works out from the sender which setting to
    // check.
    for (QLineEdit* edit : {c.onCode, c.offCode})
        OnFocusExit(edit, [this, edit] { EZalWy1Exit(edit); });

    // Each flag is bound with its setting's bit mask, so the box stands for that one bit of the
    // option flags.
    BindCheckBox(smsFlag, m_model, smsControl, smsControl.where.mask);
    BindLineEdit(c.onCode, m_model, onCode, {c.onCodeLabel});
    BindLineEdit(c.offCode, m_model, offCode, {c.offCodeLabel});
    BindCheckBox(timeFlag, m_model, timedOff, timedOff.where.mask);
    BindSpin(c.offTime, m_model, offTime, {c.offTimeLabel, c.offTimeUnit});

    auto* layout = new QGridLayout(group);
    layout->addWidget(smsFlag, 0, 0, 1, 3);
    layout->addWidget(c.onCodeLabel, 1, 0);
    layout->addWidget(c.onCode, 1, 1);
    layout->addWidget(c.offCodeLabel, 2, 0);
    layout->addWidget(c.offCode, 2, 1);
    layout->addWidget(timeFlag, 3, 0, 1, 3);
    layout->addWidget(c.offTimeLabel, 4, 0);
    layout->addWidget(c.offTime, 4, 1);
    layout->addWidget(c.offTimeUnit, 4, 2);
    layout->setColumnStretch(3, 1);
    return group;
}

QGroupBox* OutputsPage::MakeConfirmationGroup()
{
    // Both outputs' rows have the same columns: the headings are those of the first.
    const SettingEntry& firstNotification = OutputSetting(1, QStringLiteral("on.notification"));
    auto* group = new QGroupBox(firstNotification.group, body());
    // The notification dialog handler knows the output confirmations by this name.
    group->setObjectName(QStringLiteral("GroupBox11"));
    group->setMinimumSize(505, 161);

    auto* layout = new QGridLayout(group);
    layout->addWidget(MakeHeading(group, firstNotification.caption, 100), 0, 1, Qt::AlignHCenter);
    layout->addWidget(MakeHeading(group, OutputSetting(1, QStringLiteral("on.sms_text")).caption, 305), 0, 2, Qt::AlignHCenter);
    int row = 1;
    // Each output takes two grid rows, on then off, with its name spanning both: output 1 uses
    // rows 1 and 2, output 2 uses rows 3 and 4.
    for (int o = 1; o <= OutputCount; ++o) {
        const QString& outputName = OutputSetting(o, QStringLiteral("on.notification")).row;
        layout->addWidget(new QLabel(outputName, group), row, 0, 2, 1, Qt::AlignVCenter);
        for (int m = 1; m <= 2; ++m, ++row) {
            const SettingEntry& notification = OutputSetting(o, EventKey(m) + QStringLiteral("notification"));
            const SettingEntry& smsText = OutputSetting(o, EventKey(m) + QStringLiteral("sms_text"));
            m_confirmation[o - 1][m - 1] = MakeEventButton(group, notification.control, notification.event);
            m_smsText[o - 1][m - 1] = MakeSmsTextEdit(group, smsText.control, 305, smsText.typingLimit,
                                                      outputName + QStringLiteral(": Treść wiadomości SMS, ") + smsText.event);
            BindEventButton(m_confirmation[o - 1][m - 1], notification, m_openEvent);
            BindLineEdit(m_smsText[o - 1][m - 1], m_model, smsText);
            layout->addWidget(m_confirmation[o - 1][m - 1], row, 1, Qt::AlignHCenter);
            layout->addWidget(m_smsText[o - 1][m - 1], row, 2);
        }
    }
    layout->setColumnStretch(3, 1);
    return group;
}

void OutputsPage::EZalWy1Exit(QLineEdit* sender)
{
    // Falls back to output 1's on code when the sender is neither code edit of any output.
    QString key = QStringLiteral("outputs.1.on_code");
    for (int o = 1; o <= OutputCount; ++o) {
        if (sender == m_output[o - 1].onCode)
            key = QStringLiteral("outputs.%1.on_code").arg(o);
        else if (sender == m_output[o - 1].offCode)
            key = QStringLiteral("outputs.%1.off_code").arg(o);
    }
    const QString message = LeaveCheckMessage(EditedSetting(key), sender->text());
    // An empty message means the text passes; otherwise the warning is shown and the focus goes
    // back to the edit.
    if (message.isEmpty())
        return;
    ShowWarning(this, message);
    ReturnFocus(sender);
}

QCheckBox* OutputsPage::FlagBox(int bit)
{
    // Each accessor builds the page first, so callers can read or set controls of a page that was
    // never shown.
    ensureBuilt();
    return m_flag[bit];
}

QLineEdit* OutputsPage::OnCodeEdit(int o)
{
    ensureBuilt();
    // o counts from 1; in SmsTextEdit, m is 1 for the on event and 2 for the off event.
    return m_output[o - 1].onCode;
}

QLineEdit* OutputsPage::OffCodeEdit(int o)
{
    ensureBuilt();
    return m_output[o - 1].offCode;
}

SpinEdit* OutputsPage::OffTimeBox(int o)
{
    ensureBuilt();
    return m_output[o - 1].offTime;
}

QLineEdit* OutputsPage::SmsTextEdit(int o, int m)
{
    ensureBuilt();
    return m_smsText[o - 1][m - 1];
}

/*
 * Builds the controls of the "Podstawowe" page when build runs, each taking its caption, control
 * name, range and typing limit from the catalog entry found by its key, and each bound to the
 * shared SettingsModel through the binders. Groups and controls sit at fixed pixel positions on
 * body(). The tab order is gathered in a list while the groups are built and applied once at the
 * end. After that, the PIN key filter, the leave checks and the operator list are hooked up:
 * picking an operator writes its centre number into Ecsms, and every model reset sets the list
 * back to the operator of the stored centre.
 */
#include "BasicPage.h"

#include "CatalogSetting.h"
#include "FieldLabel.h"
#include "FocusExit.h"
#include "KeyPressHook.h"
#include "SettingBinders.h"
#include "SettingRules.h"
#include "SettingsCatalog.h"
#include "SettingsModel.h"
#include "SmsOperators.h"
#include "SpinEdit.h"
#include "TypingLimit.h"
#include "Warning.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Fixed pixel sizes shared by the page's edits, spins and check boxes, so controls in the same row
// line up with labels placed at fixed offsets.
constexpr int EditHeight = 21;
constexpr int SpinWidth = 49;
constexpr int CheckHeight = 19;

// Links each widget to the next one in the list, so the tab order follows the list rather than
// creation order or position. A list of zero or one widget sets nothing.
void ChainFocus(const QList<QWidget*>& order)
{
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace

// Only hands the model and the page's object name to LazyPage; the controls are created in build.
BasicPage::BasicPage(SettingsModel& model, QWidget* parent) : LazyPage(model, QStringLiteral("TabSheet1"), parent)
{
}

void BasicPage::build()
{
    // The widest group reaches 8 + 665 = 673 px and the lowest reaches 344 + 65 = 409 px, so this
    // minimum keeps every absolutely placed group inside the body.
    body()->setMinimumSize(681, 413);
    QList<QWidget*> focusOrder;

    // "podstawowe"
    const SettingEntry& pin = EditedSetting(QStringLiteral("basic.sim_pin"));
    const SettingEntry& centre = EditedSetting(QStringLiteral("basic.sms_centre"));
    QGroupBox* basic = makeGroup(QStringLiteral("GroupBox2"), pin.group, 8, 0, 257, 129);
    EPin = new QLineEdit(basic);
    EPin->setObjectName(pin.control);
    EPin->setGeometry(120, 20, 121, EditHeight);
    LimitTyping(EPin, pin.typingLimit);
    PlaceLabel(basic, pin.caption, 8, 24, 108, EPin);
    BindLineEdit(EPin, m_model, pin);
    // The operator list has no setting of its own and no binder. It only fills Ecsms
    // (CBcentrumChange) and follows the model's centre (ShowOperatorOfCentre).
    CBcentrum = new QComboBox(basic);
    CBcentrum->setObjectName(QStringLiteral("CBcentrum"));
    CBcentrum->setEditable(true);
    // The text can be typed, but it never becomes a new item, so the item indexes stay those of
    // SmsOperators(), which OtherSmsOperator and smsOperatorOfCentre count on.
    CBcentrum->setInsertPolicy(QComboBox::NoInsert);
    CBcentrum->setGeometry(120, 56, 121, EditHeight);
    PlaceLabel(basic, QStringLiteral("centrum sms"), 8, 60, 108, CBcentrum);
    // Each item carries its operator's centre number as item data, which CBcentrumChange reads
    // back.
    for (const SmsOperator& op : SmsOperators())
        CBcentrum->addItem(op.name, op.number);
    Ecsms = new QLineEdit(basic);
    Ecsms->setObjectName(centre.control);
    Ecsms->setGeometry(120, 92, 121, EditHeight);
    PlaceLabel(basic, centre.caption, 8, 96, 108, Ecsms);
    BindLineEdit(Ecsms, m_model, centre);
    focusOrder << EPin << CBcentrum << Ecsms;

    // "Ustawienia SMS"
    const SettingEntry& confirmWait = EditedSetting(QStringLiteral("basic.sms_confirm_wait"));
    const SettingEntry& attempts = EditedSetting(QStringLiteral("basic.sms_send_attempts"));
    QGroupBox* sms = makeGroup(QStringLiteral("GroupBox3"), confirmWait.group, 8, 136, 257, 81);
    SpinEdit* confirmWaitBox = makeSpin(sms, confirmWait, 168, 20);
    PlaceLabel(sms, confirmWait.caption, 8, 24, 158, confirmWaitBox);
    PlaceLabel(sms, confirmWait.unitLabel, 222, 24, 28);
    SpinEdit* attemptsBox = makeSpin(sms, attempts, 168, 50);
    PlaceLabel(sms, attempts.caption, 8, 54, 158, attemptsBox);
    focusOrder << confirmWaitBox << attemptsBox;

    // "Raport okresowy do użytkownika 1"
    const SettingEntry& periodic = EditedSetting(QStringLiteral("basic.periodic_report"));
    const SettingEntry& interval = EditedSetting(QStringLiteral("basic.report_interval"));
    QGroupBox* report = makeGroup(QStringLiteral("GroupBox4"), periodic.group, 8, 224, 257, 49);
    // The box is 156 px wide, so it ends at 164, just before the interval spin at 168.
    QCheckBox* periodicBox = makeCheck(report, periodic, 8, 22, 156);
    SpinEdit* intervalBox = makeSpin(report, interval, 168, 20);
    // The spin has no caption beside it, only its unit label, so its accessible name is the
    // caption and the unit joined by a space.
    NameForAccess(intervalBox, interval.caption + u' ' + interval.unitLabel);
    PlaceLabel(report, interval.unitLabel, 222, 24, 28);
    focusOrder << periodicBox << intervalBox;

    // "Niezidentyfikowany SMS": bit 7 of the user CLIP set
    const SettingEntry& forwardUnknown = EditedSetting(QStringLiteral("basic.forward_unknown_sms"));
    QGroupBox* unknownSms = makeGroup(QStringLiteral("GroupBox5"), forwardUnknown.group, 8, 280, 257, 57);
    QCheckBox* forward = makeCheck(unknownSms, forwardUnknown, 8, 16, 241);
    // A check box caption does not wrap by itself: break it where the box is full.
    forward->setText(BreakBeforeLastWordPair(forwardUnknown.caption));
    // makeCheck sized the box for one line (CheckHeight 19). The broken caption needs 34 px, and
    // top 17 + 34 = 51 still fits inside the 57 px group.
    forward->setGeometry(8, 17, 241, 34);
    // Assistive tools get the caption without the inserted line break.
    NameForAccess(forward, forwardUnknown.caption);
    focusOrder << forward;

    // "Funkcje programowania przez SMS"
    const SettingEntry& programming = EditedSetting(QStringLiteral("basic.sms_programming"));
    const SettingEntry& accessCode = EditedSetting(QStringLiteral("basic.sms_access_code"));
    QGroupBox* smsProgramming = makeGroup(QStringLiteral("GroupBox6"), programming.group, 272, 0, 401, 81);
    QCheckBox* programmingBox = makeCheck(smsProgramming, programming, 8, 22, 300);
    EPINMOD = new QLineEdit(smsProgramming);
    EPINMOD->setObjectName(accessCode.control);
    EPINMOD->setGeometry(160, 48, 73, EditHeight);
    LimitTyping(EPINMOD, accessCode.typingLimit);
    QLabel* accessCodeLabel = PlaceLabel(smsProgramming, accessCode.caption, 8, 52, 148, EPINMOD);
    accessCodeLabel->setObjectName(QStringLiteral("Label28"));
    BindLineEdit(EPINMOD, m_model, accessCode, {accessCodeLabel});
    focusOrder << programmingBox << EPINMOD;

    // "Ustawienia clipa"
    const SettingEntry& ringTime = EditedSetting(QStringLiteral("basic.clip_ring_time"));
    const SettingEntry& rejectTime = EditedSetting(QStringLiteral("basic.clip_reject_time"));
    // The group is 249 px high, so the two action subgroups below the times fit inside it: top 52
    // + 189 = 241.
    QGroupBox* clip = makeGroup(QStringLiteral("GroupBox7"), ringTime.group, 272, 88, 401, 249);
    SpinEdit* ringTimeBox = makeSpin(clip, ringTime, 96, 20);
    PlaceLabel(clip, ringTime.caption, 8, 24, 86, ringTimeBox);
    PlaceLabel(clip, ringTime.unitLabel, 150, 24, 28);
    SpinEdit* rejectTimeBox = makeSpin(clip, rejectTime, 288, 20);
    PlaceLabel(clip, rejectTime.caption, 204, 24, 82, rejectTimeBox);
    PlaceLabel(clip, rejectTime.unitLabel, 342, 24, 28);
    focusOrder << ringTimeBox << rejectTimeBox;
    const SettingEntry& userActions = EditedSetting(QStringLiteral("basic.clip_user_actions"));
    QGroupBox* userClip = new QGroupBox(userActions.caption, clip);
    userClip->setObjectName(QStringLiteral("GroupBox8"));
    userClip->setGeometry(8, 52, 189, 189);
    // buildClipGroup appends its boxes to focusOrder after the two time spins, so Tab moves from
    // the times to the user actions and then to the unknown-caller actions.
    buildClipGroup(userClip, userActions, focusOrder);
    const SettingEntry& unknownActions = EditedSetting(QStringLiteral("basic.clip_unknown_actions"));
    QGroupBox* unknownClip = new QGroupBox(unknownActions.caption, clip);
    unknownClip->setObjectName(QStringLiteral("GroupBox9"));
    unknownClip->setGeometry(204, 52, 189, 189);
    buildClipGroup(unknownClip, unknownActions, focusOrder);

    // "Dodatkowe"
    const SettingEntry& exitTime = EditedSetting(QStringLiteral("basic.exit_time_function"));
    const SettingEntry& entryDelay = EditedSetting(QStringLiteral("basic.entry_delay"));
    const SettingEntry& exitDelay = EditedSetting(QStringLiteral("basic.exit_delay"));
    const SettingEntry& alarmTime = EditedSetting(QStringLiteral("basic.acoustic_alarm_time"));
    QGroupBox* extra = makeGroup(QStringLiteral("GroupBox10"), exitTime.group, 8, 344, 665, 65);
    QCheckBox* exitTimeBox = makeCheck(extra, exitTime, 8, 31, 208);
    SpinEdit* entryDelayBox = makeSpin(extra, entryDelay, 320, 19);
    PlaceLabel(extra, entryDelay.caption, 220, 23, 98, entryDelayBox);
    SpinEdit* exitDelayBox = makeSpin(extra, exitDelay, 320, 42);
    PlaceLabel(extra, exitDelay.caption, 220, 46, 98, exitDelayBox);
    SpinEdit* alarmTimeBox = makeSpin(extra, alarmTime, 604, 30);
    PlaceLabel(extra, alarmTime.caption, 396, 34, 206, alarmTimeBox);
    // The exit-time check box is created first but placed last in the tab order, after the three
    // time spins.
    focusOrder << entryDelayBox << exitDelayBox << alarmTimeBox << exitTimeBox;

    // Runs once, after every group is built, so the order runs across group boundaries exactly as
    // the list was filled.
    ChainFocus(focusOrder);

    // Only EPin gets the key filter. EPINMOD gets just its typing limit and the leave check.
    OnKeyPress(EPin, [this](QChar& key) { EPinKeyPress(EPin, key); });
    // Both fields share EPinExit, which tells them apart by the sender passed in.
    OnFocusExit(EPin, [this] { EPinExit(EPin); });
    OnFocusExit(EPINMOD, [this] { EPinExit(EPINMOD); });
    // Only a pick runs the change: selecting from code and typing do not.
    connect(CBcentrum, &QComboBox::activated, this, [this] { CBcentrumChange(); });
    // Every load shows the operator whose centre the settings hold.
    connect(&m_model, &SettingsModel::reset, this, [this] { ShowOperatorOfCentre(); });
    // Also called once now, because the reset connection only covers later loads; this matches the
    // list to settings already held when the page was built.
    ShowOperatorOfCentre();
}

// Every group is a direct child of body(), at the given fixed geometry.
QGroupBox* BasicPage::makeGroup(const QString& name, const QString& caption, int left, int top, int width, int height)
{
    auto* group = new QGroupBox(caption, body());
    group->setObjectName(name);
    group->setGeometry(left, top, width, height);
    return group;
}

// Every spin gets the same width and height and is bound to its setting in the model.
SpinEdit* BasicPage::makeSpin(QWidget* parent, const SettingEntry& setting, int left, int top)
{
    SpinEdit* spin = MakeSettingSpin(parent, setting);
    spin->setGeometry(left, top, SpinWidth, EditHeight);
    BindSpin(spin, m_model, setting);
    return spin;
}

// The box edits only the bits in the entry's where.mask of its setting.
QCheckBox* BasicPage::makeCheck(QWidget* parent, const SettingEntry& setting, int left, int top, int width)
{
    auto* box = new QCheckBox(setting.caption, parent);
    box->setObjectName(setting.control);
    box->setGeometry(left, top, width, CheckHeight);
    BindCheckBox(box, m_model, setting, setting.where.mask);
    return box;
}

// Each box is bound to the same set setting with its own bit's mask and named by the control name
// plus its index. Boxes stack 22 px apart from y = 20, so box 6 sits at 152 and ends at 171,
// inside the 189 px group.
void BasicPage::buildClipGroup(QWidget* parent, const SettingEntry& actions, QList<QWidget*>& focusOrder)
{
    // Boxes 0..6, one for each bit of the set; box 7 of each group stands apart.
    for (int i = 0; i < actions.bits.size(); ++i) {
        const NamedBit& action = actions.bits.at(i);
        auto* box = new QCheckBox(action.name, parent);
        box->setObjectName(actions.control + QString::number(i));
        box->setGeometry(8, 20 + 22 * i, 177, CheckHeight);
        if (box->sizeHint().width() > box->width()) {
            // Too long for one line of the group: break it before its last word pair.
            box->setText(BreakBeforeLastWordPair(action.name));
            // Only the height follows the two-line size hint; the width stays 177, so the boxes
            // keep one column.
            box->resize(box->width(), box->sizeHint().height());
            // The accessible name is the caption without the line break.
            NameForAccess(box, action.name);
        }
        BindCheckBox(box, m_model, actions, action.mask);
        focusOrder << box;
    }
}

// Calls ensureBuilt first because the controls it touches are created in build. Choosing "inne"
// empties the centre. Index -1 (no current item) leaves Ecsms unchanged; any other index writes
// that operator's number.
void BasicPage::CBcentrumChange()
{
    ensureBuilt();
    const int index = CBcentrum->currentIndex();
    if (index == OtherSmsOperator)
        Ecsms->clear();
    else if (index >= 0)
        Ecsms->setText(CBcentrum->itemData(index).toString());
}

void BasicPage::ShowOperatorOfCentre()
{
    // setCurrentIndex does not emit activated, so this never runs CBcentrumChange and never
    // rewrites the centre.
    CBcentrum->setCurrentIndex(m_model.smsOperatorOfCentre());
}

void BasicPage::EPinKeyPress(QLineEdit* sender, QChar& key)
{
    // Setting Enter to QChar(0) consumes it, and the focus moves on instead.
    if (key == u'\r') {
        key = QChar(0);
        MoveFocusOn(sender);
        return;
    }
    // The filter needs the place where the key would land. With a selection that is its start,
    // since typing replaces the selection; otherwise it is the caret.
    const int caret = sender->hasSelectedText() ? sender->selectionStart() : sender->cursorPosition();
    key = FilterTypedKey(EditedSetting(QStringLiteral("basic.sim_pin")), sender->text(), caret, key);
}

void BasicPage::EPinExit(QLineEdit* sender)
{
    // The sender decides which entry's rule is checked: EPINMOD is checked against the access
    // code, and any other sender against the SIM PIN.
    const SettingEntry& field =
        EditedSetting(sender == EPINMOD ? QStringLiteral("basic.sms_access_code") : QStringLiteral("basic.sim_pin"));
    const QString message = LeaveCheckMessage(field, sender->text());
    // An empty message means the value passes. Otherwise the warning is shown and the focus is
    // given back to the field.
    if (!message.isEmpty()) {
        ShowWarning(this, message);
        ReturnFocus(sender);
    }
}

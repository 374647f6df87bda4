#include "BasicPage.h"

#include "CatalogSetting.h"
#include "EventSets.h"
#include "FieldLabel.h"
#include "FocusExit.h"
#include "KeyPressHook.h"
#include "NumericKeyFilter.h"
#include "SettingsCatalog.h"
#include "SmsOperators.h"
#include "SpinEdit.h"
#include "TextCodec.h"
#include "TypingLimit.h"
#include "Warning.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

const QString UserClipPrefix = QStringLiteral("ChbClipVerif");
const QString UnknownClipPrefix = QStringLiteral("ChBClipNotVerif");
const QString ClipPrefix[2] = {UserClipPrefix, UnknownClipPrefix};

constexpr int ClipExclusiveBoxes = 6;  // boxes 0..5 act on an output

constexpr int EditHeight = 21;
constexpr int SpinWidth = 49;
constexpr int CheckHeight = 19;

void ChainFocus(const QList<QWidget*>& order)
{
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace

BasicPage::BasicPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet1"));
    setMinimumSize(681, 413);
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
    CBcentrum = new QComboBox(basic);
    CBcentrum->setObjectName(QStringLiteral("CBcentrum"));
    CBcentrum->setEditable(true);
    CBcentrum->setInsertPolicy(QComboBox::NoInsert);
    CBcentrum->setGeometry(120, 56, 121, EditHeight);
    PlaceLabel(basic, QStringLiteral("centrum sms"), 8, 60, 108, CBcentrum);
    Ecsms = new QLineEdit(basic);
    Ecsms->setObjectName(centre.control);
    Ecsms->setGeometry(120, 92, 121, EditHeight);
    PlaceLabel(basic, centre.caption, 8, 96, 108, Ecsms);
    focusOrder << EPin << CBcentrum << Ecsms;

    // "Ustawienia SMS"
    const SettingEntry& confirmWait = EditedSetting(QStringLiteral("basic.sms_confirm_wait"));
    const SettingEntry& attempts = EditedSetting(QStringLiteral("basic.sms_send_attempts"));
    QGroupBox* sms = makeGroup(QStringLiteral("GroupBox3"), confirmWait.group, 8, 136, 257, 81);
    SEInNONCSTAT18 = makeSpin(sms, confirmWait, 168, 20);
    PlaceLabel(sms, confirmWait.caption, 8, 24, 158, SEInNONCSTAT18);
    PlaceLabel(sms, confirmWait.unitLabel, 222, 24, 28);
    SEInONstat916 = makeSpin(sms, attempts, 168, 50);
    PlaceLabel(sms, attempts.caption, 8, 54, 158, SEInONstat916);
    focusOrder << SEInNONCSTAT18 << SEInONstat916;

    // "Raport okresowy do użytkownika 1"
    const SettingEntry& periodic = EditedSetting(QStringLiteral("basic.periodic_report"));
    const SettingEntry& interval = EditedSetting(QStringLiteral("basic.report_interval"));
    QGroupBox* report = makeGroup(QStringLiteral("GroupBox4"), periodic.group, 8, 224, 257, 49);
    ChBFlags_4 = makeCheck(report, periodic.control, periodic.caption, 8, 22, 156);
    m_flagBox[4] = ChBFlags_4;
    SEtestokr = makeSpin(report, interval, 168, 20);
    NameForAccess(SEtestokr, interval.caption + u' ' + interval.unitLabel);
    PlaceLabel(report, interval.unitLabel, 222, 24, 28);
    connect(ChBFlags_4, &QCheckBox::toggled, this, [this] { ChBFlags_4Click(); });
    focusOrder << ChBFlags_4 << SEtestokr;

    // "Niezidentyfikowany SMS": bit 7 of the user CLIP set
    const SettingEntry& forwardUnknown = EditedSetting(QStringLiteral("basic.forward_unknown_sms"));
    QGroupBox* unknownSms = makeGroup(QStringLiteral("GroupBox5"), forwardUnknown.group, 8, 280, 257, 57);
    QCheckBox* forward = makeCheck(unknownSms, forwardUnknown.control, QString(), 8, 16, 241);
    m_clipBox[UserClip][7] = forward;
    // A check box caption does not wrap by itself: break it where the box is full.
    forward->setText(BreakBeforeLastWordPair(forwardUnknown.caption));
    forward->setGeometry(8, 17, 241, 34);
    NameForAccess(forward, forwardUnknown.caption);
    focusOrder << forward;

    // "Funkcje programowania przez SMS"
    const SettingEntry& programming = EditedSetting(QStringLiteral("basic.sms_programming"));
    const SettingEntry& accessCode = EditedSetting(QStringLiteral("basic.sms_access_code"));
    QGroupBox* smsProgramming = makeGroup(QStringLiteral("GroupBox6"), programming.group, 272, 0, 401, 81);
    ChBFlags_5 = makeCheck(smsProgramming, programming.control, programming.caption, 8, 22, 300);
    m_flagBox[5] = ChBFlags_5;
    EPINMOD = new QLineEdit(smsProgramming);
    EPINMOD->setObjectName(accessCode.control);
    EPINMOD->setGeometry(160, 48, 73, EditHeight);
    LimitTyping(EPINMOD, accessCode.typingLimit);
    Label28 = PlaceLabel(smsProgramming, accessCode.caption, 8, 52, 148, EPINMOD);
    Label28->setObjectName(QStringLiteral("Label28"));
    connect(ChBFlags_5, &QCheckBox::toggled, this, [this] { ChBFlags_5Click(); });
    focusOrder << ChBFlags_5 << EPINMOD;

    // "Ustawienia clipa"
    const SettingEntry& ringTime = EditedSetting(QStringLiteral("basic.clip_ring_time"));
    const SettingEntry& rejectTime = EditedSetting(QStringLiteral("basic.clip_reject_time"));
    QGroupBox* clip = makeGroup(QStringLiteral("GroupBox7"), ringTime.group, 272, 88, 401, 249);
    SEcallingTimer = makeSpin(clip, ringTime, 96, 20);
    PlaceLabel(clip, ringTime.caption, 8, 24, 86, SEcallingTimer);
    PlaceLabel(clip, ringTime.unitLabel, 150, 24, 28);
    SECALL_TIMER = makeSpin(clip, rejectTime, 288, 20);
    PlaceLabel(clip, rejectTime.caption, 204, 24, 82, SECALL_TIMER);
    PlaceLabel(clip, rejectTime.unitLabel, 342, 24, 28);
    focusOrder << SEcallingTimer << SECALL_TIMER;
    QGroupBox* userClip = new QGroupBox(EditedSetting(QStringLiteral("basic.clip_user_actions")).caption, clip);
    userClip->setObjectName(QStringLiteral("GroupBox8"));
    userClip->setGeometry(8, 52, 189, 189);
    buildClipGroup(userClip, UserClip, focusOrder);
    QGroupBox* unknownClip = new QGroupBox(EditedSetting(QStringLiteral("basic.clip_unknown_actions")).caption, clip);
    unknownClip->setObjectName(QStringLiteral("GroupBox9"));
    unknownClip->setGeometry(204, 52, 189, 189);
    buildClipGroup(unknownClip, UnknownClip, focusOrder);
    // Bit 7 of the unknown-number set has no function: a hidden box carries it.
    QCheckBox* carrier = makeCheck(unknownClip, UnknownClipPrefix + u'7', QStringLiteral("ClipNotVerif7"), 8, 168, 120);
    carrier->hide();
    m_clipBox[UnknownClip][7] = carrier;

    // "Dodatkowe"
    const SettingEntry& exitTime = EditedSetting(QStringLiteral("basic.exit_time_function"));
    const SettingEntry& entryDelay = EditedSetting(QStringLiteral("basic.entry_delay"));
    const SettingEntry& exitDelay = EditedSetting(QStringLiteral("basic.exit_delay"));
    const SettingEntry& alarmTime = EditedSetting(QStringLiteral("basic.acoustic_alarm_time"));
    QGroupBox* extra = makeGroup(QStringLiteral("GroupBox10"), exitTime.group, 8, 344, 665, 65);
    CHB_funkcjaczaswy = makeCheck(extra, exitTime.control, exitTime.caption, 8, 31, 208);
    SE1191 = makeSpin(extra, entryDelay, 320, 19);
    PlaceLabel(extra, entryDelay.caption, 220, 23, 98, SE1191);
    SE1190 = makeSpin(extra, exitDelay, 320, 42);
    PlaceLabel(extra, exitDelay.caption, 220, 46, 98, SE1190);
    SE1192 = makeSpin(extra, alarmTime, 604, 30);
    PlaceLabel(extra, alarmTime.caption, 396, 34, 206, SE1192);
    focusOrder << SE1191 << SE1190 << SE1192 << CHB_funkcjaczaswy;

    ChainFocus(focusOrder);

    OnKeyPress(EPin, [this](QChar& key) { EPinKeyPress(EPin, key); });
    OnFocusExit(EPin, [this] { EPinExit(EPin); });
    OnFocusExit(EPINMOD, [this] { EPinExit(EPINMOD); });
    // Only a pick runs the change: selecting from code and typing do not.
    connect(CBcentrum, &QComboBox::activated, this, [this] { CBcentrumChange(); });

    ChBFlags_5Click();
    ChBFlags_4Click();
}

QGroupBox* BasicPage::makeGroup(const QString& name, const QString& caption, int left, int top, int width, int height)
{
    auto* group = new QGroupBox(caption, this);
    group->setObjectName(name);
    group->setGeometry(left, top, width, height);
    return group;
}

SpinEdit* BasicPage::makeSpin(QWidget* parent, const SettingEntry& setting, int left, int top)
{
    SpinEdit* spin = MakeSettingSpin(parent, setting);
    spin->setGeometry(left, top, SpinWidth, EditHeight);
    return spin;
}

QCheckBox* BasicPage::makeCheck(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(left, top, width, CheckHeight);
    return box;
}

void BasicPage::buildClipGroup(QWidget* parent, ClipGroup group, QList<QWidget*>& focusOrder)
{
    for (int i = 0; i < 7; ++i) {
        const QString caption = ClipActionCaption(i);  // boxes 0..6; box 7 stands apart
        QCheckBox* box = makeCheck(parent, ClipPrefix[group] + QString::number(i), caption, 8, 20 + 22 * i, 177);
        m_clipBox[group][i] = box;
        if (box->sizeHint().width() > box->width()) {
            // Too long for one line of the group: break it before its last word pair.
            box->setText(BreakBeforeLastWordPair(caption));
            box->resize(box->width(), box->sizeHint().height());
            NameForAccess(box, caption);
        }
        focusOrder << box;
        if (i >= ClipExclusiveBoxes)
            continue;
        // The other two boxes acting on the same output, in ascending order.
        int partners[2];
        int count = 0;
        for (int j = i % 2; j < ClipExclusiveBoxes; j += 2)
            if (j != i)
                partners[count++] = j;
        connect(box, &QCheckBox::toggled, this, [this, group, i, partners] {
            applyClipExclusion(group, i, partners[0], partners[1]);
        });
    }
}

void BasicPage::setOutputFlagBoxes(const std::array<QCheckBox*, 4>& boxes)
{
    for (int bit = 0; bit < 4; ++bit)
        m_flagBox[bit] = boxes[bit];
}

void BasicPage::FillOperatorList()
{
    for (const SmsOperator& op : SmsOperators())
        CBcentrum->addItem(op.name, op.number);
    CBcentrum->setCurrentIndex(0);
}

void BasicPage::CBcentrumChange()
{
    const int index = CBcentrum->currentIndex();
    if (index == OtherSmsOperator)
        Ecsms->clear();
    else if (index >= 0)
        Ecsms->setText(CBcentrum->itemData(index).toString());
}

void BasicPage::EPinKeyPress(QLineEdit* sender, QChar& key)
{
    if (key == u'\r') {
        key = QChar(0);
        MoveFocusOn(sender);
        return;
    }
    const int caret = sender->hasSelectedText() ? sender->selectionStart() : sender->cursorPosition();
    key = FilterNumericKey(sender->text(), caret, key, u'$', u'$');
}

void BasicPage::EPinExit(QLineEdit* sender)
{
    const qsizetype length = sender->text().size();
    if (length >= 1 && length <= 3) {
        ShowWarning(this, QStringLiteral("Kod pin musi mieć 4 znaki."));
        ReturnFocus(sender);
    }
}

void BasicPage::ApplyClipExclusion(const QString& prefix, const QString& own, const QString& partnerA, const QString& partnerB)
{
    // The names are those of the boxes, whatever their letter case.
    for (const ClipGroup group : {UserClip, UnknownClip}) {
        if (prefix.compare(ClipPrefix[group], Qt::CaseInsensitive) != 0)
            continue;
        const auto index = [](const QString& digits) {
            bool ok = false;
            const int i = digits.toInt(&ok);
            return ok && i >= 0 && i < ClipBoxCount && digits == QString::number(i) ? i : -1;
        };
        applyClipExclusion(group, index(own), index(partnerA), index(partnerB));
    }
}

void BasicPage::applyClipExclusion(ClipGroup group, int own, int partnerA, int partnerB)
{
    if (own < 0)
        return;
    const bool checked = m_clipBox[group][own]->isChecked();
    for (const int partner : {partnerA, partnerB}) {
        if (partner < 0)
            continue;
        QCheckBox* box = m_clipBox[group][partner];
        box->setEnabled(!checked);
        if (!box->isEnabled())
            box->setChecked(false);  // runs the partner's own rule when it was checked
    }
}

void BasicPage::ChBFlags_4Click()
{
    SEtestokr->setEnabled(ChBFlags_4->isChecked());
}

void BasicPage::ChBFlags_5Click()
{
    const bool allowed = ChBFlags_5->isChecked();
    if (!allowed)
        EPINMOD->clear();
    EPINMOD->setEnabled(allowed);
    Label28->setEnabled(allowed);
}

void BasicPage::LoadBasicSettings(const TConfigRecord& config)
{
    EPin->setText(CountedToText(config.SimPin));

    CBcentrum->setCurrentIndex(OtherSmsOperator);
    Ecsms->setText(CountedToText(config.SmsCentre));
    SEtestokr->setValue(config.ReportInterval);
    CBcentrum->setCurrentIndex(SmsOperatorForCentre(config.SmsCentre));

    SECALL_TIMER->setValue(config.ClipRejectTime);
    SEcallingTimer->setValue(config.ClipRingTime);
    EPINMOD->setText(CountedToText(config.SmsAccessCode));

    for (int i = 0; i < ClipBoxCount; ++i)
        m_clipBox[UserClip][i]->setChecked(config.ClipUserActions & (1u << i));
    for (int i = 0; i < ClipBoxCount; ++i)
        m_clipBox[UnknownClip][i]->setChecked(config.ClipUnknownActions & (1u << i));

    for (int bit = 0; bit < FlagCount; ++bit)
        if (QCheckBox* box = m_flagBox[bit])
            box->setChecked(config.OptionFlags & (1u << bit));

    SEInNONCSTAT18->setValue(config.SmsConfirmWait);
    SEInONstat916->setValue(config.SmsSendAttempts);

    ChBFlags_5Click();
    ChBFlags_4Click();

    SE1190->setValue(config.ExitDelay);
    SE1191->setValue(config.EntryDelay);
    SE1192->setValue(config.AcousticAlarmTime);

    CHB_funkcjaczaswy->setChecked(RecordBytes(config)[ExitTimeFunctionOffset] & 0x01);
}

void BasicPage::StoreBasicSettings(TConfigRecord& config) const
{
    // A number typed but not yet corrected (the focus still in the box) is
    // stored as the box would show it after the correction.
    const auto lowByte = [](const SpinEdit* spin) {
        return static_cast<std::uint8_t>(std::clamp(spin->value(), spin->minimum(), spin->maximum()) & 0xFF);
    };
    const auto bitsOf = [this](ClipGroup group) {
        std::uint8_t bits = 0;
        for (int i = 0; i < ClipBoxCount; ++i)
            if (m_clipBox[group][i]->isChecked())
                bits |= static_cast<std::uint8_t>(1u << i);
        return bits;
    };

    TextToCounted(EPin->text(), config.SimPin);
    TextToCounted(Ecsms->text(), config.SmsCentre);
    config.ClipRejectTime = lowByte(SECALL_TIMER);
    config.ClipRingTime = lowByte(SEcallingTimer);
    TextToCounted(EPINMOD->text(), config.SmsAccessCode);
    config.ReportInterval = lowByte(SEtestokr);
    config.ClipUserActions = bitsOf(UserClip);
    config.ClipUnknownActions = bitsOf(UnknownClip);

    std::uint8_t flags = 0;
    for (int bit = 0; bit < FlagCount; ++bit) {
        // A flag whose box was not handed over keeps its stored bit.
        const QCheckBox* box = m_flagBox[bit];
        if (box ? box->isChecked() : (config.OptionFlags & (1u << bit)))
            flags |= static_cast<std::uint8_t>(1u << bit);
    }
    config.OptionFlags = flags;

    config.SmsConfirmWait = lowByte(SEInNONCSTAT18);
    config.SmsSendAttempts = lowByte(SEInONstat916);
    config.ExitDelay = lowByte(SE1190);
    config.EntryDelay = lowByte(SE1191);
    config.AcousticAlarmTime = lowByte(SE1192);

    std::uint8_t& exitTime = RecordBytes(config)[ExitTimeFunctionOffset];
    exitTime = static_cast<std::uint8_t>((exitTime & ~0x01u) | (CHB_funkcjaczaswy->isChecked() ? 0x01u : 0x00u));
}

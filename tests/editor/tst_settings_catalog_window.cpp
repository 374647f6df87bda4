// The catalog describes the window as it is: every control that edits a
// setting has its entry, and every entry's page, group, caption, range and
// typing limit are what the window shows.
#include "PagesFixture.h"
#include "SettingsCatalog.h"
#include "SpinEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Line breaks become spaces so that a caption wrapped over two lines on a widget compares equal to
// the catalog's one-line caption; the text is taken by value, so the widget keeps its own text.
QString OneLine(QString text)
{
    return text.replace(u'\n', u' ');
}

// Every text the page shows: labels, headings, boxes, buttons, group titles.
QStringList TextsOn(const QWidget* page)
{
    // Label and button texts are flattened with OneLine, while group titles are taken as they are;
    // the list is only searched with contains(), so duplicates do no harm.
    QStringList texts;
    for (const QLabel* label : page->findChildren<QLabel*>())
        texts << OneLine(label->text());
    for (const QAbstractButton* button : page->findChildren<QAbstractButton*>())
        texts << OneLine(button->text());
    for (const QGroupBox* group : page->findChildren<QGroupBox*>())
        texts << group->title();
    return texts;
}

// The control's page among the tabs.
QWidget* PageOf(const SettingsPages& pages, QWidget* w)
{
    // Walks up the parent chain from the control until it reaches a widget that is itself one of
    // the tabs' pages; a control outside every page gives nullptr, which the callers treat as a
    // failure.
    for (; w; w = w->parentWidget())
        if (pages.indexOf(w) >= 0)
            return w;
    return nullptr;
}

QString EventButtonOf(const SettingEntry& e, const SettingsPages& pages)
{
    // The event's caption stands on its reaction button, or on its
    // notification button where the event has no reaction to edit.
    const QString prefix = e.eventOf.source == EventSource::Input ? QStringLiteral("We%1Re%2") : QStringLiteral("SpecWe%1Re%2");
    // For an input event number 3 with reaction 2 the suffix is "We3Re2", and for a special event
    // it is "SpecWe3Re2", so the buttons sought are "BB_ConfigNumerWe3Re2" and then
    // "BBConfigWorkWe3Re2"; if neither exists, the empty result fails the comparison with the
    // entry's event caption.
    const QString suffix = prefix.arg(e.eventOf.number).arg(e.eventOf.reaction);
    if (auto* reaction = FindNamed<QPushButton>(&pages, QStringLiteral("BB_ConfigNumer") + suffix))
        return reaction->text();
    if (auto* notification = FindNamed<QPushButton>(&pages, QStringLiteral("BBConfigWork") + suffix))
        return notification->text();
    return {};
}

}  // namespace

// Checks the settings catalog against the pages that PagesFixture builds and against the reaction
// dialog, in four slots that each make their own fixture or dialog.
class TestSettingsCatalogWindow : public QObject {
    Q_OBJECT

private slots:
    // Every control a user edits tells, as its tooltip, what its setting does
    // in one sentence; carriers the user never sees have none.
    void everyControlTellsWhatItDoes()
    {
        PagesFixture f;
        for (const SettingEntry& e : SettingsCatalog()) {
            // Entries without a control name have no widget to check here.
            if (e.control.isEmpty())
                continue;
            const QString what = e.key + QStringLiteral(" (") + e.control + u')';
            // An action set has no widget under its own name; its boxes are named after the
            // control plus a bit index, so box 0 stands for the whole set.
            QWidget* w = FindNamed<QWidget>(&f.pages, e.kind == SettingKind::ActionSet ? e.control + u'0' : e.control);
            QVERIFY2(w, qPrintable(what));
            // A control that carries a setting without letting the user edit it must have no help
            // text at all.
            if (!e.hasEditor) {
                QVERIFY2(e.help.isEmpty(), qPrintable(what));
                continue;
            }
            // The help must be exactly one sentence: it ends with a period, and no ". " comes
            // before that final period, so "Sets A. Sets B." fails.
            QVERIFY2(e.help.endsWith(u'.') && !e.help.chopped(1).contains(QStringLiteral(". ")), qPrintable(what));
            QCOMPARE(w->toolTip(), e.help);
        }
    }

    // For each entry with a control, checks the tab it sits on, the texts on that page, its event
    // button's caption and the properties its kind implies; entries without a control must not
    // claim an editor.
    void everyEntryAsTheWindowShowsIt()
    {
        PagesFixture f;
        // Enable every dependent control, so that typing reaches it.
        for (int bit = 0; bit < 6; ++bit)
            f.control<QCheckBox>(QStringLiteral("ChBFlags_%1").arg(bit))->setChecked(true);

        for (const SettingEntry& e : SettingsCatalog()) {
            if (e.control.isEmpty()) {
                QVERIFY2(!e.hasEditor, qPrintable(e.key));
                continue;
            }
            const QString what = e.key + QStringLiteral(" (") + e.control + u')';
            QWidget* w = FindNamed<QWidget>(&f.pages, e.kind == SettingKind::ActionSet ? e.control + u'0' : e.control);
            QVERIFY2(w, qPrintable(what));
            // A control found among the pages but outside every tab would give a null page and
            // fails here.
            QWidget* page = PageOf(f.pages, w);
            QVERIFY2(page, qPrintable(what));
            if (!e.hasEditor) {
                QVERIFY2(w->isHidden(), qPrintable(what));  // a carrier the user never sees
                continue;
            }
            // The tab's title must be the entry's section, word for word.
            QCOMPARE(f.pages.tabText(f.pages.indexOf(page)), e.section);
            // The texts come from the whole page, so the group, caption, row and unit only have to
            // appear somewhere on the same page, not next to the control.
            const QStringList texts = TextsOn(page);
            QVERIFY2(texts.contains(e.group), qPrintable(what + QStringLiteral(": group ") + e.group));
            QVERIFY2(texts.contains(e.caption), qPrintable(what + QStringLiteral(": caption ") + e.caption));
            if (!e.row.isEmpty())
                QVERIFY2(texts.contains(e.row), qPrintable(what));
            if (!e.unitLabel.isEmpty())
                QVERIFY2(texts.contains(e.unitLabel), qPrintable(what));
            // Only entries tied to an event part are checked against the caption of their event
            // button.
            if (e.eventOf.part != EventPart::None)
                QCOMPARE(EventButtonOf(e, f.pages), e.event);

            switch (e.kind) {
            case SettingKind::Number: {
                // A number must be a SpinEdit whose range and typing limit equal the catalog's.
                auto* spin = qobject_cast<SpinEdit*>(w);
                QVERIFY2(spin, qPrintable(what));
                QCOMPARE(spin->minimum(), e.minimum);
                QCOMPARE(spin->maximum(), e.maximum);
                QCOMPARE(spin->maxChars(), e.maxChars);
                break;
            }
            case SettingKind::Flag:
            case SettingKind::ExitTimeFlag: {
                // Both flag kinds are check boxes; the box text is flattened first because it may
                // wrap.
                auto* box = qobject_cast<QCheckBox*>(w);
                QVERIFY2(box, qPrintable(what));
                QCOMPARE(OneLine(box->text()), e.caption);
                break;
            }
            case SettingKind::ActionSet:
                for (const NamedBit& bit : e.bits) {
                    // The box index is the position of the mask's lowest set bit: a mask of 0x08
                    // gives 3, so the box sought is the control name followed by "3".
                    const int index = qCountTrailingZeroBits(bit.mask);
                    auto* box = FindNamed<QCheckBox>(&f.pages, e.control + QString::number(index));
                    QVERIFY2(box, qPrintable(what));
                    QCOMPARE(OneLine(box->text()), bit.name);
                }
                break;
            case SettingKind::Text:
            case SettingKind::Code:
                if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                    // Typed one character at a time, as many as the limit lets in.
                    f.showPageOf(edit);
                    edit->setFocus();
                    edit->clear();
                    // With a limit of 12, 13 characters are typed and 12 must remain; with no
                    // limit, capacity plus 5 are typed (40 for a capacity of 35), and all of them
                    // must land.
                    const int tries = e.typingLimit > 0 ? e.typingLimit + 1 : e.capacity + 5;
                    for (int i = 0; i < tries; ++i)
                        QTest::keyClick(edit, '1');
                    QCOMPARE(edit->text().size(), e.typingLimit > 0 ? e.typingLimit : tries);
                } else {
                    // A text that is not a line edit must be a plain text edit, and it may have no
                    // typing limit.
                    QVERIFY2(qobject_cast<QPlainTextEdit*>(w) && e.typingLimit == 0, qPrintable(what));
                }
                break;
            // Reaction and notification sets are edited through a dialog that a push button opens.
            case SettingKind::ReactionSet:
            case SettingKind::NotificationSet:
                QVERIFY2(qobject_cast<QPushButton*>(w), qPrintable(what));
                break;
            // An entry of raw bytes must never name a control, so reaching this case fails the
            // test.
            case SettingKind::Bytes:
                QFAIL(qPrintable(what));
            }
        }
    }

    // Every control of the pages that holds a setting has its catalog entry.
    void everyControlHasAnEntry()
    {
        PagesFixture f;
        // Names are lower-cased on both sides, so a difference in letter case between the catalog
        // and an object name is not a failure.
        QSet<QString> named;
        for (const SettingEntry& e : SettingsCatalog()) {
            if (e.kind == SettingKind::ActionSet) {
                // An action set adds one name per named bit, using the same lowest-bit index as
                // the window check above.
                for (const NamedBit& bit : e.bits)
                    named.insert((e.control + QString::number(qCountTrailingZeroBits(bit.mask))).toLower());
            } else if (!e.control.isEmpty()) {
                named.insert(e.control.toLower());
            }
        }
        QStringList controls;
        for (QWidget* w : f.pages.findChildren<QWidget*>()) {
            // Widgets whose top-level window is not the pages are skipped.
            if (w->window() != &f.pages)
                continue;  // the dialogs
            // These widgets count as setting holders: SpinEdits, check boxes, plain text edits,
            // push buttons whose names start with "BB", and line edits other than the inner field
            // of a spin box or combo box.
            if (qobject_cast<SpinEdit*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QPlainTextEdit*>(w)
                || (qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget())
                    && !qobject_cast<QComboBox*>(w->parentWidget()))
                || (qobject_cast<QPushButton*>(w) && w->objectName().startsWith(QLatin1String("BB"))))
                controls << w->objectName();
        }
        // The lower bound keeps the check from passing when the search finds almost nothing.
        QVERIFY(controls.size() > 100);
        for (const QString& name : controls)
            QVERIFY2(named.contains(name.toLower()), qPrintable(name));
    }

    // The named bits of each reaction set are the dialog's boxes that its
    // kind of event shows, with the same captions.
    void reactionBitsAreTheDialogsBoxes()
    {
        // One dialog is reused for all three keys; ShowEvent sets it up again for each one.
        TFconfigNumberWeRe dialog;
        // The keys cover an ordinary input, the tamper input and the blocking input, whose dialogs
        // show different sets of boxes.
        for (const char* key : {"inputs.5.off.reaction", "special_inputs.tamper.on.reaction", "special_inputs.blocking.off.reaction"}) {
            const SettingEntry* e = FindSetting(QLatin1String(key));
            QVERIFY(e);
            dialog.ShowEvent(*e, Inactive);
            // Each box's object name is paired with the reaction bit it sets.
            const std::pair<const char*, std::uint8_t> names[] = {
                {"ChBNoActiv", Inactive},
                {"ChBONwy1IN", Output1On},
                {"ChBOFFwy1In", Output1Off},
                {"ChBonWy2In", Output2On},
                {"ChBOFFWY2iN", Output2Off},
                {"ChBTimeRaport", SpecialFunction},
                {"ChBTimeOFFWy1", AcousticAlarm},
                {"ChBTimeOFFWy2", LightAlarm},
            };
            QList<std::pair<QCheckBox*, std::uint8_t>> boxes;
            for (const auto& [name, bit] : names)
                boxes.append({FindNamed<QCheckBox>(&dialog, QLatin1String(name)), bit});
            QStringList shown;
            for (const auto& [box, bit] : boxes) {
                if (!box->isHidden())
                    shown << box->text();
                // A box is shown exactly when its bit is in the entry's mask.
                QCOMPARE(bool(e->where.mask & bit), !box->isHidden());
            }
            QStringList named;
            for (const NamedBit& bit : e->bits)
                named << bit.name;
            // The entry's bit names must match the shown boxes' captions, in this table's order.
            QCOMPARE(named, shown);
        }
    }
};

QTEST_MAIN(TestSettingsCatalogWindow)
#include "tst_settings_catalog_window.moc"

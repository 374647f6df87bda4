/*
 * Builds the phones page: four stacked blocks, one per user, each with a phone-number edit, a name
 * edit and a note editor at fixed positions, tied to the user's settings in the model. The number
 * edit runs every typed character through the phone setting's typing filter. The tab order visits
 * the number, name and note of each user in turn.
 */
#include "PhonesPage.h"

#include "CatalogSetting.h"
#include "FieldLabel.h"
#include "KeyPressHook.h"
#include "SettingBinders.h"
#include "SettingRules.h"
#include "TypingLimit.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Top of each user's block, 88 pixels apart; a separator sits 6 pixels above the blocks of users 2
// to 4.
constexpr int BlockTop[PhonesPage::UserCount] = {8, 96, 184, 272};

const SettingEntry& UserSetting(int u, const char* field)
{
    return EditedSetting(QStringLiteral("users.%1.%2").arg(u).arg(QLatin1String(field)));
}

}  // namespace

PhonesPage::PhonesPage(SettingsModel& model, QWidget* parent) : LazyPage(model, QStringLiteral("TabSheet2"), parent)
{
}

void PhonesPage::build()
{
    QWidget* page = body();
    page->setMinimumSize(681, 360);
    QWidget* previous = nullptr;
    for (int i = 0; i < UserCount; ++i) {
        const QString n = QString::number(i + 1);
        const int top = BlockTop[i];
        if (i > 0) {
            auto* line = new QFrame(page);
            line->setObjectName(QStringLiteral("Bevel") + n);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            line->setGeometry(0, top - 6, 681, 2);
        }
        const SettingEntry& phone = UserSetting(i + 1, "phone");
        const SettingEntry& name = UserSetting(i + 1, "name");
        const SettingEntry& note = UserSetting(i + 1, "note");
        auto* title = new QLabel(phone.group, page);
        title->setGeometry(8, top, 120, title->sizeHint().height());

        Enruser[i] = new QLineEdit(page);
        Enruser[i]->setObjectName(phone.control);
        Enruser[i]->setGeometry(72, top + 20, 121, 21);
        LimitTyping(Enruser[i], phone.typingLimit);
        PlaceLabel(page, phone.caption, 8, top + 24, 60, Enruser[i]);
        NameForAccess(Enruser[i], phone.group + u' ' + phone.caption);
        QLineEdit* number = Enruser[i];
        OnKeyPress(number, [this, number](QChar& key) { Enruser1KeyPress(number, key); });
        BindLineEdit(number, m_model, phone);

        Eosoba[i] = new QLineEdit(page);
        Eosoba[i]->setObjectName(name.control);
        Eosoba[i]->setGeometry(72, top + 48, 177, 21);
        PlaceLabel(page, name.caption, 8, top + 52, 60, Eosoba[i]);
        NameForAccess(Eosoba[i], name.group + u' ' + name.caption);
        BindLineEdit(Eosoba[i], m_model, name);

        Muser[i] = new QPlainTextEdit(page);
        Muser[i]->setObjectName(note.control);
        // Tab leaves the note instead of typing a tab character, which keeps the page's tab chain
        // working.
        Muser[i]->setTabChangesFocus(true);
        Muser[i]->setGeometry(288, top + 18, 377, 60);
        PlaceLabel(page, note.caption, 288, top + 2, 100, Muser[i]);
        NameForAccess(Muser[i], note.group + u' ' + note.caption);
        BindNoteEdit(Muser[i], m_model, note);

        for (QWidget* w : {static_cast<QWidget*>(Enruser[i]), static_cast<QWidget*>(Eosoba[i]), static_cast<QWidget*>(Muser[i])}) {
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
    }
}

void PhonesPage::Enruser1KeyPress(QLineEdit* sender, QChar& key)
{
    // Enter is swallowed and acts as Tab, moving the focus on to the user's name edit.
    if (key == u'\r') {
        key = QChar(0);
        MoveFocusOn(sender);
        return;
    }
    // Text that holds a space is cleared before the key goes through, so typing starts a fresh
    // number.
    if (sender->text().contains(u' '))
        sender->clear();
    // With a selection, the key will replace it, so the filter is told the selection's start as
    // the insertion point.
    const int caret = sender->hasSelectedText() ? sender->selectionStart() : sender->cursorPosition();
    int user = 1;
    for (int i = 0; i < UserCount; ++i)
        if (Enruser[i] == sender)
            user = i + 1;
    // The filter may return QChar(0), which makes the hook swallow the key.
    key = FilterTypedKey(UserSetting(user, "phone"), sender->text(), caret, key);
}

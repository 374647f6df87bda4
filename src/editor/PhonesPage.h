#pragma once

#include "LazyPage.h"

#include <QChar>

class QLineEdit;
class QPlainTextEdit;

// The page "numery telefonów": for each of the four users the phone number,
// a name and a free note.
class PhonesPage : public LazyPage {
    Q_OBJECT
public:
    static constexpr int UserCount = 4;

    explicit PhonesPage(SettingsModel& model, QWidget* parent = nullptr);

    // Enter moves the focus on; a text holding a blank is emptied before the
    // key is judged; digits, Backspace, Tab and one leading sign pass.
    void Enruser1KeyPress(QLineEdit* sender, QChar& key);

protected:
    void build() override;

private:
    QLineEdit* Enruser[UserCount] = {};
    QLineEdit* Eosoba[UserCount] = {};
    QPlainTextEdit* Muser[UserCount] = {};
};

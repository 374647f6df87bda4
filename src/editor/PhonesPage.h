#pragma once

#include "ConfigRecord.h"

#include <QChar>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

// The page "numery telefonów": for each of the four users the phone number,
// a name and a free note.
class PhonesPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int UserCount = 4;

    explicit PhonesPage(QWidget* parent = nullptr);

    // Enter moves the focus on; a text holding a blank is emptied before the
    // key is judged; digits, Backspace, Tab and one leading sign pass.
    void Enruser1KeyPress(QLineEdit* sender, QChar& key);

    // True when every number longer than two characters begins with "+".
    bool UsersNumbersValid() const;

    void LoadUserPhones(const TConfigRecord& config);
    void StoreUserPhones(TConfigRecord& config) const;
    void LoadUserDirectory(const TUserDirectory& users);
    void StoreUserDirectory(TUserDirectory& users) const;

    // User u = 1..4: the number and the name as they stand now.
    QLineEdit* NumberEdit(int u) const { return Enruser[u - 1]; }
    QLineEdit* NameEdit(int u) const { return Eosoba[u - 1]; }

private:
    QLineEdit* Enruser[UserCount];
    QLineEdit* Eosoba[UserCount];
    QPlainTextEdit* Muser[UserCount];
};

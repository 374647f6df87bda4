#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class LinkLabel;

// The about window: the program's emblem, name, version, a credit line and the
// maker's web address, which opens in the browser when clicked. One instance is
// created at start-up and reused; the help menu shows it modally.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Opens the maker's web site (the click on Comments).
    void CommentsClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Credits;
    LinkLabel* Comments;
    QPushButton* OKButton;
};

#pragma once

#include <QComboBox>

// The port field: an editable combo box that says when its list is about to
// open, so that the list can be read again first.
class PortComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override;

signals:
    void popupAboutToShow();
};

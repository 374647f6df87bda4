/*
 * This signals before opening, so directly connected slots refill the list first.
 */
#include "PortComboBox.h"

void PortComboBox::showPopup()
{
    emit popupAboutToShow();
    QComboBox::showPopup();
}

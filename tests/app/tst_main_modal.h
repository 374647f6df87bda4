#pragma once

// Kept for tests written before the shared helpers: a message box is answered
// with AnsweredBoxes, a file dialog with FileDialogAnswer, any other modal
// window with DialogAnswer.
#include "AnsweredBoxes.h"
#include "DialogAnswer.h"

template <typename T>
using ModalAnswer = DialogAnswer<T>;

// Answers the message boxes while it lives, noting the caption and text of the last.
struct MessageBoxAnswer : AnsweredBoxes {
    MessageBoxAnswer(QString* caption, QString* text)
    {
        onShown = [caption, text](const ShownBox& box) {
            *caption = box.caption;
            *text = box.text;
        };
    }
    bool answered() const { return !isEmpty(); }
};

#pragma once

// Kept for tests written before the shared helpers: a message box is answered
// with AnsweredBoxes, any other modal window with DialogAnswer.
#include "DialogAnswer.h"

class ModalAnswer : public DialogAnswer<QWidget> {
public:
    using DialogAnswer<QWidget>::DialogAnswer;
    bool seen() const { return answered(); }
};

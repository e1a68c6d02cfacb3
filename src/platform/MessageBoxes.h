#pragma once

#include <QString>

// Every message box of the program goes through here, so tests can answer them.
class MessageBoxes {
public:
    enum class Icon { None, Critical, Question, Exclamation, Information };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    struct Request {
        QString title;
        QString text; // line breaks as the program wrote them: CR, LF or CR LF
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
    };

    virtual ~MessageBoxes() = default;
    virtual Answer show(const Request& request) = 0;
};

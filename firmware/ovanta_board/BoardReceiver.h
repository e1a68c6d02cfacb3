// Reads the program's messages one byte at a time: the probe "90/" and the texts
// "9/" + text + "/". Plain C++ without the Arduino library, so that the program's tests
// run the board's own reading on a stand-in board.
//
// A text never holds "/": the program sends a "/" of its texts as "|", shown here as
// "/" again. So every "/" after a "9/" ends that text, and between messages everything
// up to the next "9/" (or "90/") is skipped: a stray "/" inside a text cuts only that
// message short, and the message after it is read whole.
#ifndef OVANTA_BOARD_RECEIVER_H
#define OVANTA_BOARD_RECEIVER_H

class BoardReceiver {
public:
    enum Event { Nothing, Probe, Text };
    static const int kMaxText = 48;

    // One byte; Text when a text is complete (text() holds it until the next byte).
    Event feed(char c) {
        switch (m_state) {
        case Idle:
            if (c == '9') m_state = Nine;
            return Nothing;
        case Nine:
            if (c == '/') {
                m_length = 0;
                m_text[0] = '\0';
                m_state = InText;
            } else if (c == '0') {
                m_state = NineZero;
            } else if (c != '9') {
                m_state = Idle;
            }
            return Nothing;
        case NineZero:
            m_state = c == '9' ? Nine : Idle;
            return c == '/' ? Probe : Nothing;
        case InText:
            if (c == '/') {
                m_state = Idle;
                return Text;
            }
            // A text longer than the display keeps its start.
            if (m_length < kMaxText) {
                m_text[m_length++] = c == '|' ? '/' : c;
                m_text[m_length] = '\0';
            }
            return Nothing;
        }
        return Nothing;
    }

    const char* text() const { return m_text; }

private:
    enum State { Idle, Nine, NineZero, InText };
    State m_state = Idle;
    int m_length = 0;
    char m_text[kMaxText + 1] = "";
};

#endif

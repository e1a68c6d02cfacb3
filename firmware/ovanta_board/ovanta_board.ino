// The classroom board of Ovanta.
//
// The program looks for the board at start-up by sending "90/" on each serial port;
// the board answers with its identification text (default "OVA", the same three letters
// as the program's setting Board/Identification in Ovt.ini). After that the program
// sends short texts framed as "9/" + text + "/": the class and name of the pupil who
// logs in, the picture a pupil clicks or names, "Foutje  " after a wrong drop, and
// state words such as "LOG IN  " and "- FAME -". The board shows the newest text on the
// first line of a 16 x 2 text display and the one before it on the second line. A "/"
// in a text (a class "3H/V") comes as "|" and is shown as "/" (see BoardReceiver.h).
//
// Wiring (HD44780 display in 4-bit mode): RS 12, E 11, D4 5, D5 4, D6 3, D7 2.

#include <LiquidCrystal.h>

#include "BoardReceiver.h"

static const char kIdentification[] = "OVA";
static const long kBaud = 115200;
static const int kMaxText = BoardReceiver::kMaxText;

LiquidCrystal lcd(12, 11, 5, 4, 3, 2);
BoardReceiver receiver;

char current[kMaxText + 1] = "";
char previous[kMaxText + 1] = "";

void showLine(int row, const char* text) {
  lcd.setCursor(0, row);
  for (int i = 0; i < 16; ++i)
    lcd.write(text[i] ? text[i] : ' ');
}

void show(const char* text) {
  strncpy(previous, current, kMaxText);
  strncpy(current, text, kMaxText);
  current[kMaxText] = '\0';
  showLine(0, current);
  showLine(1, previous);
}

void setup() {
  Serial.begin(kBaud);
  lcd.begin(16, 2);
  show("Ovanta");
}

void loop() {
  while (Serial.available() > 0) {
    switch (receiver.feed((char)Serial.read())) {
    case BoardReceiver::Probe:
      Serial.print(kIdentification);
      Serial.print(" ready\r\n");
      break;
    case BoardReceiver::Text:
      show(receiver.text());
      break;
    default:
      break;
    }
  }
}

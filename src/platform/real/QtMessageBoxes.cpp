/*
 * Shows one modal message box built from a Request and turns the button pressed into an Answer.
 * The text's line endings are made uniform and shown as plain text. Icon and button sets map one
 * to one onto Qt's standard ones. The box gets the shared dialog flags and stays on top.
 */
#include "platform/real/QtMessageBoxes.h"

#include "platform/DesktopWindow.h"

#include <QApplication>
#include <QMessageBox>

MessageBoxes::Answer QtMessageBoxes::show(const Request& request) {
    QString text = request.text;
    // "\r\n" is replaced before a lone "\r", so "a\r\nb" becomes "a\nb"; in the other order it
    // would become "a\n\nb", an extra empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QMessageBox box;
    box.setWindowTitle(request.title);
    // The texts hold what pupils, teachers and the content wrote (a pasted name, a file
    // name): a text that happens to begin like a tag is still shown as it stands.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (request.icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Exclamation:
        // Exclamation has no Qt icon of its own and shows Qt's Warning icon.
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    switch (request.buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    box.setWindowFlags(DesktopWindow::dialogFlags() | Qt::WindowStaysOnTopHint);
    DesktopWindow::keepRestored(&box);
    // Only Yes, No and Cancel have their own answers; every other result, Ok included, comes back
    // as Ok.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return Answer::Ok;
    }
}

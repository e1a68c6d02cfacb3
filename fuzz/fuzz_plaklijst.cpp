// A pupil list pasted from the clipboard into the teacher's form: cut into entries, each
// entry into its cells, and the one message for the entries that are no pupil.

#include "FuzzSupport.h"
#include "teacher/Plaklijst.h"

namespace {
// Every character a message box starts a new line at.
bool breaksLine(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\v') ||
           c == QLatin1Char('\f') || c == QChar(0x85) || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(Fuzz::bytes(data, size));
    const QStringList entries = Plaklijst::knip(text);
    FUZZ_CHECK(entries.size() == text.count(QLatin1Char('*')));

    QList<Plaklijst::Weigering> refused;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const std::optional<Plaklijst::Invoer> in = Plaklijst::ontleed(entries[i]);
        if (!in) {
            refused.append({int(i + 1), Plaklijst::Reden::Vorm, entries[i], {}});
            continue;
        }
        // One pupil, one row: no cell of it holds a line end, class and number no TAB.
        for (const QString& cell : {in->klas, in->nummer, in->naam})
            FUZZ_CHECK(!cell.contains(QLatin1Char('\r')) && !cell.contains(QLatin1Char('\n')));
        FUZZ_CHECK(!in->klas.contains(QLatin1Char('\t')) && !in->nummer.contains(QLatin1Char('\t')));
        FUZZ_CHECK(!Plaklijst::zonderVoorloopSpaties(in->klas).isEmpty());
        // What is not refused is stored: no control character, nothing past its column.
        const std::optional<Plaklijst::Reden> why = Plaklijst::keur(*in);
        if (why) {
            refused.append({int(i + 1), *why, entries[i], *in});
            continue;
        }
        for (const QString& cell : {in->klas, in->naam})
            for (const QChar c : cell)
                FUZZ_CHECK(c.category() != QChar::Other_Control && !breaksLine(c));
        // The same row found in the table is told with the rest.
        refused.append({int(i + 1), Plaklijst::Reden::AlAanwezig, entries[i], *in});
    }
    if (!refused.isEmpty()) {
        // One message for any number of refused rows, whatever they hold: a box that fits
        // on the screen, its lines apart (the message breaks its lines with CR alone).
        const QString message = Plaklijst::weigeringenMelding(refused, int(entries.size()));
        qsizetype lines = 0;
        for (const QChar c : message)
            lines += breaksLine(c) ? 1 : 0;
        FUZZ_CHECK(lines == message.count(QLatin1Char('\r')) && lines <= 30);
        FUZZ_CHECK(message.size() <= 3000);
    }
    return 0;
}

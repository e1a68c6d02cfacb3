// The word list of a chapter ("Nederlands.txt"), read as the games read it: a record of
// a few fields for each picture, then nothing more.

#include "FuzzSupport.h"
#include "frame/catalogue/WordList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = Fuzz::bytes(data, size);
    const QString path = Fuzz::writeScratch(QStringLiteral("Nederlands.txt"), input);

    // DragIt's boards take up to three fields for each of fifteen pictures.
    const QList<QStringList> records = ChapterContent::readRecords(path, 15, 3);
    FUZZ_CHECK(records.size() == 15);
    for (const QStringList& r : records)
        FUZZ_CHECK(r.size() == 3);

    // Every field of the whole file: a field never holds a line end, and each one uses
    // up at least one character, so a list of any content is read to its end.
    const QString text = TextFields::decode(input);
    TextFields fields(text);
    qsizetype count = 0;
    while (!fields.atEnd()) {
        const QString field = fields.next();
        FUZZ_CHECK(!field.contains(QLatin1Char('\r')) && !field.contains(QLatin1Char('\n')));
        FUZZ_CHECK(++count <= text.size());
    }
    FUZZ_CHECK(fields.next().isEmpty());
    return 0;
}

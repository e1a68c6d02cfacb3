#include "halloffame/FameRanking.h"

#include "frame/data/Store.h"
#include "platform/ContentPaths.h"

#include <algorithm>

namespace Fame {

const QVector<Subject>& subjects() {
    using By = Subject::ChapterBy;
    static const QVector<Subject> list = {
        {QStringLiteral("Engels"),
         QStringLiteral("Engels"),
         By::Position,
         {QStringLiteral("Zomaar Wat"), QStringLiteral("Wild Animals I"), QStringLiteral("Wild Animals II"),
          QStringLiteral("Domestic Animals"), QStringLiteral("Insects I"), QStringLiteral("Insects II"),
          QStringLiteral("Music"), QStringLiteral("Computers"), QStringLiteral("Tools"),
          QStringLiteral("Sports I"), QStringLiteral("Sports II"), QStringLiteral("Vegetables")},
         QStringLiteral("\\Afbeeldingen\\Algemeen\\Engels.BMP")},
        {QStringLiteral("Duits"),
         QStringLiteral("Duits"),
         By::Position,
         {QStringLiteral("Zomaar wat"), QStringLiteral("Transport"),
          QStringLiteral("Kapitel 10 blz 21 einpacken"), QStringLiteral("Kapitel 10 blz 22 wiso aufraumen"),
          QStringLiteral("Kapitel 10 blz 24 Quasselecke"), QStringLiteral("Kapitel 10 blz 25 Auspacken"),
          QStringLiteral("Kapitel 10 blz 28 Und der dritte nickte dazu")},
         QStringLiteral("\\Afbeeldingen\\Algemeen\\Duits.BMP")},
        {QStringLiteral("Nask"),
         QStringLiteral("Natuurkunde"),
         By::Fixed,
         {QStringLiteral("F = m x a")},
         QStringLiteral("\\Afbeeldingen\\Algemeen\\Nask.BMP")},
        {QStringLiteral("Elektro"),
         QStringLiteral("Elektro"),
         By::Text,
         {QStringLiteral("U = I x R"), QStringLiteral("P = U x I"), QStringLiteral("Symbolen Installatie"),
          QStringLiteral("Symbolen Stroomkring"), QStringLiteral("Symbolen Elektronica"),
          QStringLiteral("Elektronica"), QStringLiteral("Schakelmateriaal")},
         QStringLiteral("\\Afbeeldingen\\Algemeen\\Elektro.BMP")},
        {QStringLiteral("Metaal"),
         QStringLiteral("Metaal"),
         By::Text,
         {QStringLiteral("Lasnaden"), QStringLiteral("Symbolen Lasnaden")},
         QStringLiteral("\\Afbeeldingen\\Algemeen\\Metaal.BMP")},
        {QStringLiteral("Pneumatiek"),
         QStringLiteral("Pneumatiek"),
         By::Text,
         {QStringLiteral("Onderdelen_01"), QStringLiteral("Symbolen_01")},
         QStringLiteral("\\Afbeeldingen\\Algemeen\\Pneumatiek.BMP")},
        {QStringLiteral("Biologie"),
         QStringLiteral("Orgaanstelsel"),
         By::Text,
         {QStringLiteral("Orgaanstelsel")},
         QStringLiteral("\\Afbeeldingen\\Algemeen\\Biologie.BMP")},
        {QStringLiteral("Voeding en Gezondheid"),
         QStringLiteral("Voeding_en_Gezondheid"),
         By::Position,
         {QStringLiteral("Groente"), QStringLiteral("Fruit")},
         QStringLiteral("\\Afbeeldingen\\Algemeen\\Voeding en Gezondheid.BMP")},
        {QStringLiteral("Foto's"),
         QStringLiteral("Groep"),
         By::Position,
         {QStringLiteral("Groep 1"), QStringLiteral("Groep 2"), QStringLiteral("Groep 3"),
          QStringLiteral("Groep 4")},
         QStringLiteral("\\Afbeeldingen\\Algemeen\\Foto.BMP")},
        {QStringLiteral("Technologie"),
         QStringLiteral("Technologie"),
         By::Position,
         {QStringLiteral("TN Elek. Symbolen I"), QStringLiteral("TN Elek. Symbolen II"),
          QStringLiteral("ZW Ingredi\u00EBnten 01")},
         QStringLiteral("\\Afbeeldingen\\Algemeen\\Technologie.BMP")},
    };
    return list;
}

const Subject* subject(const QString& name) {
    for (const Subject& s : subjects())
        if (s.name == name) return &s;
    return nullptr;
}

Kind kindOf(const QString& text) {
    if (text == kGamen) return Kind::Time;
    if (text == kSlepen) return Kind::Dragged;
    return Kind::None;
}

QString column(const QString& subjectName, const QString& chapterText, int chapterIndex,
               const QString& kindText) {
    const Kind kind = kindOf(kindText);
    const Subject* s = subject(subjectName);
    if (kind == Kind::None || !s) return {};
    int number = 0;
    switch (s->chapterBy) {
    case Subject::ChapterBy::Fixed:
        number = 1;
        break;
    case Subject::ChapterBy::Text:
        number = int(s->chapters.indexOf(chapterText)) + 1;
        break;
    case Subject::ChapterBy::Position:
        // A position outside the subject's chapters names no column of the table.
        if (chapterIndex >= 0 && chapterIndex < s->chapters.size()) number = chapterIndex + 1;
        break;
    }
    if (number == 0) return {};
    const QString twoDigits = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    if (kind == Kind::Dragged) return s->prefix + QStringLiteral("_D") + twoDigits;
    // The photo subject's time columns were named without the leading zero.
    if (s->prefix == QLatin1String("Groep")) return s->prefix + QLatin1Char('_') + QString::number(number);
    return s->prefix + QLatin1Char('_') + twoDigits;
}

Order orderOf(const QString& subjectName) {
    // The drills store the time of a faultless game: the smallest is the best. The
    // games keep a pupil's longest won game, so there the largest leads.
    if (subjectName == QLatin1String("Nask") || subjectName == QLatin1String("Elektro")) return Order::Normal;
    return subject(subjectName) ? Order::Reversed : Order::None;
}

QString orderWord(Order order) {
    switch (order) {
    case Order::Normal:
        return QStringLiteral("Normaal");
    case Order::Reversed:
        return QStringLiteral("Omgekeerd");
    case Order::None:
        break;
    }
    return {};
}

QString timeLine(qint64 ms) {
    const qint64 minutes = ms / 60000;
    const qint64 seconds = (ms - 60000 * minutes) / 1000;
    const qint64 millis = ms - 60000 * minutes - 1000 * seconds;
    return QStringLiteral("%1 Min. %2 Sec. %3 mSec.").arg(minutes).arg(seconds).arg(millis);
}

} // namespace Fame

// --- FameRanking

FameRanking::FameRanking(Fame::Kind kind, QString klasFilter)
    : m_kind(kind), m_filter(std::move(klasFilter)), m_filterUtf8(m_filter.toUtf8()),
      m_all(m_filter == Fame::kAlleKlassen) {}

bool FameRanking::passes(const QVariant& klas) const {
    if (m_all) return true;
    return !klas.isNull() && klas.toString() == m_filter;
}

void FameRanking::addRow(const QVariant& klas, const QVariant& naam, const QVariant& value) {
    if (m_kind == Fame::Kind::None || !passes(klas)) return;
    Entry e;
    if (m_kind == Fame::Kind::Time) {
        if (value.isNull() || !value.isValid()) return;
        bool ok = false;
        e.value = value.toLongLong(&ok);
        // A value that is no number cannot be ranked.
        if (!ok) return;
    } else if (!isTrue(value)) {
        return;
    }
    // A Null class or name adds nothing to the entry's text.
    e.klas = klas.isNull() ? QString() : klas.toString();
    e.naam = naam.isNull() ? QString() : naam.toString();
    m_entries.append(std::move(e));
    m_haveTexts = false;
}

void FameRanking::addScanned(const TableScan& row) {
    // Rows of another class and rows without a result are passed over on the stored
    // values themselves, without making strings of them.
    if (m_kind == Fame::Kind::None || row.isNull(2)) return;
    if (!m_all && !row.textIs(0, m_filterUtf8)) return;
    // A whole number, as the games store it, goes straight in; any other stored value
    // takes the general way.
    if (!row.isInteger(2)) {
        addRow(row.value(0), row.value(1), row.value(2));
        return;
    }
    const qint64 value = row.number(2);
    if (m_kind == Fame::Kind::Dragged && value == 0) return;
    m_entries.append(Entry{m_kind == Fame::Kind::Time ? value : 0, row.text(0), row.text(1)});
    m_haveTexts = false;
}

void FameRanking::finish() {
    // Time entries by value, then class, then name; dragged entries by class and name.
    // Names compare as the program's sorted lists do (without regard to case first).
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        if (a.value != b.value) return a.value < b.value;
        if (a.klas != b.klas) return ContentPaths::nameLess(a.klas, b.klas);
        return ContentPaths::nameLess(a.naam, b.naam);
    });
}

const QStringList& FameRanking::texts() const {
    if (!m_haveTexts) {
        m_texts.clear();
        m_texts.reserve(m_entries.size());
        for (const Entry& e : m_entries)
            m_texts.append(textOf(e));
        m_haveTexts = true;
    }
    return m_texts;
}

QStringList FameRanking::ascending() const {
    return texts();
}

QStringList FameRanking::descending() const {
    QStringList out(texts().crbegin(), texts().crend());
    return out;
}

std::optional<Fame::Place> FameRanking::place(int nummer, Fame::Order order) const {
    if (order == Fame::Order::None) return std::nullopt;
    const int n = count();
    const int index = order == Fame::Order::Normal ? nummer - 1 : n - nummer;
    if (nummer < 1 || index < 0 || index >= n) return Fame::Place{Fame::kNoEntry, Fame::kNoEntry};
    const Entry& e = m_entries[index];
    return Fame::Place{QStringLiteral(" %1 - ").arg(nummer) + QLatin1Char(' ') + e.klas + QLatin1Char(' ') +
                           e.naam,
                       Fame::timeLine(e.value)};
}

QString FameRanking::entryText(Fame::Kind kind, qint64 value, const QString& klas, const QString& naam) {
    QString out;
    out.reserve(9 + klas.size() + naam.size());
    if (kind == Fame::Kind::Time) {
        // Seven digits is the list's own key width; a longer time keeps all its digits
        // so the text never lies about the value.
        if (value >= 0 && value <= 9999999) {
            char key[7];
            for (int i = 6; i >= 0; --i, value /= 10)
                key[i] = char('0' + value % 10);
            out.append(QLatin1String(key, 7));
        } else {
            out.append(QString::number(value));
        }
        out.append(QLatin1Char(' '));
    }
    out.append(klas);
    out.append(QLatin1Char(' '));
    out.append(naam);
    return out;
}

FameRanking FameRanking::walk(const Fame::Choice& choice) {
    FameRanking ranking(Fame::kindOf(choice.kind), choice.klas);
    const QString col = Fame::column(choice.subject, choice.chapter, choice.chapterIndex, choice.kind);
    if (col.isEmpty()) return ranking;

    Database db = Database::open(Database::Access::Read);
    // The three columns the ranking needs, read together row by row in table order:
    // one statement for the whole table instead of a lookup per row and column.
    TableScan rows = [&] {
        try {
            return db.Scan(QStringLiteral("leerlingen"),
                           {QStringLiteral("klas"), QStringLiteral("naam"), col});
        } catch (const StoreError& e) {
            if (e.cause() != StoreError::Cause::Other) throw;
            throw StoreError(e.message() +
                             QStringLiteral("\n\nDeze ranglijst kan daarom niet worden getoond."));
        }
    }();
    while (rows.next())
        ranking.addScanned(rows);
    db.Close();
    ranking.finish();
    return ranking;
}

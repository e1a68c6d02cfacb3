#include "halloffame/FameRanking.h"

#include "frame/catalogue/Catalogue.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/data/Store.h"
#include "frame/text/NameOrder.h"

#include <algorithm>

namespace Fame {

namespace {
// How the screen finds a subject's chapter: the drills' subjects and those whose
// chapters were named after their folders by the chapter's text, the others by its
// place in the list, and physics always by its one chapter.
Subject::ChapterBy chapterBy(int vakIndex) {
    switch (vakIndex) {
    case 2:
        return Subject::ChapterBy::Fixed;
    case 3:
    case 6:
    case 7:
    case 9:
        return Subject::ChapterBy::Text;
    default:
        return Subject::ChapterBy::Position;
    }
}
} // namespace

const QVector<Subject>& subjects() {
    // The frame's catalogue, as the hall of fame spells it.
    static const QVector<Subject> list = [] {
        using Catalogue::Screen;
        QVector<Subject> out;
        for (int vak : Catalogue::subjectOrder(Screen::HallOfFame)) {
            const Catalogue::Subject* c = Catalogue::subject(vak);
            Subject s;
            s.vakIndex = vak;
            s.name = c->text(Screen::HallOfFame);
            s.prefix = c->veldPrefix;
            s.chapterBy = chapterBy(vak);
            for (const Catalogue::Chapter& ch : Catalogue::chapters(Screen::HallOfFame, vak)) {
                s.chapters << ch.text;
                s.numbers << ch.number;
            }
            s.picture = ContentTree::subjectPicture(vak);
            out << s;
        }
        return out;
    }();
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
        number = s->numbers.value(0);
        break;
    case Subject::ChapterBy::Text:
        if (const qsizetype at = s->chapters.indexOf(chapterText); at >= 0) number = s->numbers.at(at);
        break;
    case Subject::ChapterBy::Position:
        // A position outside the subject's chapters names no column of the table.
        if (chapterIndex >= 0 && chapterIndex < s->numbers.size()) number = s->numbers.at(chapterIndex);
        break;
    }
    if (number == 0) return {};
    return kind == Kind::Dragged ? Catalogue::draggedColumn(s->vakIndex, number)
                                 : Catalogue::timeColumn(s->vakIndex, number);
}

Order orderOf(const QString& subjectName) {
    // The drills store the time of a faultless game: the smallest is the best. The
    // games keep a pupil's longest won game, so there the largest leads.
    if (subjectName == QLatin1String("Nask") || subjectName == QLatin1String("Elektro")) return Order::Normal;
    return subject(subjectName) ? Order::Reversed : Order::None;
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
    e.text = e.klas + QLatin1Char(' ') + e.naam;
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
    QString klas = row.text(0);
    QString naam = row.text(1);
    QString text = klas + QLatin1Char(' ') + naam;
    m_entries.append(
        Entry{m_kind == Fame::Kind::Time ? value : 0, std::move(klas), std::move(naam), std::move(text)});
    m_haveTexts = false;
}

void FameRanking::finish() {
    // The sorted list orders its entries by their whole text, in the order of the
    // program's other sorted lists (as a Dutch reader looks names up): "3A B Anna" before
    // "3A Zed", "Ömer" between "Oscar" and "Pieter". A time entry's text starts with its
    // value, so times stand by value (also those too long for the seven-digit key), then
    // by the text behind it.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        if (a.value != b.value) return a.value < b.value;
        return NameOrder::less(a.text, b.text);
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

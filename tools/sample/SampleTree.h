#pragma once

#include "SampleWords.h"
#include "Speech.h"
#include "frame/catalogue/Catalogue.h"
#include "platform/ContentPaths.h"

#include <QHash>
#include <QSet>
#include <QStringList>

// Writes a complete sample content tree into a program folder: every fixed folder and
// file of the content tree, every chapter folder of every screen with a handful of
// items and their word list, counterparts, DragIt's extra files for a few items, the
// default voice set's voices and the voice sets' samples.
class SampleTree {
public:
    SampleTree(const QString& programFolder, bool speech);

    // Returns the problems met; empty when the tree is complete.
    QStringList write();
    int filesWritten() const { return m_files; }
    bool spoken() const { return m_speech.available(); }

private:
    struct ChapterFolder {
        QString folder;
        int fields = 1;
        bool wmf = false;
        QList<int> subjects;
        const SampleWords::Folder* data = nullptr;
    };

    // The path on disk of a path of the content tree, matched without regard to case
    // against what already exists, with its folder made.
    QString target(const QString& relative);
    bool save(const QString& relative, const QByteArray& bytes);
    bool saveImage(const QString& relative, const QImage& image, const char* format);
    void say(const QString& relative, const QString& text, const QString& language, int pitch = 50);

    void collectChapterFolders();
    void writeChapter(const ChapterFolder& c);
    void writeWordList(const ChapterFolder& c);
    void writeCounterparts();
    void writeExtras();
    void writeFixedFiles();
    void writeFixedFile(const QString& relative);
    void writeEffectSound(const QString& relative);
    void writeVoices();

    QList<SampleWords::Item> itemsOf(const ChapterFolder& c) const;
    const SampleWords::Item* itemFor(const ChapterFolder& c, const QString& word) const;

    ContentPaths m_paths;
    Speech m_speech;
    QList<ChapterFolder> m_chapters;
    QHash<QString, int> m_chapterByKey;
    QSet<QString> m_spoken;
    QList<SampleWords::Item> m_generic;
    QStringList m_problems;
    int m_files = 0;
};

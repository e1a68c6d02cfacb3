/*
 * Writes spoken sample words as WAV files in two passes. say() writes a tone from placeholder() at
 * once and, when espeak-ng was found, queues a job. finish() then runs espeak-ng on the queued
 * jobs several at a time, decodes each result, downsamples and trims it, and writes it over the
 * tone. The job queue is the state shared by the two calls, and finish() empties it.
 */
#include "Speech.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <deque>
#include <memory>

namespace {
// The highest sample rate kept; downsample() halves espeak-ng's output until the rate is at or
// below this.
constexpr int kMaxRate = 11025;

// espeak-ng pads its words with silence; the sample words need none of it.
Wav::Sound trimmed(Wav::Sound s) {
    // Samples within ±300 count as quiet. An all-quiet sound leaves first at the end, so only its
    // last pad samples remain.
    const auto loud = [](qint16 v) { return v > 300 || v < -300; };
    qsizetype first = 0, last = s.samples.size();
    while (first < last && !loud(s.samples[first]))
        ++first;
    while (last > first && !loud(s.samples[last - 1]))
        --last;
    // A margin of 20 ms at each end, which is 220 samples at 11025 Hz, clipped to the sound's
    // bounds.
    const qsizetype pad = s.rate / 50;
    first = std::max<qsizetype>(0, first - pad);
    last = std::min<qsizetype>(s.samples.size(), last + pad);
    s.samples = s.samples.mid(first, last - first);
    return s;
}
} // namespace

Speech::Speech(bool wanted) {
    if (!wanted) return;
    // Run by its absolute path, never through a shell.
    const QString found = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (!found.isEmpty() && QFileInfo(found).isAbsolute()) m_espeak = found;
}

Wav::Sound Speech::placeholder(const QString& text) {
    // A case-blind hash picks one of 12 base pitches from 330 to 770 Hz. For "a", h is 97 and 97 %
    // 12 is 1, so the tone rises from 370 to 462.5 Hz over 110 ms and then falls back over 90 ms.
    uint h = 0;
    for (QChar c : text)
        h = h * 31 + c.toLower().unicode();
    const double base = 330 + (h % 12) * 40;
    return Wav::join({Wav::tone(base, base * 1.25, 110, 0.4), Wav::tone(base * 1.25, base, 90, 0.3)});
}

bool Speech::writeSound(const QString& absolutePath, const Wav::Sound& sound) {
    QFile f(absolutePath);
    if (!f.open(QIODevice::WriteOnly)) return false;
    return f.write(Wav::encode(sound)) > 0;
}

void Speech::say(const QString& absolutePath, const QString& text, const QString& language, int pitch) {
    writeSound(absolutePath, placeholder(text));
    if (available()) m_jobs << Job{absolutePath, text, language, pitch};
}

int Speech::finish() {
    if (m_jobs.isEmpty()) return 0;
    QTemporaryDir tmp;
    // Without a temporary folder no job can run, so every queued word counts as failed.
    if (!tmp.isValid()) return int(m_jobs.size());
    const int parallel = std::clamp(QThread::idealThreadCount(), 2, 8);
    int failed = 0;
    struct Running {
        std::unique_ptr<QProcess> process;
        Job job;
        QString out;
    };
    std::deque<Running> running;
    qsizetype next = 0;

    // Waits up to 30 s for the process. A timeout, crash, non-zero exit, unreadable output or
    // output that trims to nothing counts as a failure.
    auto collect = [&](Running& r) {
        bool ok = r.process->waitForFinished(30000) && r.process->exitStatus() == QProcess::NormalExit &&
                  r.process->exitCode() == 0;
        if (!ok) r.process->kill();
        QFile f(r.out);
        Wav::Sound sound;
        ok = ok && f.open(QIODevice::ReadOnly) && Wav::decode(f.readAll(), sound);
        if (ok) {
            sound = trimmed(Wav::downsample(sound, kMaxRate));
            ok = !sound.samples.isEmpty() && writeSound(r.job.path, sound);
        }
        if (!ok) ++failed; // the tone written by say() stays
    };

    while (next < m_jobs.size() || !running.empty()) {
        while (next < m_jobs.size() && int(running.size()) < parallel) {
            Running r;
            r.job = m_jobs[next];
            r.out = tmp.filePath(QStringLiteral("w%1.wav").arg(next));
            r.process = std::make_unique<QProcess>();
            r.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // A leading "-" would read as an option.
            const QString text =
                r.job.text.startsWith(QLatin1Char('-')) ? QLatin1Char(' ') + r.job.text : r.job.text;
            r.process->start(m_espeak, {QStringLiteral("-v"), r.job.language, QStringLiteral("-s"),
                                        QStringLiteral("165"), QStringLiteral("-p"),
                                        QString::number(r.job.pitch), QStringLiteral("-w"), r.out, text});
            ++next;
            running.push_back(std::move(r));
        }
        // Jobs are collected oldest first, so no new process starts until the oldest running one
        // has finished.
        collect(running.front());
        running.pop_front();
    }
    m_jobs.clear();
    return failed;
}

// A program with a decoder process of its own, for the test that the decoder ends with
// the program that started it, however that one ends.
//
//   decoder_owner <picture>   starts the decoder (OVANTA_DECODER) and has it decode the
//                             picture, prints "decoder <pid> <width>x<height>" and waits
//                             until its input closes (or it is killed)
#include "platform/real/DecoderProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    DecoderProcess decoder;
    QImage picture;
    QEventLoop loop;
    const std::optional<DecoderProcess::Picture> now =
        decoder.picture({QString::fromLocal8Bit(argv[1]), QSize(), Qt::transparent, false}, &loop,
                        [&](const DecoderProcess::Picture& p) {
                            picture = p.image;
                            loop.quit();
                        });
    if (now)
        picture = now->image;
    else
        loop.exec();
    // The picture decoder is this program's one child.
    QByteArray children;
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (f.open(QIODevice::ReadOnly)) children += f.readAll();
    }
    std::printf("decoder %s %dx%d\n", children.trimmed().constData(), picture.width(), picture.height());
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
}

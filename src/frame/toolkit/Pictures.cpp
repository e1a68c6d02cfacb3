#include "frame/toolkit/Pictures.h"

#include "frame/toolkit/Controls.h"
#include "platform/Platform.h"
#include "platform/RegularFile.h"

#include <QCache>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace {

// Those waiting for a picture still to come.
struct Waiter {
    QPointer<QObject> context;
    bool hasContext = false;
    Pictures::Arrived arrived;
};

struct Cache {
    // Cost in kilobytes; enough for every picture of a few chapters.
    QCache<QString, QImage> images{96 * 1024};
    QHash<QString, QList<Waiter>> coming;
    int decodes = 0;
    // What the decoder's later answers are taken on: lives as long as the program.
    QObject events;
};

Cache& cache() {
    static Cache c;
    return c;
}

void keep(const QString& key, const DecoderProcess::Picture& picture) {
    // A file that gives no picture is kept too: it is not read again for every rebuild.
    // Nothing for want of a decoder is not: the next rebuild asks again.
    if (!picture.lasting) return;
    const qsizetype kb = picture.image.sizeInBytes() / 1024 + 1;
    cache().images.insert(key, new QImage(picture.image), kb);
}

// Whether a picture still to come is wanted, and by what is shown: those of a screen not
// shown wait behind the shown screen's, and those nobody waits for any more are dropped.
DecoderProcess::Want wanted(const QString& key) {
    const auto it = cache().coming.constFind(key);
    if (it == cache().coming.cend()) return DecoderProcess::Want::Gone;
    bool later = false;
    for (const Waiter& w : *it) {
        if (!w.hasContext) return DecoderProcess::Want::Now;
        if (!w.context) continue;
        const auto* widget = qobject_cast<const QWidget*>(w.context.data());
        if (!widget || widget->isVisible()) return DecoderProcess::Want::Now;
        later = true;
    }
    return later ? DecoderProcess::Want::Later : DecoderProcess::Want::Gone;
}

void came(const QString& key, const DecoderProcess::Picture& picture) {
    keep(key, picture);
    const QList<Waiter> waiters = cache().coming.take(key);
    for (const Waiter& w : waiters)
        if (w.arrived && (!w.hasContext || w.context)) w.arrived(picture.image);
}

Pictures::Now lookup(const QString& path, const QSize& size, const QColor& background, bool box,
                     QObject* context, Pictures::Arrived arrived,
                     DecodeProtocol::Finish finish = DecodeProtocol::Finish::None) {
    const std::optional<RegularFile::Version> file = RegularFile::version(path);
    if (!file) return {};
    const QString key = file->key() + QStringLiteral("|%1x%2|%3|%4|%5")
                                          .arg(size.width())
                                          .arg(size.height())
                                          .arg(background.rgba(), 8, 16, QLatin1Char('0'))
                                          .arg(box ? 1 : 0)
                                          .arg(quint32(finish));
    if (const QImage* kept = cache().images.object(key)) return {*kept, false};
    Waiter waiter{context, context != nullptr, std::move(arrived)};
    // Asked again while it is still to come: it comes to both.
    if (const auto it = cache().coming.find(key); it != cache().coming.end()) {
        it->append(std::move(waiter));
        return {QImage(), true};
    }
    ++cache().decodes;
    // Waited for before it is asked: the ask may look at who waits for it at once.
    cache().coming.insert(key, {std::move(waiter)});
    const std::optional<DecoderProcess::Picture> now = Platform::decoder().picture(
        DecoderProcess::PictureAsk{path, size, background, box, [key] { return wanted(key); }, finish},
        &cache().events, [key](const DecoderProcess::Picture& picture) { came(key, picture); });
    if (now) {
        cache().coming.remove(key);
        keep(key, *now);
        return {now->image, false};
    }
    return {QImage(), true};
}

// The control shows the picture now or once it came, unless it was given another since.
template <typename Control>
void showIn(Control* control, const QString& relative, const QSize& size, const QColor& background,
            bool box) {
    if (relative.isEmpty()) {
        control->setPicture(QPixmap());
        return;
    }
    Pictures::showWhenCurrent<Control>(
        control,
        [&](Pictures::Arrived later) {
            return lookup(Platform::content().resolve(relative), box ? control->size() : size, background,
                          box, control, std::move(later))
                .image;
        },
        [control](const QImage& img) { control->setPicture(Pictures::shown(img)); });
}

} // namespace

namespace Pictures {

QImage imageAt(const QString& path, const QSize& size, const QColor& background, QObject* context,
               Arrived arrived) {
    return lookup(path, size, background, false, context, std::move(arrived)).image;
}

QImage image(const QString& relative, const QSize& size, const QColor& background, QObject* context,
             Arrived arrived) {
    return imageAt(Platform::content().resolve(relative), size, background, context, std::move(arrived));
}

Now imageNow(const QString& relative, const QSize& size, const QColor& background, QObject* context,
             Arrived arrived) {
    return lookup(Platform::content().resolve(relative), size, background, false, context,
                  std::move(arrived));
}

QPixmap pixmap(const QString& relative, const QSize& size, const QColor& background, QObject* context,
               std::function<void(const QPixmap&)> arrived) {
    Arrived later;
    if (arrived)
        later = [arrived = std::move(arrived)](const QImage& img) { arrived(shown(img)); };
    return shown(image(relative, size, background, context, std::move(later)));
}

QImage boxedAt(const QString& path, const QSize& size, const QColor& background, QObject* context,
               Arrived arrived) {
    return lookup(path, size, background, true, context, std::move(arrived)).image;
}

QImage boxed(const QString& relative, const QSize& size, const QColor& background, QObject* context,
             Arrived arrived) {
    return boxedAt(Platform::content().resolve(relative), size, background, context, std::move(arrived));
}

Now sprite(const QString& relative, const QSize& size, QObject* context, Arrived arrived) {
    if (size.isEmpty()) return {};
    return lookup(Platform::content().resolve(relative), size, Qt::transparent, true, context,
                  std::move(arrived), DecodeProtocol::Finish::SpriteKey);
}

void show(VbImage* control, const QString& relative, const QSize& size, const QColor& background) {
    showIn(control, relative, size, background, false);
}

void show(VbPicture* control, const QString& relative, const QSize& size, const QColor& background) {
    showIn(control, relative, size, background, false);
}

void show(VbButton* control, const QString& relative, const QSize& size, const QColor& background) {
    showIn(control, relative, size, background, false);
}

void showBoxed(VbImage* control, const QString& relative, const QColor& background) {
    showIn(control, relative, QSize(), background, control->stretches());
}

QPixmap shown(const QImage& picture) {
    return QPixmap::fromImage(picture, Qt::NoOpaqueDetection);
}

void clearCache() {
    cache().images.clear();
    cache().decodes = 0;
}

int decodeCount() {
    return cache().decodes;
}

} // namespace Pictures

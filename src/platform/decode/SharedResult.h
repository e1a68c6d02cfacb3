#pragma once

#include <QImage>

#include <cstddef>
#include <optional>

// What the decoder hands the program: memory of its own that the program maps. It is
// written here, then sealed (it can no longer shrink, grow or change), so the program
// may use the pixels or samples where they lie, without a copy and without a decoder
// that could pull the memory away under it.
class SharedResult {
public:
    // Memory of `bytes`, mapped for writing; nothing when the system gives none.
    static std::optional<SharedResult> make(std::size_t bytes);
    SharedResult(SharedResult&& other) noexcept;
    SharedResult& operator=(SharedResult&& other) noexcept;
    SharedResult(const SharedResult&) = delete;
    SharedResult& operator=(const SharedResult&) = delete;
    ~SharedResult();

    unsigned char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    // An image whose pixels are this memory (from its start), for a decoder to paint
    // into; null when it does not fit.
    QImage image(const QSize& size, QImage::Format format) const;
    // Whether `img`'s pixels lie in this memory.
    bool holds(const QImage& img) const;

    // Lets go of the mapping, keeps the first `used` bytes and seals the memory: the
    // descriptor to send (the caller closes it), or -1.
    int seal(std::size_t used);

private:
    SharedResult(int fd, unsigned char* data, std::size_t size) : m_fd(fd), m_data(data), m_size(size) {}
    void release();
    int m_fd = -1;
    unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
};

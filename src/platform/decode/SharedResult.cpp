/*
 * Makes a memory file that can be sealed, maps it for shared writing so a decoder can fill it in
 * place, then seals it and hands its descriptor on. make creates the mapping, image wraps it as a
 * QImage without a copy, and holds tells whether an image's pixels lie inside it. seal must come
 * last: it unmaps, trims and seals the memory and gives up the descriptor. Moves pass the
 * descriptor and mapping on and leave the source empty, so only one object ever releases them.
 */
#include "platform/decode/SharedResult.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <utility>

std::optional<SharedResult> SharedResult::make(std::size_t bytes) {
    if (bytes == 0) return std::nullopt;
    const int fd = ::memfd_create("ovanta-decoded", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return std::nullopt;
    if (::ftruncate(fd, off_t(bytes)) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    // Every page is written: they are made present in one go, not one fault at a time.
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0);
    if (p == MAP_FAILED) {
        ::close(fd);
        return std::nullopt;
    }
    return SharedResult(fd, static_cast<unsigned char*>(p), bytes);
}

SharedResult::SharedResult(SharedResult&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)) {}

SharedResult& SharedResult::operator=(SharedResult&& other) noexcept {
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

SharedResult::~SharedResult() {
    release();
}

void SharedResult::release() {
    if (m_data) ::munmap(m_data, m_size);
    if (m_fd >= 0) ::close(m_fd);
    m_data = nullptr;
    m_fd = -1;
}

QImage SharedResult::image(const QSize& size, QImage::Format format) const {
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (size.isEmpty() || depth % 8 != 0) return {};
    // Example: width 3 in a 24-bit format gives 9 bytes a line, rounded below to a stride of 12.
    const qsizetype line = qsizetype(size.width()) * depth / 8;
    // Rows as QImage lays them out itself: each on a 4-byte boundary.
    const qsizetype stride = (line + 3) & ~qsizetype(3);
    if (std::size_t(stride) * std::size_t(size.height()) > m_size) return {};
    return QImage(m_data, size.width(), size.height(), stride, format);
}

bool SharedResult::holds(const QImage& img) const {
    const unsigned char* bits = img.constBits();
    // A null image (null bits) is never held; an image is held only when all of its bytes lie
    // inside the mapping.
    return bits && bits >= m_data && bits + img.sizeInBytes() <= m_data + m_size;
}

int SharedResult::seal(std::size_t used) {
    if (!m_data || used == 0 || used > m_size) return -1;
    ::munmap(m_data, m_size);
    m_data = nullptr;
    // The write seal needs every writable mapping gone: the one above was the only one.
    if (used != m_size && ::ftruncate(m_fd, off_t(used)) != 0) return -1;
    if (::fcntl(m_fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) return -1;
    m_size = used;
    // m_fd becomes -1, so release skips it and the caller owns the descriptor; on any earlier
    // failure release still closes it.
    return std::exchange(m_fd, -1);
}

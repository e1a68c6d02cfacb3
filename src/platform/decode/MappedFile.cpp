#include "platform/decode/MappedFile.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <utility>

MappedFile::MappedFile(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return;
    m_identity = {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec};
    m_valid = true;
    if (st.st_size == 0) return;
    void* p = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
        m_valid = false;
        return;
    }
    m_data = static_cast<const char*>(p);
    m_size = qsizetype(st.st_size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_valid(std::exchange(other.m_valid, false)), m_identity(other.m_identity) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_valid = std::exchange(other.m_valid, false);
        m_identity = other.m_identity;
    }
    return *this;
}

MappedFile::~MappedFile() {
    release();
}

void MappedFile::release() {
    if (m_data) ::munmap(const_cast<char*>(m_data), size_t(m_size));
    m_data = nullptr;
    m_size = 0;
}

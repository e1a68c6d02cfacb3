#include "platform/decode/MappedFile.h"

#include <cerrno>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

MappedFile::MappedFile(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return;
    m_identity = {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec};
    m_valid = true;
    if (st.st_size == 0) return;
    if (st.st_size <= kReadAtMost) {
        // A small file is read: unmapping it would cost more than reading it, as every
        // processor the decoder's threads ran on is told to forget the mapping.
        m_read.resize(std::size_t(st.st_size));
        std::size_t got = 0;
        while (got < m_read.size()) {
            const ssize_t n = ::pread(fd, m_read.data() + got, m_read.size() - got, off_t(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += std::size_t(n);
        }
        // A file cut short meanwhile is what it holds now.
        m_read.resize(got);
        m_data = m_read.data();
        m_size = qsizetype(got);
        return;
    }
    void* p = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
        m_valid = false;
        return;
    }
    m_data = static_cast<const char*>(p);
    m_size = qsizetype(st.st_size);
    m_mapped = true;
}

MappedFile::MappedFile(MappedFile&& other) noexcept {
    *this = std::move(other);
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        release();
        // A vector's storage moves with it: the bytes stay where they are.
        m_read = std::move(other.m_read);
        other.m_read.clear();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, false);
        m_valid = std::exchange(other.m_valid, false);
        m_identity = other.m_identity;
    }
    return *this;
}

MappedFile::~MappedFile() {
    release();
}

void MappedFile::release() {
    if (m_mapped) ::munmap(const_cast<char*>(m_data), size_t(m_size));
    m_mapped = false;
    m_read = {};
    m_data = nullptr;
    m_size = 0;
}

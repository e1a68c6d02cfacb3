#pragma once

#include <QByteArrayView>

#include <sys/types.h>
#include <vector>

// A content file the program opened and passed to the decoder, mapped for reading: the
// decoders read its bytes where they lie, and they cost no memory of the decoder's own.
// A small one (kReadAtMost) is read into the decoder's memory instead.
class MappedFile {
public:
    // The regular file behind `fd` (which stays the caller's); empty when it is none.
    explicit MappedFile(int fd);
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    bool isValid() const { return m_valid; }
    QByteArrayView bytes() const { return QByteArrayView(m_data, m_size); }

    // The same file, unchanged: its device, node, size and time of change.
    struct Identity {
        dev_t device = 0;
        ino_t node = 0;
        off_t size = 0;
        long long changedNs = 0;
        bool operator==(const Identity&) const = default;
    };
    const Identity& identity() const { return m_identity; }

    static constexpr qsizetype kReadAtMost = 1 << 20;

private:
    void release();
    std::vector<char> m_read;
    bool m_mapped = false;
    const char* m_data = nullptr;
    qsizetype m_size = 0;
    bool m_valid = false;
    Identity m_identity;
};

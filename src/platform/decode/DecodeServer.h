#pragma once

#include "platform/DecodeProtocol.h"
#include "platform/decode/FrameDecoding.h"

#include <optional>

// The decoder process's side of its socket: it answers the program's requests one after
// another until the program closes its end (or ends).
class DecodeServer {
public:
    explicit DecodeServer(int socket) : m_socket(socket) {}
    // Tells the program the decoder is ready, then answers until the socket closes.
    void run();
    // The answer to one request about `file` (which stays the caller's); the sealed memory
    // that holds the result goes to `result` (the caller sends and closes it).
    DecodeProtocol::Message answer(const DecodeProtocol::Message& request, int file, int* result);

    // One request and the descriptor that came with it; the descriptor is -1 when there
    // was none (or more than one, which are closed). A message of another size or magic
    // is told by its kind, Ready. Nothing once the program closed its end.
    struct Received {
        DecodeProtocol::Message message;
        int fd = -1;
    };
    static std::optional<Received> receive(int socket);

private:
    bool send(const DecodeProtocol::Message& message, int fd = -1);
    // Sends what the header promises when it asks for more than every request may take.
    void promise(const DecodeProtocol::Message& request, quint64 units);

    int m_socket;
    FrameDecoding m_frames;
};

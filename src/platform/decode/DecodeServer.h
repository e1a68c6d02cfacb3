#pragma once

#include "platform/DecodeProtocol.h"
#include "platform/decode/FrameDecoding.h"

// The decoder process's side of its socket: it answers the program's requests one after
// another until the program closes its end (or ends).
class DecodeServer {
public:
    explicit DecodeServer(int socket) : m_socket(socket) {}
    // Tells the program the decoder is ready, then answers until the socket closes.
    void run();

private:
    DecodeProtocol::Message answer(const DecodeProtocol::Message& request, int file, int* result);
    bool send(const DecodeProtocol::Message& message, int fd = -1);
    // Sends what the header promises when it asks for more than every request may take.
    void promise(const DecodeProtocol::Message& request, quint64 units);

    int m_socket;
    FrameDecoding m_frames;
};

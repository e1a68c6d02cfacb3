#pragma once

#include "platform/DecodeProtocol.h"
#include "platform/decode/FrameDecoding.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// The decoder process's side of its socket: it answers the program's requests one after
// another until the program closes its end (or ends).
class DecodeServer {
public:
    // `arena`: the program's arena (a descriptor of memory it made), mapped here once; -1
    // or memory that cannot be mapped leaves every result to a room.
    // `confined`: what confines the decoder (DecodeProtocol::Confined), told when ready.
    DecodeServer(int socket, int arena, std::uint32_t confined = 0);
    ~DecodeServer();
    DecodeServer(const DecodeServer&) = delete;
    DecodeServer& operator=(const DecodeServer&) = delete;

    // Tells the program the decoder is ready, then answers until the socket closes.
    void run();
    // The answer to one request about `file` (which stays the caller's), to be sent: it tells
    // the program it took the request first, and asks it for a room when the result is
    // larger than the arena. Of kind Ready (no answer) when the program is gone.
    DecodeProtocol::Message answer(const DecodeProtocol::Message& request, int file);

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

    int m_socket;
    std::uint32_t m_confined;
    unsigned char* m_arena = nullptr;
    std::size_t m_arenaBytes = 0;
    FrameDecoding m_frames;
};

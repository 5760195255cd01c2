#pragma once
// A player's link to a room for the tests of what the copy does with what the link hears: it has
// received the messages given, in order, and keeps what the copy sent.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "net/room_link.h"

namespace quadrake::testing {

class HeardLink final : public RoomLink {
public:
    explicit HeardLink(std::deque<ServerMessage> messages) : messages_(std::move(messages)) {}
    void Send(const ClientMessage& message) override { sent.push_back(message); }
    std::optional<ServerMessage> Receive() override {
        if (messages_.empty()) return std::nullopt;
        ServerMessage message = std::move(messages_.front());
        messages_.pop_front();
        return message;
    }
    std::optional<std::string> Ended() const override { return std::nullopt; }

    std::vector<ClientMessage> sent;

private:
    std::deque<ServerMessage> messages_;
};

}  // namespace quadrake::testing

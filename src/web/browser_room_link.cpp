#include "web/browser_room_link.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/websocket.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

namespace quadrake {

namespace {

constexpr double kSilenceMs = 5000;
constexpr double kHeartbeatMs = 1000;
constexpr double kFirstBackoffMs = 250;
constexpr double kLongestBackoffMs = 4000;

// The page's own JavaScript below is laid out as JavaScript, not by clang-format.
// clang-format off
// Whether the page came over https, whose WebSockets may only be wss://.
EM_JS(int, JsPageIsSecure, (), { return location.protocol === "https:" ? 1 : 0; });

// A message came: the game's wait for the page's input (web_host) ends too, for the game to look.
EM_JS(void, JsWakeGame, (), { if (Module.quadrakeWake) Module.quadrakeWake(); });
// clang-format on

// Everything of the link runs on the page's one thread: the WebSocket's events and the link's
// timers call it while the game waits, the game's calls come between.
class PageRoomLink : public RoomLink {
public:
    PageRoomLink(const ServerAddress& server, std::string version, ClientMessage request)
        : url_((server.secure ? "wss://" : "ws://") +
               (server.host.find(':') == std::string::npos ? server.host : "[" + server.host + "]") + ":" +
               std::to_string(server.port) + "/"),
          version_(std::move(version)), request_(std::move(request)) {
        if (!server.secure && JsPageIsSecure() != 0) {
            endReason_ = "a page that came over https reaches a server only by wss://";
            ended_ = true;
            return;
        }
        heartbeat_ = emscripten_set_interval(&PageRoomLink::Beat, kHeartbeatMs, this);
        Connect();
    }
    ~PageRoomLink() override {
        if (heartbeat_ != 0) emscripten_clear_interval(heartbeat_);
        if (retry_ != 0) emscripten_clear_timeout(retry_);
        Disconnect();
    }
    PageRoomLink(const PageRoomLink&) = delete;
    PageRoomLink& operator=(const PageRoomLink&) = delete;

    void Send(const ClientMessage& message) override {
        std::string text = MessageText(message);
        if (seated_) {
            Write(text);
        } else if (!everSeated_) {
            held_.push_back(std::move(text));
        }
    }
    std::optional<ServerMessage> Receive() override {
        if (received_.empty()) return std::nullopt;
        ServerMessage message = std::move(received_.front());
        received_.pop_front();
        return message;
    }
    std::optional<std::string> Ended() const override { return endReason_; }
    // The page runs meanwhile: its WebSocket's events come only then.
    void Pause(double seconds) override {
        emscripten_sleep(static_cast<unsigned>(std::ceil(seconds * 1000)));
    }

private:
    void Connect() {
        retry_ = 0;
        if (ended_) return;
        EmscriptenWebSocketCreateAttributes attributes;
        emscripten_websocket_init_create_attributes(&attributes);
        attributes.url = url_.c_str();
        attributes.createOnMainThread = EM_TRUE;
        heardMs_ = emscripten_get_now();
        socket_ = emscripten_websocket_new(&attributes);
        if (socket_ <= 0) {
            socket_ = 0;
            return Broken();
        }
        emscripten_websocket_set_onopen_callback(socket_, this, &PageRoomLink::Opened);
        emscripten_websocket_set_onmessage_callback(socket_, this, &PageRoomLink::Message);
        emscripten_websocket_set_onerror_callback(socket_, this, &PageRoomLink::Failed);
        emscripten_websocket_set_onclose_callback(socket_, this, &PageRoomLink::Closed);
    }

    // The events of a socket that was let go find that it is no longer the link's and stop.
    static EM_BOOL Opened(int /*kind*/, const EmscriptenWebSocketOpenEvent* event, void* link) {
        auto& self = *static_cast<PageRoomLink*>(link);
        if (event->socket == self.socket_)
            self.Write(MessageText(ClientMessage(Hello{"quadrake", self.version_, kProtocolVersion})));
        return EM_TRUE;
    }
    static EM_BOOL Message(int /*kind*/, const EmscriptenWebSocketMessageEvent* event, void* link) {
        auto& self = *static_cast<PageRoomLink*>(link);
        if (event->socket != self.socket_) return EM_TRUE;
        // A text message comes with the C string's final zero counted.
        const std::size_t length =
            event->isText && event->numBytes > 0 ? event->numBytes - 1 : event->numBytes;
        self.Take(std::string_view(reinterpret_cast<const char*>(event->data), length));
        JsWakeGame();
        return EM_TRUE;
    }
    static EM_BOOL Failed(int /*kind*/, const EmscriptenWebSocketErrorEvent* event, void* link) {
        auto& self = *static_cast<PageRoomLink*>(link);
        if (event->socket == self.socket_) self.Broken();
        return EM_TRUE;
    }
    static EM_BOOL Closed(int /*kind*/, const EmscriptenWebSocketCloseEvent* event, void* link) {
        auto& self = *static_cast<PageRoomLink*>(link);
        if (event->socket == self.socket_) self.Broken();
        return EM_TRUE;
    }

    void Take(std::string_view text) {
        heardMs_ = emscripten_get_now();
        MessageRead<ServerMessage> read = ReadServerMessage(text);
        if (!read.message) return End("the server sent a malformed message: " + read.refused);
        ServerMessage& message = *read.message;
        if (std::holds_alternative<Ping>(message)) return Write(MessageText(ClientMessage(Pong{})));
        if (std::holds_alternative<Pong>(message)) return;
        if (std::holds_alternative<Welcome>(message)) {
            backoffMs_ = kFirstBackoffMs;
            Write(MessageText(request_));
        } else if (const auto* seated = std::get_if<Seated>(&message)) {
            // Whatever was asked first, the way back is to join this room, in this seat.
            if (seated->token) token_ = seated->token;
            request_ = Join{seated->room, seated->seat == 0, seated->seat == 0 ? std::nullopt : token_};
            seated_ = true;
            everSeated_ = true;
            for (const std::string& held : held_) Write(held);
            held_.clear();
        }
        std::optional<std::string> end;
        if (const auto* refused = std::get_if<Refused>(&message)) end = refused->reason;
        if (const auto* closing = std::get_if<Closing>(&message)) end = closing->reason;
        received_.push_back(std::move(message));
        if (end) End(*end);
    }

    void Write(const std::string& text) {
        if (socket_ != 0) emscripten_websocket_send_utf8_text(socket_, text.c_str());
    }

    static void Beat(void* link) {
        auto& self = *static_cast<PageRoomLink*>(link);
        if (self.socket_ == 0) return;
        if (emscripten_get_now() - self.heardMs_ >= kSilenceMs) {
            self.Broken();
        } else if (self.seated_) {
            self.Write(MessageText(ClientMessage(Ping{})));
        }
    }

    // The connection broke or fell silent: another after a while.
    void Broken() {
        Disconnect();
        if (ended_ || retry_ != 0) return;
        retry_ = emscripten_set_timeout([](void* link) { static_cast<PageRoomLink*>(link)->Connect(); },
                                        backoffMs_, this);
        backoffMs_ = std::min(backoffMs_ * 2, kLongestBackoffMs);
    }
    void End(const std::string& reason) {
        endReason_ = reason;
        ended_ = true;
        Disconnect();
        if (heartbeat_ != 0) emscripten_clear_interval(heartbeat_);
        heartbeat_ = 0;
    }
    void Disconnect() {
        if (socket_ == 0) return;
        emscripten_websocket_close(socket_, 1000, "");
        emscripten_websocket_delete(socket_);
        socket_ = 0;
        seated_ = false;
    }

    std::string url_;
    std::string version_;
    ClientMessage request_;
    std::optional<std::string> token_;
    EMSCRIPTEN_WEBSOCKET_T socket_ = 0;
    long heartbeat_ = 0;
    long retry_ = 0;
    std::vector<std::string> held_;
    bool seated_ = false;
    // Once seated, what is given while the link is gone is dropped: the log sent on taking the seat
    // again says what the server took.
    bool everSeated_ = false;
    bool ended_ = false;
    double heardMs_ = 0;
    double backoffMs_ = kFirstBackoffMs;
    std::deque<ServerMessage> received_;
    std::optional<std::string> endReason_;
};

}  // namespace

std::unique_ptr<RoomLink> ConnectPageToRoom(const ServerAddress& server, const std::string& version,
                                            const ClientMessage& request) {
    return std::make_unique<PageRoomLink>(server, version, request);
}

}  // namespace quadrake

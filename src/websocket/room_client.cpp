// Boost 1.74's Asio uses std::exchange without including <utility> under GCC 12.
#include <utility>

#include "websocket/room_client.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <variant>

namespace quadrake {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = asio::ssl;
namespace ws = beast::websocket;
using tcp = asio::ip::tcp;
using PlainSocket = ws::stream<beast::tcp_stream>;
using TlsSocket = ws::stream<beast::ssl_stream<beast::tcp_stream>>;
using Clock = std::chrono::steady_clock;

// Beat gives up a connection that has brought no message for this long; connecting, handshakes
// included, gets the same time.
constexpr auto kSilence = std::chrono::seconds(5);
constexpr auto kHeartbeat = std::chrono::seconds(1);
constexpr auto kFirstBackoff = std::chrono::milliseconds(250);
// Doubling from kFirstBackoff, the waits run 250 ms, 500 ms, 1 s, 2 s, 4 s and then stay at 4 s.
constexpr auto kLongestBackoff = std::chrono::seconds(4);

// The link's own thread runs everything of the connection; the game's thread only hands messages
// over and takes them, under the lock.
class WebSocketRoomLink : public RoomLink {
public:
    // Queues Connect and the first heartbeat before the thread starts, so that io_.run() finds
    // work and does not return at once. The thread comes last, since its handlers use the members
    // set up before it.
    WebSocketRoomLink(std::string host, std::uint16_t port, bool secure, std::string version,
                      ClientMessage request)
        : host_(std::move(host)), port_(port), version_(std::move(version)), request_(std::move(request)),
          resolver_(io_), heartbeat_(io_), retry_(io_) {
        if (secure) {
            // The server's certificate is checked against the system's trust store (or the one
            // SSL_CERT_FILE names) and must be made out to the host's name.
            tls_.emplace(ssl::context::tls_client);
            tls_->set_default_verify_paths();
            // Without verify_peer a client's handshake would go through whatever certificate the
            // server shows.
            tls_->set_verify_mode(ssl::verify_peer);
        }
        asio::post(io_, [this] { Connect(); });
        Beat();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~WebSocketRoomLink() override {
        // Stopping makes run() return with handlers still waiting, so a message given just before
        // may go unsent. The join has to follow, before the members those handlers use are
        // destroyed.
        io_.stop();
        thread_.join();
    }

    // Makes the text on the caller's thread and posts the rest, so that seated_, held_ and the
    // queue are touched by the link's thread alone. What is given before the first seat is held
    // until Take sees a Seated.
    void Send(const ClientMessage& message) override {
        std::string text = MessageText(message);
        asio::post(io_, [this, text = std::move(text)]() mutable {
            if (seated_) {
                Write(std::move(text));
            } else if (!everSeated_) {
                held_.push_back(std::move(text));
            }
        });
    }
    // Does not wait: with nothing received it gives nullopt. Messages come in the order they
    // arrived, and those still queued can be taken after the link has ended.
    std::optional<ServerMessage> Receive() override {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (received_.empty()) return std::nullopt;
        ServerMessage message = std::move(received_.front());
        received_.pop_front();
        return message;
    }
    // Stays empty while the link is between two connections; a reason here means that no further
    // one will be made.
    std::optional<std::string> Ended() const override {
        const std::lock_guard<std::mutex> lock(mutex_);
        return endReason_;
    }

private:
    // One connection to the server, kept alive by its own handlers: those of a connection that was
    // let go find that it is no longer the link's and stop.
    struct Connection {
        explicit Connection(asio::io_context& io) : socket(std::in_place_type<PlainSocket>, io) {}
        Connection(asio::io_context& io, ssl::context& tls)
            : socket(std::in_place_type<TlsSocket>, io, tls) {}
        // Runs f on the WebSocket, plain or in TLS.
        template <typename F>
        auto With(F f) {
            // f is compiled for both socket types and has to return the same type for each, as
            // std::visit demands.
            return std::visit(f, socket);
        }
        beast::tcp_stream& Tcp() {
            return std::visit([](auto& s) -> beast::tcp_stream& { return beast::get_lowest_layer(s); },
                              socket);
        }
        std::variant<PlainSocket, TlsSocket> socket;
        beast::flat_buffer buffer;
        std::deque<std::string> queue;
    };

    // Starts one try: name lookup, TCP, TLS if asked for, then the WebSocket handshake, each step
    // begun by the handler of the one before. Each of these handlers holds the connection it was
    // started for and compares it with connection_ first; without that, a late error of an old
    // connection would break the new one.
    void Connect() {
        if (ended_) return;
        auto connection = tls_ ? std::make_shared<Connection>(io_, *tls_) : std::make_shared<Connection>(io_);
        connection_ = connection;
        connection->With([](auto& socket) { socket.read_message_max(kLongestLogMessageBytes); });
        // Silence is counted from here, so a lookup that hangs, which the stream's own timer does
        // not cover, is given up by Beat as well.
        heard_ = Clock::now();
        resolver_.async_resolve(
            host_, std::to_string(port_),
            [this, connection](const beast::error_code& error, const tcp::resolver::results_type& found) {
                if (connection != connection_) return;
                if (error) return Broken();
                auto& tcpStream = connection->Tcp();
                // One deadline for connecting, the TLS handshake and the WebSocket handshake
                // together; Handshake lifts it.
                tcpStream.expires_after(kSilence);
                tcpStream.async_connect(
                    found, [this, connection](const beast::error_code& error, const tcp::endpoint&) {
                        if (connection != connection_) return;
                        if (error) return Broken();
                        // Each batch of input goes out at once: held back until the server acknowledged
                        // the last message, a pong say (Nagle's rule), it would wait for the server's
                        // delayed acknowledgement, tens of milliseconds.
                        beast::error_code ignored;
                        connection->Tcp().socket().set_option(tcp::no_delay(true), ignored);
                        if (auto* tls = std::get_if<TlsSocket>(&connection->socket))
                            return Secure(connection, *tls);
                        Handshake(connection);
                    });
            });
    }

    // The TLS handshake, the server's name given and its certificate checked against it; a
    // certificate that cannot be trusted ends the link for good, as no later try can mend it.
    void Secure(const std::shared_ptr<Connection>& connection, TlsSocket& socket) {
        SSL* tls = socket.next_layer().native_handle();
        beast::error_code notAddress;
        // A host name fails to parse and sets notAddress, an IP address does not. Certificates
        // list the two as different kinds of entry, and the server-name extension takes names
        // only, so each needs its own call below.
        asio::ip::make_address(host_, notAddress);
        // A name is also told to the server, for a server of many names to show the right one.
        const bool named =
            notAddress
                ? SSL_set_tlsext_host_name(tls, host_.c_str()) == 1 && SSL_set1_host(tls, host_.c_str()) == 1
                : X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(tls), host_.c_str()) == 1;
        if (!named) return End("the server's name " + host_ + " cannot be checked against its certificate");
        socket.next_layer().async_handshake(
            ssl::stream_base::client, [this, connection](const beast::error_code& error) {
                if (connection != connection_) return;
                SSL* tls = std::get<TlsSocket>(connection->socket).next_layer().native_handle();
                const long verified = SSL_get_verify_result(tls);
                // Only a failure that OpenSSL puts down to the certificate ends the link. A
                // connection that merely drops before the certificate was looked at leaves
                // X509_V_OK here and is tried again.
                if (error && verified != X509_V_OK) {
                    return End("the server's certificate for " + host_ + " cannot be trusted (" +
                               X509_verify_cert_error_string(verified) + ")");
                }
                if (error) return Broken();
                Handshake(connection);
            });
    }

    void Handshake(const std::shared_ptr<Connection>& connection) {
        connection->With([this, connection](auto& socket) {
            socket.async_handshake(
                host_ + ":" + std::to_string(port_), "/", [this, connection](const beast::error_code& error) {
                    if (connection != connection_) return;
                    if (error) return Broken();
                    // The deadline for connecting would otherwise cut the open connection; from
                    // here on Beat alone judges silence.
                    connection->Tcp().expires_never();
                    connection->With([](auto& s) { s.text(true); });
                    // Hello goes first on each connection; request_ waits until Take sees the
                    // server's Welcome.
                    Write(MessageText(ClientMessage(Hello{"quadrake", version_, kProtocolVersion})));
                    Read(connection);
                });
        });
    }

    // Reads one message at a time: Take gets a view into the buffer, so the buffer is emptied, and
    // the next read started, only after Take has returned.
    void Read(const std::shared_ptr<Connection>& connection) {
        connection->With([&](auto& socket) {
            socket.async_read(connection->buffer,
                              [this, connection](const beast::error_code& error, std::size_t) {
                                  if (connection != connection_) return;
                                  if (error) return Broken();
                                  const auto data = connection->buffer.cdata();
                                  Take(std::string_view(static_cast<const char*>(data.data()), data.size()));
                                  connection->buffer.consume(connection->buffer.size());
                                  // Take may have ended the link, which resets connection_; then
                                  // no further read is started.
                                  if (connection == connection_) Read(connection);
                              });
        });
    }

    // Handles one message of the server's. Ping and Pong stop here; the others, Welcome and Seated
    // included, are acted on and then queued for Receive too. A malformed message ends the link
    // for good, without another try.
    void Take(std::string_view text) {
        heard_ = Clock::now();
        MessageRead<ServerMessage> read = ReadServerMessage(text);
        if (!read.message) return End("the server sent a malformed message: " + read.refused);
        ServerMessage& message = *read.message;
        if (std::holds_alternative<Ping>(message)) return Write(MessageText(ClientMessage(Pong{})));
        if (std::holds_alternative<Pong>(message)) return;
        if (std::holds_alternative<Welcome>(message)) {
            // Goes back to the short wait only on a Welcome, so a server that takes connections
            // and drops them before that still meets longer and longer waits.
            backoff_ = kFirstBackoff;
            Write(MessageText(request_));
        } else if (const auto* seated = std::get_if<Seated>(&message)) {
            // Whatever was asked first, the way back is to join this room, in this seat.
            if (seated->token) token_ = seated->token;
            // The next Welcome sends this Join in place of the first request, so a create is not
            // repeated after a break. Seat 2 gives a Join with the room, false and the token; seat
            // 0 gives one with the room, true and no token. A Seated without a token leaves the
            // earlier one in token_.
            request_ = Join{seated->room, seated->seat == 0, seated->seat == 0 ? std::nullopt : token_};
            seated_ = true;
            everSeated_ = true;
            // What was held goes out in the order it was given. Later seatings find held_ empty,
            // since Send holds nothing once everSeated_ is set.
            for (std::string& held : held_) Write(std::move(held));
            held_.clear();
        }
        // The reason is copied out here because the message it belongs to is moved into received_
        // before End is called.
        std::optional<std::string> end;
        if (const auto* refused = std::get_if<Refused>(&message)) end = refused->reason;
        if (const auto* closing = std::get_if<Closing>(&message)) end = closing->reason;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back(std::move(message));
        }
        // Outside the lock, since End takes mutex_ itself and one thread cannot lock a std::mutex
        // twice. Coming after the push, it makes sure that the Refused or Closing message is in
        // received_ by the time Ended gives the reason.
        if (end) End(*end);
    }

    // Beast allows one write at a time on a stream, so a write is started only if the queue was
    // empty. Of three texts given in a row the first starts the chain, and WriteNext's handler
    // sends the other two. Without a connection the text is dropped.
    void Write(std::string text) {
        if (!connection_) return;
        connection_->queue.push_back(std::move(text));
        if (connection_->queue.size() == 1) WriteNext(connection_);
    }
    void WriteNext(const std::shared_ptr<Connection>& connection) {
        connection->With([&](auto& socket) {
            // asio::buffer only points at the text, so it stays at the front until the handler
            // pops it; push_back on a deque does not move it meanwhile.
            socket.async_write(asio::buffer(connection->queue.front()),
                               [this, connection](const beast::error_code& error, std::size_t) {
                                   if (connection != connection_) return;
                                   if (error) return Broken();
                                   connection->queue.pop_front();
                                   if (!connection->queue.empty()) WriteNext(connection);
                               });
        });
    }

    // Beats once a second until the link ends, also between connections, when there is nothing to
    // check. A message heard 0.1 s after one beat is 4.9 s old at the fifth beat after it, which
    // is not yet enough, so the sixth gives the connection up. Pings go out only while seated.
    void Beat() {
        heartbeat_.expires_after(kHeartbeat);
        heartbeat_.async_wait([this](const beast::error_code& error) {
            if (error || ended_) return;
            if (connection_ && Clock::now() - heard_ >= kSilence) {
                Broken();
            } else if (connection_ && seated_) {
                Write(MessageText(ClientMessage(Ping{})));
            }
            Beat();
        });
    }

    // The connection broke or fell silent: another after a while.
    void Broken() {
        // Comes first, so that the old connection's handlers find it let go when their errors
        // arrive.
        Disconnect();
        if (ended_) return;
        retry_.expires_after(backoff_);
        backoff_ = std::min<Clock::duration>(backoff_ * 2, kLongestBackoff);
        retry_.async_wait([this](const beast::error_code& error) {
            if (!error) Connect();
        });
    }
    // Final, unlike Broken: once ended_ is set, Connect and Beat return without starting anything.
    void End(const std::string& reason) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            endReason_ = reason;
        }
        ended_ = true;
        Disconnect();
    }
    void Disconnect() {
        if (!connection_) return;
        beast::error_code ignored;
        // Cut without a WebSocket closing handshake, so there is no waiting for a server that fell
        // silent. Errors do not matter, as the socket may not even be connected yet.
        connection_->Tcp().socket().shutdown(tcp::socket::shutdown_both, ignored);
        connection_->Tcp().socket().close(ignored);
        connection_.reset();
        // Send and Beat go by this flag, so they write nothing to the next connection before its
        // own Seated.
        seated_ = false;
    }

    std::string host_;
    std::uint16_t port_;
    std::string version_;
    ClientMessage request_;
    std::optional<std::string> token_;
    // Has to stand above the resolver and the timers, which are made on it and must be destroyed
    // before it.
    asio::io_context io_;
    std::optional<ssl::context> tls_;  // for wss://
    tcp::resolver resolver_;
    asio::steady_timer heartbeat_;
    asio::steady_timer retry_;
    std::shared_ptr<Connection> connection_;
    std::vector<std::string> held_;
    bool seated_ = false;
    // Once seated, what is given while the link is gone is dropped: the log sent on taking the seat
    // again says what the server took.
    bool everSeated_ = false;
    bool ended_ = false;
    Clock::time_point heard_ = Clock::now();
    Clock::duration backoff_ = kFirstBackoff;

    // Guards received_ and endReason_, which the game's thread reads; the other changing members
    // belong to the link's thread once it runs.
    mutable std::mutex mutex_;
    std::deque<ServerMessage> received_;
    std::optional<std::string> endReason_;

    std::thread thread_;
};

}  // namespace

// Returns before anything is connected: a failure to connect shows later, as further tries or as
// the link's Ended.
std::unique_ptr<RoomLink> ConnectToRoom(const std::string& host, std::uint16_t port,
                                        const std::string& version, const ClientMessage& request,
                                        bool secure) {
    return std::make_unique<WebSocketRoomLink>(host, port, secure, version, request);
}

}  // namespace quadrake

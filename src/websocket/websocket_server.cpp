// Boost 1.74's Asio uses std::exchange without including <utility> under GCC 12.
#include <utility>

#include "websocket/websocket_server.h"

// Beast's HTTP parser, inlined here, looks to GCC as if it read an unset optional when the
// sanitizers are on; it does not.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#pragma GCC diagnostic pop
#include <chrono>
#include <csignal>
#include <deque>
#include <unordered_map>

namespace quadrake {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ws = beast::websocket;
using tcp = asio::ip::tcp;
// Every handler runs on the server's one thread through its executor, named here so that no call
// goes through a type-erased one.
using Executor = asio::io_context::executor_type;
using Acceptor = asio::basic_socket_acceptor<tcp, Executor>;
using Socket = asio::basic_stream_socket<tcp, Executor>;
// A ws:// connection is its bare socket, the WebSocket's own timer bounding its handshake and its
// close; a wss:// one has a timer of its own below its TLS handshake.
using TlsStream = beast::ssl_stream<beast::basic_stream<tcp, Executor>>;

// A client that reads nothing while the server writes to it is let go past this much waiting.
constexpr std::size_t kLongestQueueBytes = 4 * kLongestLogMessageBytes;
// In TLS this bounds both handshakes together, and later the closing; on a plain connection the
// WebSocket handshake alone.
constexpr auto kHandshakeTime = std::chrono::seconds(5);
constexpr auto kTickTime = std::chrono::milliseconds(20);

// Hides from Server whether a connection is plain or in TLS, so that one table can hold both
// kinds.
class Session {
public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    virtual ~Session() = default;
    virtual void Start() = 0;
    virtual void Send(SharedText text) = 0;
    virtual void Close() = 0;
};

class Server;

// One connection: its handshakes, its reads one after another and its queue of writes, so that a
// slow reader holds up nobody else.
template <typename Stream>
class StreamSession : public Session, public std::enable_shared_from_this<StreamSession<Stream>> {
public:
    // The session must be owned by a shared_ptr before Start is called, as its handlers keep it
    // alive through shared_from_this.
    StreamSession(Server& server, ConnectionId id, std::string address, ws::stream<Stream> socket)
        : server_(server), id_(id), address_(std::move(address)), socket_(std::move(socket)) {}

    void Start() override;
    void Send(SharedText text) override {
        if (gone_) return;
        // The sum includes the text being written, which is subtracted only when its write is
        // done. Exactly kLongestQueueBytes is still allowed; a text that goes past it is not
        // queued, and the connection is cut.
        queuedBytes_ += text->size();
        if (queuedBytes_ > kLongestQueueBytes) {
            // Drop goes through Gone to the rooms' Closed before Send returns, so a caller sending
            // to several connections can hear of an ended one in the middle of it.
            Drop();
            return;
        }
        queue_.push_back(std::move(text));
        if (!writing_) Write();
    }
    // Lets queued texts go out first: with a write under way it only sets closing_, and Write
    // closes once the queue is empty.
    void Close() override {
        closing_ = true;
        if (!writing_ && !gone_) CloseNow();
    }

private:
    void Accept();
    void Read();
    void Write();
    void CloseNow();
    void Drop();
    void Gone();

    Server& server_;
    ConnectionId id_;
    std::string address_;
    ws::stream<Stream> socket_;
    beast::flat_buffer buffer_;
    std::deque<SharedText> queue_;
    std::size_t queuedBytes_ = 0;
    bool writing_ = false;
    bool closing_ = false;
    // Set when the WebSocket handshake is done; it decides whether a closing handshake takes place
    // and whether the rooms are told of the end.
    bool opened_ = false;
    bool gone_ = false;
};

// Stands between the connections and the RoomServer: sessions report through Opened, Received and
// Gone, and are reached by id through Send and Close. All of this runs without locks on the thread
// that is inside Run; Stop only posts, so it can come from another thread.
class Server : public WebSocketServer {
public:
    Server(std::unique_ptr<asio::io_context> io, Acceptor acceptor, std::optional<asio::ssl::context> tls)
        : ioOwner_(std::move(io)), io_(*ioOwner_), acceptor_(std::move(acceptor)), tls_(std::move(tls)),
          timer_(io_), signals_(io_) {}

    // The port really bound, which matters when port 0 was asked for and the system chose one.
    std::uint16_t Port() const override { return acceptor_.local_endpoint().port(); }

    // Blocks until Stop, SIGTERM or SIGINT stops the io_context. rooms_ and start_ are set before
    // the first accept and tick because the handlers use both; rooms has to live as long as the
    // call.
    void Run(RoomServer& rooms) override {
        rooms_ = &rooms;
        start_ = std::chrono::steady_clock::now();
        signals_.add(SIGTERM);
        signals_.add(SIGINT);
        signals_.async_wait([this](const beast::error_code& error, int) {
            if (!error) io_.stop();
        });
        Accept();
        Tick();
        io_.run();
        rooms_ = nullptr;
    }
    void Stop() override {
        asio::post(io_, [this] { io_.stop(); });
    }
    // An id whose session has ended is passed over silently.
    void Send(ConnectionId id, SharedText text) override {
        if (const auto found = sessions_.find(id); found != sessions_.end())
            found->second->Send(std::move(text));
    }
    void Close(ConnectionId id) override {
        if (const auto found = sessions_.find(id); found != sessions_.end()) found->second->Close();
    }

    // Seconds since Run began, on the steady clock, so that setting the system's time does not
    // make the rooms' time jump.
    double Now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    void Opened(ConnectionId id, const std::string& address) { rooms_->Opened(id, address, Now()); }
    void Received(ConnectionId id, std::string_view text) { rooms_->Received(id, text, Now()); }
    // A connection ended; the rooms knew of it once its WebSocket opened. The session lives on in
    // its own handlers until they end.
    void Gone(ConnectionId id, bool opened) {
        // The erase lets Closed go out at most once for an id. A client that failed in a handshake
        // was not announced to the rooms, so its end is not either.
        if (sessions_.erase(id) != 0 && opened) rooms_->Closed(id, Now());
    }
    asio::ssl::context& Tls() { return *tls_; }

private:
    // Keeps one accept pending; each handler starts the next, or a single client would be all that
    // got in.
    void Accept() {
        acceptor_.async_accept([this](const beast::error_code& error, Socket socket) {
            if (!error) Start(std::move(socket));
            Accept();
        });
    }
    void Start(Socket socket) {
        // Ids count up from 1 and are not used again, so a late Send to an ended connection cannot
        // reach a newer one.
        const ConnectionId id = ++lastId_;
        beast::error_code error;
        // Fails if the client has already left; the socket then closes as it goes out of scope,
        // and the id stays unused.
        const tcp::endpoint peer = socket.remote_endpoint(error);
        if (error) return;
        std::shared_ptr<Session> session;
        if (tls_) {
            session = std::make_shared<StreamSession<TlsStream>>(
                *this, id, peer.address().to_string(), ws::stream<TlsStream>(std::move(socket), *tls_));
        } else {
            session = std::make_shared<StreamSession<Socket>>(*this, id, peer.address().to_string(),
                                                              ws::stream<Socket>(std::move(socket)));
        }
        // Entered before it starts, so that the rooms can answer by id from within Opened.
        sessions_.emplace(id, session);
        session->Start();
    }
    // The timer is set anew only after a tick is done, so 20 ms is the pause between ticks, not
    // their period: a tick that takes 5 ms is followed by one about 25 ms after it began.
    void Tick() {
        timer_.expires_after(kTickTime);
        timer_.async_wait([this](const beast::error_code& error) {
            if (error) return;
            rooms_->Tick(Now());
            Tick();
        });
    }

    // Destroyed last: everything below was made on it.
    std::unique_ptr<asio::io_context> ioOwner_;
    // Initialised from ioOwner_, so it must stay declared after it and before the members made on
    // it.
    asio::io_context& io_;
    Acceptor acceptor_;
    std::optional<asio::ssl::context> tls_;
    asio::steady_timer timer_;
    asio::signal_set signals_;
    RoomServer* rooms_ = nullptr;
    std::chrono::steady_clock::time_point start_;
    ConnectionId lastId_ = 0;
    std::unordered_map<ConnectionId, std::shared_ptr<Session>> sessions_;
};

template <typename Stream>
void StreamSession<Stream>::Start() {
    // Decided at compile time, since a bare socket has neither a TLS layer nor a timer for the
    // other branch to use.
    if constexpr (std::is_same_v<Stream, Socket>) {
        Accept();
    } else {
        auto self = this->shared_from_this();
        // Stays in force until Accept's handler lifts it: a TLS handshake that takes 3 s leaves 2
        // s for the WebSocket's.
        beast::get_lowest_layer(socket_).expires_after(kHandshakeTime);
        socket_.next_layer().async_handshake(asio::ssl::stream_base::server,
                                             [self](const beast::error_code& error) {
                                                 if (error) {
                                                     self->Gone();
                                                     return;
                                                 }
                                                 self->Accept();
                                             });
    }
}

template <typename Stream>
void StreamSession<Stream>::Accept() {
    auto self = this->shared_from_this();
    // A longer message fails the read, and the connection ends with it.
    socket_.read_message_max(kLongestMessageBytes);
    ws::stream_base::timeout timeout{};
    timeout.handshake_timeout = kHandshakeTime;
    // With no idle limit and no pings of its own, the WebSocket layer lets a quiet client stay
    // connected.
    timeout.idle_timeout = ws::stream_base::none();
    timeout.keep_alive_pings = false;
    socket_.set_option(timeout);
    socket_.async_accept([self](const beast::error_code& error) {
        if (error) {
            self->Gone();
            return;
        }
        if constexpr (!std::is_same_v<Stream, Socket>) beast::get_lowest_layer(self->socket_).expires_never();
        self->socket_.text(true);
        // Set before the rooms are told, so that a Close from within Opened gets its closing
        // handshake and the end is reported. The first read comes after both, so Opened precedes
        // any Received.
        self->opened_ = true;
        self->server_.Opened(self->id_, self->address_);
        self->Read();
    });
}

template <typename Stream>
void StreamSession<Stream>::Read() {
    auto self = this->shared_from_this();
    socket_.async_read(buffer_, [self](const beast::error_code& error, std::size_t) {
        if (error) {
            self->Gone();
            return;
        }
        const auto data = self->buffer_.cdata();
        // Reading goes on after Close, but what still arrives is no longer passed to the rooms.
        if (!self->closing_) {
            self->server_.Received(self->id_,
                                   std::string_view(static_cast<const char*>(data.data()), data.size()));
        }
        // The rooms were given a view into buffer_, which holds only until here; a text to be kept
        // must be copied by then.
        self->buffer_.consume(self->buffer_.size());
        // The rooms' answer to the message may have dropped this very connection.
        if (!self->gone_) self->Read();
    });
}

// Started by Send when no write is under way and then by its own handler after each text: a chain
// of single writes, as Beast allows only one at a time.
template <typename Stream>
void StreamSession<Stream>::Write() {
    if (gone_) return;
    // The end of the chain, where a close asked for during the writing takes place.
    if (queue_.empty()) {
        if (closing_) CloseNow();
        return;
    }
    writing_ = true;
    auto self = this->shared_from_this();
    socket_.async_write(asio::buffer(*queue_.front()), [self](const beast::error_code& error, std::size_t) {
        self->writing_ = false;
        if (error) {
            self->Gone();
            return;
        }
        self->queuedBytes_ -= self->queue_.front()->size();
        self->queue_.pop_front();
        self->Write();
    });
}

template <typename Stream>
void StreamSession<Stream>::CloseNow() {
    // Before the WebSocket is open there is no one to exchange close frames with, so the socket is
    // simply cut.
    if (!opened_) {
        Drop();
        return;
    }
    auto self = this->shared_from_this();
    if constexpr (!std::is_same_v<Stream, Socket>)
        beast::get_lowest_layer(socket_).expires_after(kHandshakeTime);
    // Drop follows whether the client answered the close or not, so the error is not looked at.
    socket_.async_close(ws::close_code::normal, [self](const beast::error_code&) { self->Drop(); });
}

template <typename Stream>
void StreamSession<Stream>::Drop() {
    beast::error_code ignored;
    // Below a plain WebSocket lies the socket itself; in TLS it sits inside the stream with the
    // timer, at the bottom.
    Socket& socket = [this]() -> Socket& {
        if constexpr (std::is_same_v<Stream, Socket>) {
            return socket_.next_layer();
        } else {
            return beast::get_lowest_layer(socket_).socket();
        }
    }();
    // Reads and writes still pending fail through this, and their handlers then let go of the
    // session.
    socket.shutdown(Socket::shutdown_both, ignored);
    socket.close(ignored);
    Gone();
}

// Reached from failed handshakes, reads and writes as well as from Drop, and often twice: after a
// Drop the pending read fails and comes here too. Only the first call has an effect.
template <typename Stream>
void StreamSession<Stream>::Gone() {
    if (gone_) return;
    gone_ = true;
    queue_.clear();
    server_.Gone(id_, opened_);
}

asio::ssl::context TlsContext(const TlsFiles& files) {
    asio::ssl::context context(asio::ssl::context::tls_server);
    // Leaves TLS 1.2 and newer.
    context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                        asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                        asio::ssl::context::no_tlsv1_1);
    beast::error_code error;
    context.use_certificate_chain_file(files.certificate, error);
    if (error)
        throw ListenError("--cert " + files.certificate + ": not a certificate chain (" + error.message() +
                          ")");
    // Loaded after the certificate, so that OpenSSL compares the two and a key that does not
    // belong to it fails here, not at the first client.
    context.use_private_key_file(files.key, asio::ssl::context::pem, error);
    if (error)
        throw ListenError("--key " + files.key + ": not the certificate's private key (" + error.message() +
                          ")");
    return context;
}

}  // namespace

// Gives a server that is already listening, or throws ListenError. Clients that connect before Run
// wait in the system's queue until it accepts them.
std::unique_ptr<WebSocketServer> WebSocketServer::Listen(const std::string& host, std::uint16_t port,
                                                         const std::optional<TlsFiles>& tls) {
    std::optional<asio::ssl::context> context;
    // The files are loaded before the port is opened, so a bad certificate or key fails without
    // taking the port.
    if (tls) context.emplace(TlsContext(*tls));
    // On the heap, because the acceptor keeps referring to it: moving the pointer into the Server
    // leaves the io_context itself where it is.
    auto io = std::make_unique<asio::io_context>(1);
    // For error messages only. A colon in host means an IPv6 address, put in brackets to set it
    // apart from the port.
    const std::string where =
        (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port);
    beast::error_code error;
    tcp::resolver resolver(*io);
    const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive, error);
    if (error || found.empty())
        throw ListenError(where + ": " + (error ? error.message() : "no such address"));
    // Only the first address found is listened on, even if the name has several.
    const tcp::endpoint endpoint = found.begin()->endpoint();
    Acceptor acceptor(*io);
    acceptor.open(endpoint.protocol(), error);
    // Lets a restarted server bind while old connections on its port still linger. Each step runs
    // only if those before it succeeded, so error keeps the first failure.
    if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) throw ListenError(where + ": " + error.message());
    return std::make_unique<Server>(std::move(io), std::move(acceptor), std::move(context));
}

}  // namespace quadrake

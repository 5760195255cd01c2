// A room over wss:// on the loopback address: the server program given a certificate signed by a
// certificate authority of the test's own, both made at run time with openssl in a temporary
// folder; players whose trust store (SSL_CERT_FILE) holds that authority play in it, and a player
// who cannot trust the server's certificate, or finds it made out to another name, is told why.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/usage.h"
#include "net/link_stream.h"
#include "support/hang_guard.h"
#include "support/menu_session.h"
#include "support/scratch_dir.h"
#include "websocket/room_client.h"
#include "websocket/server_process.h"

namespace quadrake {
namespace {

constexpr double kPatienceSeconds = 10;

// Runs a shell command in dir; whether it succeeded.
bool Run(const std::filesystem::path& dir, const std::string& command) {
    return std::system(("cd '" + dir.string() + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
}

// A certificate authority (ca.pem), another that signed nothing here (other.pem), and the
// server's certificate for 127.0.0.1 signed by the first (server.pem, server.key).
bool MakeCertificates(const std::filesystem::path& dir) {
    std::ofstream(dir / "san.cnf") << "subjectAltName=IP:127.0.0.1\n";
    const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    return Run(dir,
               "openssl req -x509 " + key + " -keyout ca.key -out ca.pem -days 2 -subj /CN=room-test-ca") &&
           Run(dir,
               "openssl req -x509 " + key + " -keyout other.key -out other.pem -days 2 -subj /CN=other-ca") &&
           Run(dir, "openssl req " + key + " -keyout server.key -out server.csr -subj /CN=127.0.0.1") &&
           Run(dir,
               "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -set_serial 1 -days 2 "
               "-extfile san.cnf -out server.pem");
}

// bin/quadrake-server on 127.0.0.1, a port the system picks, with the certificate: wss://.
int ServeSecurely(const std::filesystem::path& dir) {
    const std::string program = (testing::BuiltProgramDir() / "quadrake-server").string();
    const std::string rooms = (dir / "rooms").string();
    const std::string cert = (dir / "server.pem").string();
    const std::string key = (dir / "server.key").string();
    ::execl(program.c_str(), program.c_str(), "--listen", "127.0.0.1:0", "--rooms", rooms.c_str(), "--cert",
            cert.c_str(), "--key", key.c_str(), nullptr);
    return 127;
}

// SSL_CERT_FILE set for the test, and put back as it was after it.
class TrustStore {
public:
    explicit TrustStore(const std::filesystem::path& file) {
        if (const char* was = std::getenv("SSL_CERT_FILE")) was_ = was;
        ::setenv("SSL_CERT_FILE", file.c_str(), 1);
    }
    ~TrustStore() {
        if (was_) {
            ::setenv("SSL_CERT_FILE", was_->c_str(), 1);
        } else {
            ::unsetenv("SSL_CERT_FILE");
        }
    }
    TrustStore(const TrustStore&) = delete;
    TrustStore& operator=(const TrustStore&) = delete;

private:
    std::optional<std::string> was_;
};

class Tls : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeCertificates(dir_.Path())) << "openssl made the certificates";
        std::filesystem::create_directory(dir_.Path() / "rooms");
        server_ = std::make_unique<testing::ServerProcess>([this] { return ServeSecurely(dir_.Path()); });
    }

    testing::HangGuard guard_{60};
    testing::ScratchDir dir_{"tls"};
    std::unique_ptr<testing::ServerProcess> server_;
};

TEST_F(Tls, PlayersWhoTrustTheServersCertificatePlayARoomOverWss) {
    const TrustStore trust(dir_.Path() / "ca.pem");
    const auto creatorLink = ConnectToRoom("127.0.0.1", server_->Port(), Version(), Create{}, true);
    const SeatInRoom creator = AwaitSeat(*creatorLink, kPatienceSeconds);
    EXPECT_EQ(creator.seat, 1);
    const auto secondLink =
        ConnectToRoom("127.0.0.1", server_->Port(), Version(), Join{creator.room, false, std::nullopt}, true);
    EXPECT_EQ(AwaitSeat(*secondLink, kPatienceSeconds).seat, 2);
    // The creator leads in the menu: his lines reach the second seat through the server.
    LinkStream creatorStream(*creatorLink, creator.stream);
    LinkStream secondStream(*secondLink, {});
    ASSERT_TRUE(creatorStream.Send({"mouse 10 20", "wait 30"}));
    std::vector<std::string> lines;
    for (int look = 0; look < 100 && lines.size() < 2; ++look) secondStream.Await(lines, 0.1);
    EXPECT_EQ(lines, (std::vector<std::string>{"mouse 10 20", "wait 30"}));
}

TEST_F(Tls, APlayerWhoCannotTrustTheServersCertificateIsToldWhy) {
    struct Case {
        const char* trusted;  // the trust store's file
        const char* host;     // the name the player gives the server
        const char* why;
    };
    const Case cases[] = {
        {"other.pem", "127.0.0.1",
         "the server's certificate for 127.0.0.1 cannot be trusted (unable to get local issuer certificate)"},
        {"ca.pem", "localhost",
         "the server's certificate for localhost cannot be trusted (hostname mismatch)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        const TrustStore trust(dir_.Path() / c.trusted);
        const auto link = ConnectToRoom(c.host, server_->Port(), Version(), Create{}, true);
        try {
            AwaitSeat(*link, kPatienceSeconds);
            ADD_FAILURE() << "seated";
        } catch (const std::runtime_error& refused) {
            EXPECT_EQ(refused.what(), std::string(c.why));
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path() / "rooms")) << "no room was made";
}

}  // namespace
}  // namespace quadrake

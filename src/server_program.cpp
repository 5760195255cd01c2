/*
 * Reads the server's command line and runs the server until its listener returns.
 * ReadServerCommandLine gives either options or an exit status and starts nothing; RunServer takes
 * the options, checks the folder, opens the listener, takes up the kept rooms and flushes them
 * after the run. Status 2 means a bad command line, 1 a start that failed, and 0 help, version or
 * a normal stop.
 */
#include "server_program.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <csignal>

#include "app/usage.h"
#include "net/server_address.h"
#include "websocket/token_digest.h"

namespace quadrake {

namespace {

constexpr const char* kUsage =
    "usage: quadrake-server --listen HOST:PORT --rooms DIR [--cert FILE --key FILE]";

}  // namespace

ServerCommand ReadServerCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app("QUADRAKE's server of network rooms: it referees every room's game and keeps its log.",
                 "quadrake-server");
    // CLI11 writes the parsed values into these variables through references, so they must live
    // until parse has run.
    std::string listen;
    ServerOptions options;
    std::string cert;
    std::string key;
    app.add_option("--listen", listen,
                   "the address and port to listen on, as HOST:PORT ([::1]:PORT for IPv6)")
        ->required();
    app.add_option("--rooms", options.roomsDir, "the folder that keeps every room's log and seats")
        ->required();
    CLI::Option* certOption =
        app.add_option("--cert", cert, "the certificate chain (PEM) that makes it wss://");
    CLI::Option* keyOption = app.add_option("--key", key, "the certificate's private key (PEM)");
    // Either option without the other is a parse error, so the tests on certOption alone further
    // down speak for both.
    certOption->needs(keyOption);
    keyOption->needs(certOption);
    app.set_version_flag("--version", "quadrake-server " + Version());
    try {
        // The help and version exceptions derive from ParseError and must be caught before it, or
        // --help would end with status 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return {std::nullopt, 0};
    } catch (const CLI::CallForVersion&) {
        out << "quadrake-server " << Version() << "\n";
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& error) {
        err << "quadrake-server: " << error.what() << "\n" << kUsage << "\n";
        return {std::nullopt, 2};
    }
    const ServerAddressRead address = ReadServerAddress(listen);
    if (!address.address) {
        err << "quadrake-server: --listen: not HOST:PORT (" << address.problem << "): " << listen << "\n"
            << kUsage << "\n";
        return {std::nullopt, 2};
    }
    if (address.address->secure && certOption->count() == 0) {
        err << "quadrake-server: --listen " << listen << ": wss:// needs --cert FILE --key FILE\n"
            << kUsage << "\n";
        return {std::nullopt, 2};
    }
    options.host = address.address->host;
    options.port = address.address->port;
    if (certOption->count() > 0) options.tls = TlsFiles{cert, key};
    return {options, 0};
}

int RunServer(const ServerOptions& options, const RefereeFactory& referees, const RoomLimits& limits,
              std::ostream& out, std::ostream& err) {
    struct stat folder {};
    // stat follows links, so a link to a folder will do.
    if (::stat(options.roomsDir.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        err << "quadrake-server: --rooms " << options.roomsDir << ": not a folder\n";
        return 1;
    }
    // Each player is a connection and each room a log: as many open files as the system lets it.
    struct rlimit files {};
    // Only the soft limit rises, up to the hard one, which needs no privilege: 1024 of 4096
    // becomes 4096. If that fails, the server goes on with the old limit.
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    // A reader of its output that went away (quadrake-server | head -1) does not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<WebSocketServer> server;
    try {
        server = WebSocketServer::Listen(options.host, options.port, options.tls);
    } catch (const ListenError& error) {
        err << "quadrake-server: " << error.what() << "\n";
        return 1;
    }
    // rooms is given the listener, so it is declared after server and destroyed before it.
    RoomServer rooms(options.roomsDir, Version(), referees, TokenSha256, *server, limits);
    // A room that cannot be taken up is reported and does not keep the server from starting.
    for (const std::string& problem : rooms.Resume())
        err << "quadrake-server: room not taken up: " << problem << "\n";
    // The port comes from the listener, not from the options. std::endl flushes, so a program
    // reading the output through a pipe gets the line before Run blocks.
    out << "quadrake-server: listening on " << (options.tls ? "wss://" : "ws://")
        << AddressText({options.host, server->Port()}) << ", " << rooms.RoomCount() << " rooms taken up from "
        << options.roomsDir << std::endl;
    server->Run(rooms);
    rooms.Flush();
    out << "quadrake-server: stopped, " << rooms.RoomCount() << " rooms kept in " << options.roomsDir
        << std::endl;
    return 0;
}

}  // namespace quadrake

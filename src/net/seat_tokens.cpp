/*
 * Keeps one small file per room, holding the token and a line end, and reads it back only if it
 * still has a token's form.
 */
#include "net/seat_tokens.h"

#include <utility>

#include "files/file_read.h"
#include "files/file_write.h"
#include "net/protocol.h"
#include "settings/settings_place.h"

namespace quadrake {

std::string RoomKey(const std::string& code, const ServerAddress& server) {
    // A port serves ws:// or wss://, never both: the file's name leaves the scheme out.
    return code + "@" + AddressText(ServerAddress{server.host, server.port, false});
}

std::optional<std::string> SeatTokenFiles::Token(const std::string& room) {
    // The one byte over the token's length is for the line end that Keep writes.
    const FileRead file = ReadFile((folder_ / room).string(), kSeatTokenLength + 1, FileKinds::RegularOnly);
    std::string token = file.bytes;
    if (!token.empty() && token.back() == '\n') token.pop_back();
    // A failed read and malformed content both come out as no token, so the caller can't tell them
    // apart.
    if (!file.reason.empty() || !IsSeatToken(token)) return std::nullopt;
    return token;
}

std::string SeatTokenFiles::Keep(const std::string& room, const std::string& token) {
    // The folder must exist before the file is written; a failure here is returned and nothing is
    // written.
    if (std::string reason = MakeFolder(folder_); !reason.empty()) return reason;
    return WriteWholeFile((folder_ / room).string(), token + "\n", "seat's token", Replacing::OwnFile,
                          Readers::OwnerAlone)
        .reason;
}

std::optional<std::filesystem::path> SeatTokenFolder(const char* configHome, const char* home) {
    const std::optional<std::filesystem::path> settings = KeptSettingsPath(configHome, home);
    if (!settings) return std::nullopt;
    return settings->parent_path() / "rooms";
}

}  // namespace quadrake

#include "extras/online_fields.h"

#include <cctype>
#include <string_view>

#include "state/room_code_letters.h"

namespace quadrake {

namespace {

constexpr std::string_view kBackspace = "\b";
// A host's name or address in brackets (IPv6), a colon, a port.
constexpr std::string_view kServerCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-:[]";
constexpr int kHighestPort = 65535;

// The character key types into the field, or 0 when the field holds none such.
char HeldCharacter(OnlineField field, const std::string& key) {
    if (key.size() != 1) return 0;
    if (field == OnlineField::Server)
        return kServerCharacters.find(key[0]) == std::string_view::npos ? 0 : key[0];
    const auto letter = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    return kRoomCodeLetters.find(letter) == std::string_view::npos ? 0 : letter;
}

std::size_t LongestText(OnlineField field) {
    return field == OnlineField::Server ? kLongestServerText : kRoomCodeLength;
}

// host:port, the port a whole number from 1 to 65535 after the last colon, the host not empty.
bool HasServerForm(std::string_view server) {
    const std::size_t colon = server.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view port = server.substr(colon + 1);
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const int number = std::stoi(std::string(port));
    return number >= 1 && number <= kHighestPort;
}

}  // namespace

std::string TypedInto(OnlineField field, const std::string& text, const std::string& key) {
    if (key == kBackspace) return text.empty() ? text : text.substr(0, text.size() - 1);
    const char held = HeldCharacter(field, key);
    if (held == 0 || text.size() >= LongestText(field)) return text;
    return text + held;
}

bool FieldHolds(OnlineField field, const std::string& text) {
    if (text.size() > LongestText(field)) return false;
    for (const char c : text) {
        if (HeldCharacter(field, std::string(1, c)) != c) return false;
    }
    return true;
}

std::string RequestFault(const RoomRequest& request) {
    if (!HasServerForm(request.server)) return "TYPE THE SERVER AS HOST:PORT";
    if (request.kind != RoomRequestKind::Create && request.code.size() != kRoomCodeLength)
        return "TYPE THE ROOM'S FIVE LETTERS";
    return "";
}

}  // namespace quadrake

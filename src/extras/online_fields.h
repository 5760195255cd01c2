#pragma once
// The fields of the ONLINE page, as the keys type into them: the server's address, host:port, and
// a room's code of five letters; and whether what they hold makes a request the server can take.

#include <cstddef>
#include <string>

#include "state/online.h"

namespace quadrake {

// As many characters as the SERVER field shows on the page.
inline constexpr std::size_t kLongestServerText = 28;

// The field's text once key is typed into it: a character the field holds added while there is
// room (a letter of the code as a capital), the last one taken off by Backspace, and the text as
// it was for any other key.
std::string TypedInto(OnlineField field, const std::string& text, const std::string& key);

// Whether the field could hold text, typed key by key.
bool FieldHolds(OnlineField field, const std::string& text);

// Why the request cannot go to the server as it stands, in a few words for the page ("TYPE THE
// SERVER AS HOST:PORT", "TYPE THE ROOM'S FIVE LETTERS"); empty when it can. The address is only
// looked at for its form, a host and a port after the last colon: the program reads it whole.
std::string RequestFault(const RoomRequest& request);

}  // namespace quadrake

#pragma once
// Extras mode's ONLINE page of the main menu. At home: the server's address and a room's code typed
// into their fields, CREATE, JOIN and WATCH, each ending the game with a request for that room. In
// a network room: the room's code, who is in each seat and how many watch, as the server says.

#include <string>

#include "menus/menu_tabs.h"
#include "menus/page_conventions.h"
#include "state/game.h"

namespace quadrake {

// The ONLINE tab's id, beyond every other page's ids; its page's own ids follow it.
inline constexpr int kOnlineTab = 29;

// The tabs of extras mode: the menu's own, and ONLINE under START.
const TabColumn& ExtrasTabColumn();

// Draws the page on the page panel: at home the fields and buttons (ids 30 to 34), in a room the
// board. Reads extras.online; writes buttons, ButtonCount. Uses screen.
void OnlinePage(Game& game);
// Another page is shown: the page's ids are taken off it. Writes buttons.
void HideOnlineAreas(Game& game);
// At home: a field clicked takes the keys; CREATE, JOIN or WATCH makes the request of the fields
// and ends the game, or says on the page what the fields lack. In a room nothing is clicked.
// Reads glyphs; writes extras.online. Uses screen, services.
PageOutcome OnlinePageClick(Game& game, int id);
// A key typed in the menu: on the page at home every key but Esc is the page's, typed into the
// field that takes the keys; Tab moves to the other field, Enter is the field's own button
// (CREATE for the server, JOIN for the code). Reads menu.currentPage; writes extras.online.
// Uses screen, services.
bool OnlineKey(Game& game, const std::string& key);
// At each poll of the menu's dialog: the board drawn again when it changed while the page shows
// it, then the held step arrow's question (RepeatHeldArrow). Reads extras.online, menu.currentPage.
bool OnlineHeld(Game& game, int heldId);

}  // namespace quadrake

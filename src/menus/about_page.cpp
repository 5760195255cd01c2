#include "menus/about_page.h"

#include "menus/page_conventions.h"

namespace quadrake {

void AboutPage(Game& game, MenuVariant& variant) {
    // The first four lines are centred on the middle of the page panel, x 210.
    DrawPageText(game, "QUADRAKE", 190, 45, 12);
    DrawPageText(game, "BY KESTOVAR", 182, 52, 9);
    DrawPageText(game, "VERSION 1-0-2", 177, 59, 14);
    DrawPageText(game, "RELEASED: 29/11/00", 165, 77, 8);
    DrawPageText(game, "UPDATES:", 135, 90, 15);
    DrawPageText(game, ". 2-4 PLAYERS", 160, 97, 4);
    variant.DrawAboutExtras(game);
}

}  // namespace quadrake

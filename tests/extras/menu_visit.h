#pragma once
// One visit to the main menu of extras mode or of the classic game on a fresh machine, with the
// built menu font, driven by a script until the menu is left or the script runs out.

#include <functional>
#include <memory>
#include <string>

#include "extras/extras_machine.h"
#include "menus/main_menu.h"
#include "support/menu_session.h"
#include "support/variant_of.h"
#include "ui/font.h"

namespace quadrake::testing {

struct MenuVisit {
    // before, when given, readies the game after its start-up.
    MenuVisit(const std::string& script, bool extras, const std::function<void(Game&)>& before = {})
        : machine(script, 0), variant(VariantOf(extras)) {
        Game& g = machine.game;
        g.programDir = BuiltProgramDir();
        StartUp(g, *variant);
        if (before) before(g);
        ReadFontFile(g, "quadrake.fod");
        g.screen.SetScreenMode(kMenuMode);
        try {
            MainMenu(g, *variant);
        } catch (const ProgramEnd&) {
        }
    }
    Game& game() { return machine.game; }

    ExtrasMachine machine;
    std::unique_ptr<Variant> variant;
};

}  // namespace quadrake::testing

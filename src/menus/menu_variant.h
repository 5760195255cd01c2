#pragma once
// The points of the menu screens where a variant of the game acts: the players page's and the
// physics page's extra controls, the about page's extra lines, what Enter chooses, held step arrows and the
// menu left. Each point does what the classic game does there: nothing.

#include "menus/page_conventions.h"
#include "state/game.h"
#include "ui/dialog.h"

namespace quadrake {

class MenuVariant {
public:
    MenuVariant() = default;
    MenuVariant(const MenuVariant&) = delete;
    MenuVariant& operator=(const MenuVariant&) = delete;
    virtual ~MenuVariant() = default;

    // The players page's own controls where the classic page shows the player type as
    // uneditable; true when the variant drew them, and the classic lines are left out.
    virtual bool DrawPlayerControls(Game& /*game*/) { return false; }
    // The labels of the players have been drawn: with the page, or again because the selected
    // player or the number of players changed.
    virtual void PlayersRelabelled(Game& /*game*/) {}
    // A click on the players page, before the page's own ids.
    virtual PageOutcome PlayersPageClick(Game& /*game*/, int /*id*/) { return PageOutcome::NotHandled; }
    // Under the physics page's own lines, and a click on that page before the page's own ids.
    virtual void DrawPhysicsControls(Game& /*game*/) {}
    virtual PageOutcome PhysicsPageClick(Game& /*game*/, int /*id*/) { return PageOutcome::NotHandled; }
    // Under the about page's own lines.
    virtual void DrawAboutExtras(Game& /*game*/) {}
    // A menu screen has just been drawn: the id that Enter chooses on it, where the classic game
    // would choose id by a click, or 0 when Enter chooses nothing.
    virtual int EnterChooses(Game& /*game*/, int /*id*/) { return 0; }
    // What the menus' dialog asks of a button held down (RunDialog's held); none in the classic
    // game.
    virtual HeldButton HeldArrows() { return nullptr; }
    // The main menu is left, for a battle or because the program ends over it.
    virtual void MenuLeft(Game& /*game*/) {}
};

}  // namespace quadrake

#pragma once
// The points of the menu screens where a variant of the game acts: the column of tabs and the
// variant's own pages, the players page's and the physics page's extra controls, the about page's
// extra lines, what Enter chooses, held step arrows, typed keys and the menu left. Each point does
// what the classic game does there: nothing.

#include "menus/menu_tabs.h"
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

    // The tabs down the menu's left, with those of the variant's own pages.
    virtual const TabColumn& Tabs() const { return kMenuTabColumn; }
    // A page has been drawn, the menu's own or none yet where a tab of the variant's is shown:
    // the variant draws its own page, and takes its pages' areas off every other.
    virtual void PageDrawn(Game& /*game*/, int /*page*/) {}
    // A click on a page of the variant's own.
    virtual PageOutcome OwnPageClick(Game& /*game*/, int /*page*/, int /*id*/) {
        return PageOutcome::NotHandled;
    }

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
    // What the menus' dialog gives the keys typed first (RunDialog's typed); none in the classic game.
    virtual TypedKey TypedKeys() { return nullptr; }
    // The main menu is left, for a battle or because the program ends over it.
    virtual void MenuLeft(Game& /*game*/) {}
};

}  // namespace quadrake

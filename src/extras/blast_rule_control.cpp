#include "extras/blast_rule_control.h"

#include <array>
#include <string_view>

#include "ui/buttons.h"

namespace quadrake {

namespace {

// Below the page's uneditable wind, clear of every area the other pages register (the players
// page's type switch ends at row 120), so that no area left by an earlier page covers it.
constexpr int kHeadingY = 112;
constexpr int kRowY = 122;
constexpr int kSlashX = 220;
constexpr int kSlashColour = 8;

struct RuleWord {
    std::string_view text;
    int x;
    bool damage;  // the rule the word chooses
    int id;
};
constexpr std::array<RuleWord, 2> kWords{{{"ONE HIT", 180, false, 27}, {"DAMAGE", 230, true, 28}}};

void ShowBlastRule(Game& game) {
    for (const RuleWord& word : kWords) {
        const int colour = word.damage == game.extras.damage ? kChosenColour : kUnchosenColour;
        DrawPageText(game, word.text, word.x, kRowY, colour);
    }
}

}  // namespace

void BlastRuleControl(Game& game) {
    DrawPageText(game, "EDITABLE", kLabelX, kHeadingY, kSectionColour);
    DrawPageText(game, "BLASTS:", kLabelX, kRowY, kLabelColour);
    DrawPageText(game, "/", kSlashX, kRowY, kSlashColour);
    for (const RuleWord& word : kWords) {
        const int width = 5 * static_cast<int>(word.text.size());
        RegisterHitArea(game, word.x - 1, kRowY - 1, word.x + width - 1, kRowY + 5, word.id);
    }
    ShowBlastRule(game);
}

PageOutcome BlastRuleClick(Game& game, int id) {
    for (const RuleWord& word : kWords) {
        if (word.id != id) continue;
        game.extras.damage = word.damage;
        ShowBlastRule(game);
        return PageOutcome::Handled;
    }
    return PageOutcome::NotHandled;
}

}  // namespace quadrake

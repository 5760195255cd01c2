#pragma once
// Reads the text cells of the 640x480 screen back as characters, by comparing each 8x16 cell
// with the PC character set as PrintText draws it.

#include <string>

#include "machine/screen.h"

namespace quadrake::testing {

class CellText {
public:
    CellText() {
        glyphs_.SetScreenMode(kBattleMode);
        glyphs_.SetTextCursor(1, 1);
        for (int code = kFirst; code <= kLast; ++code)
            glyphs_.PrintText(std::string(1, static_cast<char>(code)), false);
    }

    // The characters in the cells of a row from column `first` on; a cell that shows no
    // character of the set as PrintText draws it reads as '?'.
    std::string Row(const Screen& screen, int row, int first, int count) const {
        std::string text;
        for (int column = first; column < first + count; ++column) text += At(screen, row, column);
        return text;
    }

private:
    static constexpr int kFirst = 32;
    static constexpr int kLast = 126;
    static constexpr int kColumns = 80;

    char At(const Screen& screen, int row, int column) const {
        for (int code = kFirst; code <= kLast; ++code) {
            const int index = code - kFirst;
            if (SameCell(screen, row, column, index / kColumns + 1, index % kColumns + 1))
                return static_cast<char>(code);
        }
        return '?';
    }

    bool SameCell(const Screen& screen, int row, int column, int glyphRow, int glyphColumn) const {
        for (int dy = 0; dy < 16; ++dy) {
            for (int dx = 0; dx < 8; ++dx) {
                if (screen.Pixel((column - 1) * 8 + dx, (row - 1) * 16 + dy) !=
                    glyphs_.Pixel((glyphColumn - 1) * 8 + dx, (glyphRow - 1) * 16 + dy)) {
                    return false;
                }
            }
        }
        return true;
    }

    Screen glyphs_;
};

}  // namespace quadrake::testing

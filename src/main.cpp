// The desktop's program: the window, or the script player headless, put together with the game
// by the program's assembly, which reads the command line and gives the exit status.

#include "desktop_program.h"

int main(int argc, char** argv) {
    quadrake::DesktopProgram desktop;
    return quadrake::PlayProgram(argc, argv, desktop);
}

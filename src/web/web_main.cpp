// The program in the browser: the page's canvas put together with the game by the program's
// assembly, from the command line the page hands it (from the page's address); the page hears how
// it ended. The page has put the menu font into the current directory before.

#include "web/browser_program.h"
#include "web/web_host.h"

int main(int argc, char** argv) {
    quadrake::BrowserProgram browser;
    const int status = quadrake::PlayProgram(argc, argv, browser);
    quadrake::ShowProgramEnd(status);
    return status;
}

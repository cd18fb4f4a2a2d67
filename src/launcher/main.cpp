// The settings launcher: video mode, detail and controllers for the game, then the game.

#include "launcher/start_up.h"

int main(int argc, char** argv)
{
    return RunLauncher(argc, argv);
}

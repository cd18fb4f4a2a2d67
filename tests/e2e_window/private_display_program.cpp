// The tests' own display server, shared with the program tests of the platform folder.
#include "../pc/private_display.cpp"

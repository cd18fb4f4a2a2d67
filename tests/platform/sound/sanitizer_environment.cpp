// The mixer library keeps its copy of a voice's last effect parameters (52 bytes for the reverb) after the
// voice is destroyed; it allocates through SDL, whose frame is all the leak checker sees.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2-2.0.so\n";
}

// The drawing tests keep SDL's video output open for the whole run, so that the OpenGL driver stays loaded
// between devices and the leak checker can name what it reports at exit.
#include "../../render/video_environment.h"

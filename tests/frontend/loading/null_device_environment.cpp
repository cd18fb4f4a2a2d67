// The coming track's map reads its page into a device texture, so these tests run on the null device.
#include "../../null_device_environment.h"

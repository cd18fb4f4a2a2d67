#include "game/settings/detail_settings.h"

sDetailSettings gDetailSettings;

#pragma once
// Every kind of tweak variable; see tweak/tweak_variable.h for how to declare them.
#include "tweak/colour_tweak_variable.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/float_tweak_list.h"
#include "tweak/numeric_tweak_variable.h"
#include "tweak/string_tweak_variable.h"
#include "tweak/tweak_tree.h"
#include "tweak/tweak_variable.h"

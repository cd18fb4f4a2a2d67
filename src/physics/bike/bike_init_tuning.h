#pragma once
// Tuning that bike initialisation copies: wheelbase, gearbox, engine temperature and rain.
#include "tweak/tweak.h"

struct sBikeInitTuning
{
    FloatTweakVariable mRainyPowerslideFactor{1.2f, "bike/code/rainy/powerslide_factor", 0.0f, 10.0f};
    FloatTweakVariable mRainySimPowerslideFactor{1.3f, "bike/code/rainy/sim_powerslide_factor", 0.0f, 10.0f};
    FloatTweakVariable mWheelbaseCrashanglemultMin{1.0f, "bike/code/wheelbase/crashanglemult/min", 0.0f, 2.0f};
    FloatTweakVariable mWheelbaseCrashanglemultMax{1.0f, "bike/code/wheelbase/crashanglemult/max", 0.0f, 2.0f};
    FloatTweakVariable mWheelbaseLeanratedampingmultMin{0.9f, "bike/code/wheelbase/leanratedampingmult/min", 0.0f,
                                                        2.0f};
    FloatTweakVariable mWheelbaseLeanratedampingmultMed{1.0f, "bike/code/wheelbase/leanratedampingmult/med", 0.0f,
                                                        2.0f};
    FloatTweakVariable mWheelbaseLeanratedampingmultMax{1.1f, "bike/code/wheelbase/leanratedampingmult/max", 0.0f,
                                                        2.0f};
    FloatTweakVariable mGearboxGoodShiftMinRange{6000.0f, "bike/code/gearbox/goodShiftMinRange", 0.0f, 10000.0f};
    FloatTweakVariable mGearboxGoodShiftMaxRange{6000.0f, "bike/code/gearbox/goodShiftMaxRange", 0.0f, 10000.0f};
    FloatTweakVariable mEnginetempDecrease{0.99998f, "bike/code/enginetemp/decrease", 0.0f, 1.0f};
    FloatTweakVariable mEnginetempDecrease2{0.99995f, "bike/code/enginetemp/decrease2", 0.0f, 1.0f};
    FloatTweakVariable mEnginetempMinrevs{6000.0f, "bike/code/enginetemp/minrevs", 0.0f, 20000.0f};
    FloatTweakVariable mEnginetempIncrate{0.0133f, "bike/code/enginetemp/incrate", 0.0f, 0.1f};
    FloatTweakVariable mEnginetempMin{0.0f, "bike/code/enginetemp/min", 0.0f, 100.0f};
    FloatTweakVariable mEnginetempCold{10.0f, "bike/code/enginetemp/cold", 0.0f, 100.0f};
    FloatTweakVariable mEnginetempCritical{50.0f, "bike/code/enginetemp/critical", 0.0f, 100.0f};
    FloatTweakVariable mEnginetempMax{60.0f, "bike/code/enginetemp/max", 0.0f, 100.0f};
    FloatTweakVariable mEnginetempAccelModifier{1.0f, "bike/code/enginetemp/AccelModifier", 0.0f, 5.0f};
};

extern sBikeInitTuning gBikeInitTuning;

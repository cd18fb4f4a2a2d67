// The shared filter objects: made before any start-up code runs and never changed.

#include "render/image/filter.h"
#include "render/image/filter_bartlett.h"
#include "render/image/filter_clamped.h"
#include "render/image/filter_continuous.h"
#include "render/image/filter_dxtn.h"

constinit const Filter_None gFilterNone;
constinit const Filter_Box gFilterBox;
constinit const Filter_Gauss gFilterGauss(2, 5.0f);
constinit const Filter_Bartlett gFilterBartlett(2.0f);
constinit const Filter_Clamped gFilterClamped(0.0f);
constinit const Filter_DXTn gFilterDXTn;
constinit const Filter* const DefaultFilter = &gFilterGauss;

#pragma once
// A model header that reaches up into the screen: the layer check must refuse it.
#include "screen/widgets/layout_units.h"

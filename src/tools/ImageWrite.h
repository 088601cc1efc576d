#pragma once
// The tools name their writes as the texture layer stores them.
#include "texture/ImageWrite.h"

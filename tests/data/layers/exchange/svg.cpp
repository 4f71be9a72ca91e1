#include <string>

#include "model/outline.h"
#include "stitching/holes.h"

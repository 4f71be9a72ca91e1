#pragma once

#include "stitching/holes.h"

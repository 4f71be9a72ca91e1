#pragma once

#include "canvas/view.h"

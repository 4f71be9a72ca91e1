#pragma once

#include "../model/outline.h"

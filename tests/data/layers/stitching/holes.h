#pragma once

#include "model/outline.h"
#include "outline_rows.h"

#include "model/outline.h"

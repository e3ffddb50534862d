#pragma once
// Moved to tests/support so every test binary can use it.
#include "../../support/ContentFolder.h"

#pragma once
#include "app/screens/Pause.h"
#include "ui/NoSuchHeader.h"

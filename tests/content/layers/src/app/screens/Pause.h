#pragma once
#include "services/session/Session.h"
#include "ui/Menu.h"

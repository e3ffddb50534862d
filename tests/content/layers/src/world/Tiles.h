#pragma once
#include "combat/Health.h"
#include "services/session/Session.h"

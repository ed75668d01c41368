#pragma once
#include "app/BaseController.h"

// A bomb dropped by the boss (tag "bomb"); the boss's attacks come with the bosses subsystem.
class BombBoss : public BaseController {};

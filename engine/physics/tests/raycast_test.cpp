#include "engine/physics/tests/physics_fixture.h"

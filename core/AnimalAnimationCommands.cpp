#include "core/AnimalAnimationCommands.h"

ENGINE_REGISTER_COMPONENT(zorbel::AnimalAnimationCommands);

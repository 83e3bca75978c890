#include "menus/MenuButtonNew.h"

ENGINE_REGISTER_COMPONENT(zorbel::MenuButtonNew);
